#include "settings/General.h"

#include "platform/com/Convert.h"
#include "platform/com/Trail.h"
#include "platform/fs/FileSystem.h"
#include "settings/Errors.h"
#include "settings/cSettings.h"

namespace Ilbrand::General {

Xml::Document GetDomSettings()
{
    return Com::trail(u" General.GetDomSettings() ", [] {
        Xml::Document document;
        document.load(settingsFilePath());
        return document;
    });
}

void SetDomSettings(const QString &text)
{
    Com::trail(u" General.SetDomSettings() ", [&] {
        // A value the parser cannot read back (a control character, say) must not turn the
        // settings file into an empty document: refuse the whole write instead.
        const QString path = settingsFilePath();
        Xml::Document document;
        if (!document.loadXML(text)) {
            const Xml::ParseError &error = document.parseError();
            throw Com::ComError(error.errorCode,
                                QStringLiteral("DOM : %1 (the settings file %2 was not written)")
                                    .arg(error.reason, path),
                                errorSource);
        }
        document.save(path);
    });
}

QString GetWindowsDirectory()
{
    return Com::trail(u" General.GetWindowsDirectory() ",
                      [] { return Fs::GetSpecialFolder(Fs::WindowsFolder); });
}

qint32 GetColor(const QString &text)
{
    return Com::trail(u" General.GetColor() ", [&] { return Com::hexToLong(text, errorSource); });
}

QString settingsFilePath()
{
    return cSettings().GetValidPath(GetWindowsDirectory() + QStringLiteral("\\Ilbrand.xml"));
}

} // namespace Ilbrand::General
