#include "controls/vistrel/ActivityPage.h"

#include "platform/com/ComError.h"
#include "platform/com/RuntimeError.h"
#include "platform/fs/FileSystem.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>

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
    if (writable(folder) && make(folder, bytes))
        return;
    // A folder of the user's own (mode 0700): in the shared temporary folder a page would be
    // readable by all under a name anyone can guess.
    m_private = std::make_unique<QTemporaryDir>();
    if (m_private->isValid() && make(m_private->path(), bytes))
        return;
    throw Com::ComError(Com::ErrPathFileAccess,
                        QStringLiteral("No file for the activity view can be made in \"%1\" or in a private temporary folder.")
                            .arg(folder),
                        QStringLiteral("Wrenfal"));
}

bool ViewFile::make(const QString &place, const QByteArray &bytes)
{
    for (int attempt = 0; attempt < Attempts; ++attempt) {
        const QString path =
            QDir(place).filePath(QStringLiteral("Temp%1.html").arg(QRandomGenerator::global()->bounded(2500) + 1));
        const Made made = makeNew(path, bytes);
        if (made == Made::Yes) {
            m_path = path;
            return true;
        }
        if (made == Made::Refused)
            return false;
    }
    return false;
}

// The file's own mode does not keep it from being removed here, so it is not changed: a change
// by name would follow a link put in the file's place.
ViewFile::~ViewFile()
{
    QFile::remove(m_path);
}

} // namespace Wrenfal
