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
