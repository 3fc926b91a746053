/*
 * Tests trail(label, work), which returns what the work returns. A ComError thrown inside has the
 * label appended to its source and is thrown on, with its number, description, help file and
 * context kept. A standard exception is first turned into a ComError whose source is the label
 * alone. runtimeError and runtimeErrorText give each error number its usual text, with a generic
 * text for a number that has none.
 */
#include "platform/com/Trail.h"

#include <gtest/gtest.h>

using namespace Com;

namespace {

int inner()
{
    // The explicit int return type is needed because the lambda only throws, and trail must still
    // have a value type to pass through.
    return trail(u" cSettings.GetCurrentSkinName() ", []() -> int {
        throw ComError(91, QStringLiteral("Object variable or With block variable not set"),
                       QStringLiteral("Ilbrand"), QStringLiteral("help.hlp"), 7);
    });
}

int outer()
{
    return trail(u" cSettings.GetSkin() ", [] { return inner(); });
}

} // namespace

TEST(Trail, AppendsLabelsInnermostFirstAndKeepsTheRest)
{
    try {
        outer();
        // Reached only when no ComError came out of outer.
        FAIL();
    } catch (const ComError &e) {
        EXPECT_EQ(e.number(), 91);
        // Labels are appended as given, innermost first and blanks kept: "Ilbrand" + "
        // cSettings.GetCurrentSkinName() " + " cSettings.GetSkin() ", hence the two spaces between
        // the labels.
        EXPECT_EQ(e.source(),
                  QStringLiteral("Ilbrand cSettings.GetCurrentSkinName()  cSettings.GetSkin() "));
        EXPECT_EQ(e.helpFile(), QStringLiteral("help.hlp"));
        EXPECT_EQ(e.helpContext(), 7);
        EXPECT_EQ(e.description(),
                  QStringLiteral("Object variable or With block variable not set"));
    }
}

TEST(Trail, PassesValuesThroughAndConvertsStandardExceptions)
{
    EXPECT_EQ(trail(u" A.B() ", [] { return 5; }), 5);
    try {
        trail(u" A.B() ", []() -> int { throw std::out_of_range("index 3"); });
        FAIL();
    } catch (const ComError &e) {
        EXPECT_EQ(e.number(), 9);
        EXPECT_EQ(e.source(), QStringLiteral(" A.B() "));
    }
    try {
        trail(u" A.C() ", []() -> int { throw std::runtime_error("disk"); });
        FAIL();
    } catch (const ComError &e) {
        EXPECT_EQ(e.description(), QStringLiteral("disk"));
        EXPECT_EQ(e.source(), QStringLiteral(" A.C() "));
    }
}

TEST(Trail, RuntimeErrorsCarryTheirUsualTexts)
{
    EXPECT_EQ(runtimeError(13, QStringLiteral("X")).description(), QStringLiteral("Type mismatch"));
    EXPECT_EQ(runtimeErrorText(91),
              QStringLiteral("Object variable or With block variable not set"));
    EXPECT_EQ(runtimeErrorText(429), QStringLiteral("ActiveX component can't create object"));
    // A number with no text of its own falls back to the generic application-defined text.
    EXPECT_EQ(runtimeErrorText(123456),
              QStringLiteral("Application-defined or object-defined error"));
}
