#include "platform/com/Registry.h"

#include <gtest/gtest.h>

using namespace Com;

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

const Registration<IGreeter> registration(QStringLiteral("Test.Greeter"),
                                          [] { return std::make_shared<Greeter>(); });

qint32 errorOf(const std::function<void()> &call)
{
    try {
        call();
    } catch (const ComError &e) {
        return e.number();
    }
    return 0;
}

} // namespace

TEST(Registry, CreatesByNameWithoutRegardToCase)
{
    EXPECT_EQ(Registry::create<IGreeter>(QStringLiteral("Test.Greeter"))->greet(),
              QStringLiteral("hello"));
    EXPECT_TRUE(Registry::contains(QStringLiteral("test.greeter")));
    EXPECT_NE(Registry::create<IGreeter>(QStringLiteral("TEST.GREETER")),
              Registry::create<IGreeter>(QStringLiteral("Test.Greeter")));
}

TEST(Registry, UnknownNameOrWrongInterfaceFails)
{
    EXPECT_EQ(errorOf([] { Registry::create<IGreeter>(QStringLiteral("Nope.Nothing")); }), 429);
    EXPECT_EQ(errorOf([] { Registry::create<IOther>(QStringLiteral("Test.Greeter")); }), 13);
    Registry::add<IGreeter>(QStringLiteral("Test.Null"), [] { return std::shared_ptr<IGreeter>(); });
    EXPECT_EQ(errorOf([] { Registry::create<IGreeter>(QStringLiteral("Test.Null")); }), 429);
    Registry::remove(QStringLiteral("Test.Null"));
    EXPECT_FALSE(Registry::contains(QStringLiteral("Test.Null")));
}
