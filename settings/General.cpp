#include "settings/General.h"

#include "platform/com/Convert.h"
#include "platform/com/Trail.h"
#include "platform/fs/FileSystem.h"
#include "settings/Errors.h"
#include "settings/cSettings.h"

#include <QFileInfo>
#include <QSaveFile>

namespace Ilbrand::General {

namespace {

[[noreturn]] void raiseWrite(qint32 number, const QString &path, const QString &why)
{
    throw Com::ComError(number,
                        QStringLiteral("Cannot write the settings file \"%1\": %2").arg(path, why),
                        errorSource);
}

// Replaces the file by a temporary one written beside it, so that a failed write leaves the
// old settings whole; the file's permissions stay, and a read-only file is not replaced.
void writeAtomically(const QString &path, const QByteArray &bytes)
{
    const QFileInfo info(path);
    const auto writable = QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    if (info.exists() && (!info.isWritable() || !(info.permissions() & writable)))
        raiseWrite(Com::ErrPermissionDenied, path, QStringLiteral("the file is read-only."));
    QSaveFile output(path);
    if (!output.open(QIODevice::WriteOnly) || output.write(bytes) != bytes.size() || !output.commit())
        raiseWrite(Com::ErrPathFileAccess, path, output.errorString());
}

} // namespace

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
