#include "platform/widgets/WindowSkin.h"

#include "platform/widgets/SkinColours.h"
#include "platform/widgets/WindowControls.h"

#include <QWidget>
#include <exception>

namespace Widgets {

void applySkin(QWidget *root, const QList<SkinRule> &rules)
{
    std::exception_ptr first;
    for (const SkinRule &rule : rules) {
        qint32 colour = -1;
        try {
            colour = rule.colour();
        } catch (...) {
            // One colour the skin cannot give leaves its controls as they are; the rest still
            // apply, and the first failure is raised once at the end.
            if (!first)
                first = std::current_exception();
            continue;
        }
        for (QStringView name : rule.names) {
            QWidget *control = windowControl(root, name);
            if (!control)
                continue;
            if (rule.paint == Paint::Back)
                setBackColor(control, colour);
            else
                setForeColor(control, colour);
        }
    }
    if (first)
        std::rethrow_exception(first);
}

} // namespace Widgets
