#pragma once

#include <QList>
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

// Applies the rules in their order (a later rule paints over an earlier one). A getter that
// raises leaves its controls as they are and the other rules still apply; the first such error
// is raised again at the end, for the window to report.
void applySkin(QWidget *root, const QList<SkinRule> &rules);

// A rule by the skin's own getter.
template <class Skin>
struct SkinGetterRule {
    Paint paint;
    qint32 (Skin::*getter)() const;
    std::initializer_list<QStringView> names;
};

template <class Skin>
void applySkin(QWidget *root, const std::shared_ptr<Skin> &skin, std::initializer_list<SkinGetterRule<Skin>> rules)
{
    QList<SkinRule> bound;
    for (const SkinGetterRule<Skin> &rule : rules)
        bound.append({rule.paint, [skin, getter = rule.getter] { return ((*skin).*getter)(); }, rule.names});
    applySkin(root, bound);
}

} // namespace Widgets
