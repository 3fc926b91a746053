#include "settings/General.h"

#include "platform/com/Convert.h"
#include "platform/com/Trail.h"
#include "platform/fs/FileSystem.h"
#include "platform/xml/VerifiedSave.h"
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
    Com::trail(u" General.SetDomSettings() ",
               [&] { Xml::saveVerified(text, settingsFilePath(), errorSource); });
}

void SetDomSettings(const Xml::Document &document)
{
    Com::trail(u" General.SetDomSettings() ",
               [&] { Xml::saveVerified(document, settingsFilePath(), errorSource); });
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
