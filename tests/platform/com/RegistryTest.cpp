/*
 * Checks the name-based class registry. A fixture registers a factory under Test.Greeter before
 * each test, and the tests create objects by name for a requested interface and remove entries.
 * Names match without regard to case, and in these cases each create returns a distinct object. An
 * unknown name or a null factory result raises 429, and asking for an interface the object lacks
 * raises 13.
 */
#include "platform/com/Registry.h"
#include "tests/support/ComErrorTesting.h"

#include <gtest/gtest.h>

using TestSupport::errorOf;

namespace {

struct IGreeter {
    virtual ~IGreeter() = default;
    virtual QString greet() const = 0;
};

struct Greeter : IGreeter {
    QString greet() const override { return QStringLiteral("hello"); }
};

struct IOther {
    virtual ~IOther() = default;
};

class Registry : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Runs before every test, so Test.Greeter is present whichever test runs first.
        Com::Registry::add<IGreeter>(QStringLiteral("Test.Greeter"), [] { return std::make_shared<Greeter>(); });
    }
};

} // namespace

TEST_F(Registry, CreatesByNameWithoutRegardToCase)
{
    EXPECT_EQ(Com::Registry::create<IGreeter>(QStringLiteral("Test.Greeter"))->greet(),
              QStringLiteral("hello"));
    EXPECT_TRUE(Com::Registry::contains(QStringLiteral("test.greeter")));
    // Two creates for the same name return distinct objects rather than one shared instance.
    EXPECT_NE(Com::Registry::create<IGreeter>(QStringLiteral("TEST.GREETER")),
              Com::Registry::create<IGreeter>(QStringLiteral("Test.Greeter")));
    // A class served as itself, made by its default constructor.
    Com::Registry::add<Greeter>(QStringLiteral("Test.Plain"));
    EXPECT_EQ(Com::Registry::create<Greeter>(QStringLiteral("test.plain"))->greet(), QStringLiteral("hello"));
}

TEST_F(Registry, UnknownNameOrWrongInterfaceFails)
{
    EXPECT_EQ(errorOf([] { Com::Registry::create<IGreeter>(QStringLiteral("Nope.Nothing")); }).number(), 429);
    EXPECT_EQ(errorOf([] { Com::Registry::create<IOther>(QStringLiteral("Test.Greeter")); }).number(), 13);
    // A factory that returns null is treated like an unknown name.
    Com::Registry::add<IGreeter>(QStringLiteral("Test.Null"), [] { return std::shared_ptr<IGreeter>(); });
    EXPECT_EQ(errorOf([] { Com::Registry::create<IGreeter>(QStringLiteral("Test.Null")); }).number(), 429);
    Com::Registry::remove(QStringLiteral("Test.Null"));
    EXPECT_FALSE(Com::Registry::contains(QStringLiteral("Test.Null")));
}
