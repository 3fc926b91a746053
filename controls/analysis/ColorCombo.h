#pragma once

#include <QComboBox>

namespace Pindrel {

// A list of colours, each shown as a swatch and its name: the standard colours first, then any
// colour that was selected while not in the list, as an entry without a name. Colours are longs
// with red in the low byte, as the cube stores them.
class ColorCombo : public QComboBox {
    Q_OBJECT

public:
    explicit ColorCombo(QWidget *parent = nullptr);

    // Selects the colour's entry; a colour that has none gets a new entry without a name.
    void selectColor(qint32 colour);
    // The selected colour; 0 when nothing is selected.
    qint32 selectedColor() const;
    // The entry of the colour, or -1.
    int colorIndex(qint32 colour) const;

private:
    void addColor(qint32 colour, const QString &name);
};

} // namespace Pindrel
