#include "platform/fs/Result.h"

#include <gtest/gtest.h>

using namespace Fs;

// A result is its value or a failed outcome: one built from an outcome that worked is no success
// without a value, but a failure that says so.
TEST(Result, IsAValueOrAFailureWithItsReason)
{
    const Result<int> given(7);
    ASSERT_TRUE(given.ok());
    EXPECT_EQ(*given, 7);
    EXPECT_TRUE(given.outcome().ok());
    EXPECT_TRUE(given.reason().isEmpty());

    const Result<int> missing(Outcome::missingFile());
    EXPECT_FALSE(missing.ok());
    EXPECT_TRUE(missing.missing());
    EXPECT_EQ(missing.reason(), Outcome::missingFile().reason());

    const Result<int> worked{Outcome()};
    EXPECT_FALSE(worked.ok());
    EXPECT_FALSE(worked.outcome().ok());
    EXPECT_FALSE(worked.reason().isEmpty());
}
