#include "platform/widgets/LongTextBox.h"

#include <QLocale>
#include <gtest/gtest.h>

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
