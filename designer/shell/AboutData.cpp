/*
 * Reads the installation's version, mail address and url from About.xml in the application folder
 * the settings name, each as the trimmed text of the element of that name under the About root.
 * The work runs inside Com::trail under this method's label.
 */
#include "designer/shell/AboutData.h"

#include "platform/com/Trail.h"
#include "platform/fs/FileSystem.h"
#include "platform/xml/Dom.h"
#include "settings/cSettings.h"

#include <QDir>

namespace Halvane {

AboutData AboutData::read()
{
    return Com::trail(u" AboutData.read() ", [] {
        const QString path = QDir(Fs::nativePath(Ilbrand::cSettings().GetPathApplication()))
                                 .filePath(QStringLiteral("About.xml"));
        Xml::Document document;
        if (!document.load(path)) {
            const Xml::ParseError &error = document.parseError();
            // A file that fails to load raises a ComError with the parser's code, and the path
            // before its reason, so the message names the file.
            throw Com::ComError(error.errorCode, path + QStringLiteral(": ") + error.reason,
                                QStringLiteral("Halvane"));
        }
        const auto text = [&](const QString &name) {
            const Xml::Node node = document.selectSingleNode(QStringLiteral("/About/") + name);
            return node ? node.text().trimmed() : QString();
        };
        return AboutData{text(QStringLiteral("Version")), text(QStringLiteral("Mail")), text(QStringLiteral("Url"))};
    });
}

} // namespace Halvane
