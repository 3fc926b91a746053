#include "platform/com/RuntimeLibrary.h"

#include <gtest/gtest.h>

using Com::RuntimeLibrary;

// zlib, there wherever Qt is, stands in for the libraries opened on first use.
TEST(RuntimeLibrary, ResolvesFunctionsOrSaysWhatIsMissing)
{
    using Version = const char *(*)();
    Version version = nullptr;
    RuntimeLibrary zlib(QStringLiteral("z"), 1, QStringLiteral("zlib"));
    zlib.resolve(version, "zlibVersion");
    ASSERT_TRUE(zlib.complete()) << zlib.failure().toStdString();
    ASSERT_NE(version, nullptr);
    EXPECT_NE(version()[0], '\0');

    Version missing = nullptr;
    Version later = nullptr;
    zlib.resolve(missing, "noSuchFunction");
    zlib.resolve(later, "zlibVersion");
    EXPECT_EQ(missing, nullptr);
    EXPECT_NE(later, nullptr);
    EXPECT_FALSE(zlib.complete());
    // The first function missing is the one named.
    EXPECT_EQ(zlib.failure(), QStringLiteral("zlib has no noSuchFunction"));

    RuntimeLibrary absent(QStringLiteral("no-such-library"), 3, QStringLiteral("absent"));
    absent.resolve(missing, "zlibVersion");
    EXPECT_FALSE(absent.complete());
    EXPECT_EQ(missing, nullptr);
    EXPECT_TRUE(absent.failure().contains(QStringLiteral("no-such-library"))) << absent.failure().toStdString();
}
