/*
 * Fills a combo box with colour swatches, each entry carrying its colour as item data, so finding
 * a colour and reading the selection go through findData and currentData. The standard colours are
 * added at construction with nothing selected; selecting a colour not yet listed first appends an
 * unnamed entry for it.
 */
#include "controls/analysis/ColorCombo.h"

#include "platform/widgets/SkinColours.h"

#include <QPainter>
#include <QPixmap>

namespace Pindrel {

namespace {

struct NamedColour {
    qint32 value;
    const char *name;
};

// The standard colours, red in the low byte.
constexpr NamedColour standardColours[] = {
    {0x000000, "Black"},   {0x808080, "Gray"},   {0xC0C0C0, "Silver"}, {0xFFFFFF, "White"},
    {0x000080, "Maroon"},  {0x0000FF, "Red"},    {0x008080, "Olive"},  {0x00FFFF, "Yellow"},
    {0x008000, "Green"},   {0x00FF00, "Lime"},   {0x808000, "Teal"},   {0xFFFF00, "Aqua"},
    {0x800000, "Navy"},    {0xFF0000, "Blue"},   {0x800080, "Purple"}, {0xFF00FF, "Fuchsia"},
};

QIcon swatch(qint32 colour)
{
    QPixmap picture(16, 12);
    picture.fill(Widgets::colorFromLong(colour));
    QPainter painter(&picture);
    painter.setPen(Qt::black);
    // The rectangle is one pixel smaller than the picture because a one-pixel pen outline covers
    // width plus one pixels.
    painter.drawRect(0, 0, picture.width() - 1, picture.height() - 1);
    return QIcon(picture);
}

} // namespace

ColorCombo::ColorCombo(QWidget *parent) : QComboBox(parent)
{
    for (const NamedColour &colour : standardColours)
        addColor(colour.value, QString::fromLatin1(colour.name));
    // QComboBox selects the first entry added, so the selection is cleared here and selectedColor
    // gives 0 until a colour is chosen.
    setCurrentIndex(-1);
}

void ColorCombo::addColor(qint32 colour, const QString &name)
{
    addItem(swatch(colour), name, colour);
}

int ColorCombo::colorIndex(qint32 colour) const
{
    return findData(colour);
}

void ColorCombo::selectColor(qint32 colour)
{
    int index = colorIndex(colour);
    if (index < 0) {
        addColor(colour, QString());
        // The new entry is always the last one.
        index = count() - 1;
    }
    setCurrentIndex(index);
}

qint32 ColorCombo::selectedColor() const
{
    // With no selection the answer is 0, the same value as Black's entry, so the two cannot be
    // told apart here.
    return currentIndex() < 0 ? 0 : currentData().toInt();
}

} // namespace Pindrel
