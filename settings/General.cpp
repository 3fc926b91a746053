#include "settings/General.h"

#include "platform/com/Convert.h"
#include "platform/com/Trail.h"
#include "platform/fs/AtomicWrite.h"
#include "platform/fs/FileSystem.h"
#include "settings/Errors.h"
#include "settings/cSettings.h"

#include <tuple>

namespace Ilbrand::General {

namespace {

[[noreturn]] void raiseWrite(qint32 number, const QString &path, const QString &why)
{
    throw Com::ComError(number,
                        QStringLiteral("Cannot write the settings file \"%1\": %2").arg(path, why),
                        errorSource);
}

// A failed write leaves the old settings whole, and a read-only file is not replaced.
void writeAtomically(const QString &path, const QByteArray &bytes)
{
    const Fs::WriteResult result = Fs::writeAtomically(
        path, [&bytes](QIODevice &output) { return output.write(bytes) == bytes.size(); });
    if (!result)
        raiseWrite(result.failure == Fs::WriteResult::ReadOnly ? Com::ErrPermissionDenied
                                                               : Com::ErrPathFileAccess,
                   path, result.reason);
}

} // namespace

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

void SetDomSettings(const QString &text)
{
    Com::trail(u" General.SetDomSettings() ", [&] {
        // A value the parser cannot read back (a control character, say) must not turn the
        // settings file into an empty document: only a text that parses is written, as it is.
        const QString path = settingsFilePath();
        Xml::Document document;
        if (!document.loadXML(text)) {
            const Xml::ParseError &error = document.parseError();
            throw Com::ComError(error.errorCode,
                                QStringLiteral("DOM : %1 (the settings file %2 was not written)")
                                    .arg(error.reason, path),
                                errorSource);
        }
        writeAtomically(Fs::nativePath(path), text.toUtf8());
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
