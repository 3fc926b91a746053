#include "platform/com/ShownText.h"

#include <gtest/gtest.h>

// What a box shows of a text: all of a text within both limits; else the start up to the total
// limit, or up to the line limit into the first line longer than it.
TEST(ShownText, ShowsTheStartWithinTheLimits)
{
    const QString line(10, QLatin1Char('x'));
    const struct {
        const char *name;
        QString text;
        qsizetype shown;
    } cases[] = {
        {"within", line + QLatin1Char('\n') + line, 21},
        {"empty", QString(), 0},
        {"over the total", QString(30, QLatin1Char('\n')) + line + QLatin1Char('\n') + line, 40},
        {"a long first line", QString(30, QLatin1Char('y')), 12},
        {"a long line after short ones", line + QLatin1Char('\n') + QString(13, QLatin1Char('y')), 11 + 12},
        {"a line of just the line limit", QString(12, QLatin1Char('y')) + QLatin1Char('\n'), 13},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Com::shownLength(c.text, 40, 12), c.shown) << c.name;
}

// What a caption shows of a text: one line of its words, its start with "…" when longer than
// the caption's limit, and no note however long the text.
TEST(ShownText, ACaptionIsOneShortLineWithoutANote)
{
    const QString words = QString(Com::CaptionLimit - 1, QLatin1Char('w'));
    const QString ellipsis(QChar(0x2026));
    const QString clef = QStringLiteral("\U0001D11E");
    const struct {
        const char *name;
        QString text;
        QString caption;
    } cases[] = {
        {"short", QStringLiteral("Sales by region"), QStringLiteral("Sales by region")},
        {"empty", QString(), QString()},
        {"blanks only", QStringLiteral(" \r\n\t "), QString()},
        {"lines and tabs", QStringLiteral("  Sales\r\n\r\nby\tregion \n"), QStringLiteral("Sales by region")},
        {"just the limit", words + QStringLiteral("x \n"), words + QLatin1Char('x')},
        {"one over the limit", words + QStringLiteral("xy"), words + QLatin1Char('x') + ellipsis},
        {"a word after the limit", words + QStringLiteral("x y"), words + QLatin1Char('x') + ellipsis},
        {"a blank at the limit", words + QStringLiteral(" y"), words + ellipsis},
        {"a pair of surrogates at the limit", words + clef, words + ellipsis},
        {"a pair of surrogates within", clef + QStringLiteral(" x"), clef + QStringLiteral(" x")},
        {"many megabytes on one line", QString(1 << 23, QLatin1Char('w')),
         QString(Com::CaptionLimit, QLatin1Char('w')) + ellipsis},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Com::shownCaption(c.text), c.caption) << c.name;
}
