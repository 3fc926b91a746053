/*
 * Each call builds its own Ilbrand::cSettings to read the current skin or interface language, so
 * nothing is cached between dialogs; twips converts design positions to pixels, flagPicture paints
 * a small flag icon, and guard makes a SlotGuard that reports a handler's ComError in a critical
 * message box.
 */
#include "editors/windows/DialogLook.h"

#include "platform/outside/LanguageManager.h"
#include "platform/outside/Prompts.h"
#include "settings/cSettings.h"
#include "settings/cSkin.h"

#include <QPainter>
#include <QPixmap>
#include <QPolygon>
#include <QWidget>
#include <exception>

namespace Olmeret::DialogLook {

std::shared_ptr<Ilbrand::cSkin> currentSkin()
{
    try {
        return Ilbrand::cSettings().GetSkin();
    } catch (const std::exception &) {
        // A skin that cannot be read leaves the dialog's own colours.
        return nullptr;
    }
}

std::unique_ptr<Outside::LanguageManager> currentLanguage()
{
    const Ilbrand::cSettings settings;
    const QString language = settings.GetCurrentLanguage();
    const QString folder = settings.GetPathLanguages();
    // The file is checked on disk first, so a missing language returns null without calling
    // LoadLanguage.
    if (!settings.ExistLanguageInDisk(language, folder))
        return nullptr;
    auto texts = std::make_unique<Outside::LanguageManager>();
    if (!texts->LoadLanguage(language, folder))
        return nullptr;
    return texts;
}

QRect twips(int left, int top, int width, int height)
{
    // Each part is divided by 15 and truncated: twips(1500, 300, 29, 14) gives x 100, y 20, width
    // 1 and height 0.
    return QRect(twips(left), twips(top), twips(width), twips(height));
}

QIcon flagPicture()
{
    QPixmap picture(16, 16);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0x55, 0x40, 0x2a), 1.5));
    painter.drawLine(QPointF(3.5, 1.5), QPointF(3.5, 15));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xd2, 0x2b, 0x2b));
    painter.drawPolygon(QPolygon({QPoint(4, 2), QPoint(14, 2), QPoint(11, 5), QPoint(14, 9), QPoint(4, 9)}));
    return QIcon(picture);
}

Com::SlotGuard guard(QWidget *dialog, QString label)
{
    return Com::SlotGuard(std::move(label), [dialog](const Com::ComError &error, const QString &handler) {
        // The title is read when an error is shown, so a caption changed after the guard is made
        // is the one used.
        Outside::Prompts::current().MsgBox(
            QStringLiteral("%1 (%2)\n%3").arg(error.description()).arg(error.number()).arg(error.source() + handler),
            Outside::vbCritical, dialog->windowTitle().trimmed());
    });
}

} // namespace Olmeret::DialogLook
