#include "platform/widgets/PictureSet.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {

bool painted(const QIcon &icon, QIcon::State state)
{
    const QImage image = icon.pixmap(QSize(16, 16), QIcon::Normal, state).toImage();
    return !image.isNull() && qAlpha(image.pixel(8, 8)) != 0;
}

} // namespace

// A key's picture is one icon for the process, drawn when shown; a key without a drawing has
// none; a picture for the checked state alone shows nothing unchecked.
TEST(PictureSet, GivesOneIconPerDrawing)
{
    Widgets::PictureSet pictures(QStringLiteral("pictures"));
    const QIcon square = pictures.picture(QStringLiteral("Square"));
    EXPECT_EQ(pictures.picture(QStringLiteral("Square")).cacheKey(), square.cacheKey());
    EXPECT_TRUE(painted(square, QIcon::Off));
    EXPECT_EQ(square.actualSize(QSize(32, 32)), QSize(32, 32));
    EXPECT_TRUE(pictures.picture(QStringLiteral("Missing")).isNull());

    Widgets::PictureSet marks(QStringLiteral("pictures"));
    const QIcon mark = marks.picture(QStringLiteral("Square"), true);
    EXPECT_FALSE(painted(mark, QIcon::Off));
    EXPECT_TRUE(painted(mark, QIcon::On));
}
