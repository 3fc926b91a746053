#pragma once

#include <QStringView>
#include <functional>
#include <initializer_list>
#include <memory>

class QWidget;

// A window's skin: each colour of the skin reaches the controls that a rule names by objectName,
// so that a window writes code only for what is not a control's palette (a grid's base, a
// tool bar made at run time).
namespace Widgets {

enum class Paint { Back, Fore };

struct SkinRule {
    Paint paint;
    // The skin's getter; it may raise.
    std::function<qint32()> colour;
    // The window's controls (WindowControls.h); an empty name is the window itself.
    std::initializer_list<QStringView> names;
};

// The getter of a skin as a rule's colour.
template <class Skin>
std::function<qint32()> skinColour(const std::shared_ptr<Skin> &skin, qint32 (Skin::*getter)() const)
{
    return [skin, getter] { return ((*skin).*getter)(); };
}

// Applies the rules in their order (a later rule paints over an earlier one). A getter that
// raises leaves its controls as they are and the other rules still apply; the first such error
// is raised again at the end, for the window to report.
void applySkin(QWidget *root, std::initializer_list<SkinRule> rules);

} // namespace Widgets
