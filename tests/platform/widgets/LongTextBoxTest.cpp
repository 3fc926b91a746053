#include "platform/widgets/LongTextBox.h"

#include <QLocale>
#include <gtest/gtest.h>

// What a box shows of a text: all of a text within both limits; else the start up to the total
// limit, or up to the line limit into the first line longer than it.
TEST(LongTextBox, ShowsTheStartWithinTheLimits)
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
        EXPECT_EQ(Widgets::shownLength(c.text, 40, 12), c.shown) << c.name;
}

// A text beyond the limits is shown cut after the note, read-only, and the box gives the whole
// text back; a text within them afterwards is the box's own again, editable as before.
TEST(LongTextBox, KeepsTheWholeOfACutText)
{
    Widgets::LongTextBox box;
    box.setCutNote(QStringLiteral("cut from %1"));
    const QString huge = QString(5 << 20, QLatin1Char('q'));
    box.setText(huge);
    EXPECT_TRUE(box.isCut());
    EXPECT_TRUE(box.isReadOnly());
    EXPECT_EQ(box.firstTextLine(), 2);
    EXPECT_EQ(box.toPlainText(), QStringLiteral("cut from %1\n\n").arg(QLocale().toString(huge.size())) + QString(16384, QLatin1Char('q')));
    EXPECT_TRUE(box.text() == huge);

    box.setText(QStringLiteral("small\ntext"));
    EXPECT_FALSE(box.isCut());
    EXPECT_FALSE(box.isReadOnly());
    box.appendPlainText(QStringLiteral("more"));
    EXPECT_EQ(box.text(), QStringLiteral("small\ntext\nmore"));

    // A box made read-only by its window stays so.
    box.setReadOnly(true);
    box.setText(huge);
    box.setText(QStringLiteral("small"));
    EXPECT_TRUE(box.isReadOnly());
}
