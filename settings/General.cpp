#include "settings/General.h"

#include "platform/com/Convert.h"
#include "platform/com/Trail.h"
#include "platform/fs/FileSystem.h"
#include "platform/xml/SharedLoad.h"
#include "platform/xml/VerifiedSave.h"
#include "settings/Errors.h"
#include "settings/cSettings.h"

#include <tuple>

namespace Ilbrand::General {

Xml::Document GetDomSettings()
{
    return Com::trail(u" General.GetDomSettings() ", [] {
        // A settings file that cannot be read gives an empty document; its readers report the
        // element they miss.
        Xml::Document document;
        std::ignore = document.load(settingsFilePath());
        return document;
    });
}

Xml::Document ReadDomSettings()
{
    return Com::trail(u" General.ReadDomSettings() ", [] {
        Xml::Document document;
        std::ignore = Xml::loadShared(document, settingsFilePath());
        return document;
    });
}

// What this process wrote is what its next reads find, without settling: kept parsed.
void SetDomSettings(const QString &text)
{
    Com::trail(u" General.SetDomSettings() ", [&] {
        const QString path = settingsFilePath();
        Xml::saveVerified(text, path, errorSource);
        Xml::Document written;
        if (written.loadXML(text))
            Xml::keepWritten(path, written, text.toUtf8());
    });
}

void SetDomSettings(const Xml::Document &document)
{
    Com::trail(u" General.SetDomSettings() ", [&] {
        const QString path = settingsFilePath();
        // Every save is flushed to the disk: one that would leave the file as it is (the folder
        // or the recent file opened last, opened again) is left out.
        QByteArray text;
        std::ignore = Xml::saveVerifiedIfChanged(document, path, errorSource, &text);
        Xml::keepWritten(path, document, text);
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
