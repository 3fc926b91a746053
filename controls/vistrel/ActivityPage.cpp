#include "controls/vistrel/ActivityPage.h"

#include "platform/com/ComError.h"
#include "platform/com/RuntimeError.h"
#include "platform/fs/FileSystem.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

namespace Wrenfal {

namespace {

// Names tried in one folder before it counts as full.
constexpr int Attempts = 64;

QString htmlText(const QString &text)
{
    QString escaped = text.toHtmlEscaped();
    escaped.replace(QLatin1Char('\''), QStringLiteral("&#39;"));
    return escaped;
}

enum class Made { Yes, Taken, Refused };

Made makeNew(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        return QFileInfo::exists(path) || QFileInfo(path).isSymLink() ? Made::Taken : Made::Refused;
    }
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        file.close();
        QFile::remove(path);
        throw Com::ComError(Com::ErrIo, QStringLiteral("The activity view could not be written to \"%1\".").arg(path),
                            QStringLiteral("Wrenfal"));
    }
    return Made::Yes;
}

// A folder whose permission bits allow no writing takes no file, also for root, whom the system
// would let through: the write layer's own rule for read-only files.
bool writable(const QString &folder)
{
    return Fs::FolderExists(folder) && !Fs::FileReadOnly(folder);
}

} // namespace

QString ActivityPage(const Xml::Node &stylesheet, const Xml::Node &view, const QString &description)
{
    Xml::Document data;
    if (!data.loadXML(view.xml()))
        throw Com::ComError(Com::ErrInvalidCall, QStringLiteral("DOM : ") + data.parseError().reason,
                            QStringLiteral("Wrenfal"));
    QString html = data.transformNode(stylesheet);
    if (html.trimmed().isEmpty())
        return {};
    html.replace(QStringLiteral("REPLACEDESCRIPTION"), htmlText(description), Qt::CaseInsensitive);
    return html;
}

ViewFile::ViewFile(const QString &folder, const QString &html)
{
    const QByteArray bytes = html.toUtf8();
    for (const QString &place : {folder, QDir::tempPath()}) {
        if (!writable(place))
            continue;
        for (int attempt = 0; attempt < Attempts; ++attempt) {
            const QString path = QDir(place).filePath(QStringLiteral("Temp%1.html").arg(QRandomGenerator::global()->bounded(2500) + 1));
            const Made made = makeNew(path, bytes);
            if (made == Made::Yes) {
                m_path = path;
                return;
            }
            if (made == Made::Refused)
                break;
        }
    }
    throw Com::ComError(Com::ErrPathFileAccess,
                        QStringLiteral("No file for the activity view can be made in \"%1\" or in \"%2\".").arg(folder, QDir::tempPath()),
                        QStringLiteral("Wrenfal"));
}

ViewFile::~ViewFile()
{
    QFile file(m_path);
    file.setPermissions(file.permissions() | QFileDevice::WriteOwner);
    file.remove();
}

} // namespace Wrenfal
