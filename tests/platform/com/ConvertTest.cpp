/*
 * Checks the text conversions of the Com layer: cvLong, cvDouble, hexToLong, cvBool, and the trim
 * and upper-case helpers. Each case gives the input text and either the expected value or the
 * ComError number raised. In these tables, text that does not parse raises 13 and a value outside
 * the 32-bit range raises 6.
 */
#include "platform/com/Convert.h"
#include "platform/com/ComError.h"
#include "tests/support/NumberTexts.h"

#include <gtest/gtest.h>
#include <optional>

using namespace Com;

namespace {

// One row of the table: the expected value, or nothing together with the expected error number.
struct LongCase {
    const char *text;
    std::optional<qint32> value; // nothing: the error below
    qint32 error;
};

// Returns the converted value, or nullopt after storing the ComError number in error. On success
// error is left as it was, so the caller starts it at 0.
std::optional<qint32> tryLong(const char *text, qint32 &error)
{
    try {
        return cvLong(QString::fromUtf8(text));
    } catch (const ComError &e) {
        error = e.number();
        return std::nullopt;
    }
}

} // namespace

TEST(Convert, TextToLong)
{
    // Fractions round half to even: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2, while 2.51 gives
    // 3. Text starting with &H is a 32-bit pattern, so &HFFFFFFFF is -1.
    const LongCase cases[] = {
        {"42", 42, 0},
        {"  -7 ", -7, 0},
        {"+12", 12, 0},
        {"2.5", 2, 0},    // half to even
        {"3.5", 4, 0},
        {"-2.5", -2, 0},
        {"2.51", 3, 0},
        {"1e3", 1000, 0},
        {"&HFF", 255, 0},
        {"&HFFFFFFFF", -1, 0},
        {"2147483647", 2147483647, 0},
        {"-2147483648", -2147483647 - 1, 0},
        {"", std::nullopt, 13},
        {"   ", std::nullopt, 13},
        {"abc", std::nullopt, 13},
        {"12abc", std::nullopt, 13},
        {"nan", std::nullopt, 13},
        {"2147483648", std::nullopt, 6},
        {"-2147483649", std::nullopt, 6},
        {"1e20", std::nullopt, 6},
        {"&H100000000", std::nullopt, 6},
    };
    for (const LongCase &c : cases) {
        qint32 error = 0;
        const std::optional<qint32> value = tryLong(c.text, error);
        EXPECT_EQ(value, c.value) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}

TEST(Convert, TextToDoubleFollowsTheSharedTable)
{
    // The expected values come from the shared NumberTexts table. A case with error 0 must
    // convert, and any other case must throw that number.
    for (const NumberTexts::Case &c : NumberTexts::cases) {
        const QString text = QString::fromUtf8(c.text);
        try {
            EXPECT_EQ(cvDouble(text), c.value) << c.text;
            EXPECT_EQ(c.error, 0) << c.text;
        } catch (const ComError &e) {
            EXPECT_EQ(e.number(), c.error) << c.text;
        }
    }
}

TEST(Convert, HexColourIsBitPattern)
{
    // Hex text is read as a bit pattern: 80000000 becomes the most negative 32-bit value, and
    // leading zeros past eight digits are allowed.
    EXPECT_EQ(hexToLong(QStringLiteral("0000FF")), 255);
    EXPECT_EQ(hexToLong(QStringLiteral("ff0000")), 0xFF0000);
    EXPECT_EQ(hexToLong(QStringLiteral("FFFFFFFF")), -1);
    EXPECT_EQ(hexToLong(QStringLiteral("80000000")), -2147483647 - 1);
    EXPECT_EQ(hexToLong(QStringLiteral("000000000A")), 10);
    // An empty string, a non-hex digit, an inner space and a 0x prefix each fail with 13.
    for (const char *bad : {"", "G1", "12 34", "0x12"}) {
        try {
            hexToLong(QString::fromUtf8(bad));
            ADD_FAILURE() << bad;
        } catch (const ComError &e) {
            EXPECT_EQ(e.number(), 13) << bad;
        }
    }
    try {
        // Nine significant hex digits do not fit in 32 bits, giving 6.
        hexToLong(QStringLiteral("1FFFFFFFF"));
        ADD_FAILURE();
    } catch (const ComError &e) {
        EXPECT_EQ(e.number(), 6);
    }
}

TEST(Convert, TrimTakesSpacesOnly)
{
    EXPECT_EQ(vbTrim(QStringLiteral("  a b  ")), QStringLiteral("a b"));
    // Only spaces are removed; tabs and newlines stay.
    EXPECT_EQ(vbTrim(QStringLiteral("\ta\n")), QStringLiteral("\ta\n"));
    EXPECT_EQ(vbLTrim(QStringLiteral("  a ")), QStringLiteral("a "));
    EXPECT_EQ(vbRTrim(QStringLiteral("  a ")), QStringLiteral("  a"));
    // Upper-casing is full, so ß becomes SS.
    EXPECT_EQ(vbUCase(QStringLiteral("straße é")), QStringLiteral("STRASSE É"));
}

TEST(Convert, TextToBool)
{
    // Any nonzero number is true, including 0.5 and &H1, and so is "True" in any case with
    // surrounding spaces. Words such as yes fail with 13.
    for (const char *text : {"1", "-1", "True", "TRUE", " true ", "0.5", "&H1"})
        EXPECT_TRUE(cvBool(QString::fromUtf8(text))) << text;
    for (const char *text : {"0", "False", "false", " 0 "})
        EXPECT_FALSE(cvBool(QString::fromUtf8(text))) << text;
    for (const char *text : {"", "abc", "yes", "Truee"}) {
        try {
            cvBool(QString::fromUtf8(text));
            ADD_FAILURE() << text;
        } catch (const ComError &e) {
            EXPECT_EQ(e.number(), 13) << text;
        }
    }
}
