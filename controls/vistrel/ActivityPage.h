#pragma once

#include "platform/xml/Dom.h"

#include <QString>
#include <memory>

QT_BEGIN_NAMESPACE
class QTemporaryDir;
QT_END_NAMESPACE

namespace Wrenfal {

// The HTML page of an activity's view data: its Vistrel element transformed by the stylesheet,
// with every "REPLACEDESCRIPTION" (in any letter case) replaced by the description, escaped as
// HTML text so that a description cannot add markup. "" when the transform gives only blanks.
// The transform's errors pass unchanged.
QString ActivityPage(const Xml::Node &stylesheet, const Xml::Node &view, const QString &description);

// The temporary file that shows one page: "Temp<n>.html" (n from 1 to 2500) in the folder, or in
// a private temporary folder of the user (mode 0700, removed with this object) when the folder
// takes no new file (its permission bits allow no writing, or a file cannot be made there). It is
// always a new file (made exclusively, never through a link, another n when the name is taken),
// written in UTF-8, and deleted with this object, whatever happens between.
class ViewFile {
public:
    // 75 naming the folder when no file can be made in either folder; 57 when writing fails.
    ViewFile(const QString &folder, const QString &html);
    ~ViewFile();
    ViewFile(const ViewFile &) = delete;
    ViewFile &operator=(const ViewFile &) = delete;

    const QString &path() const { return m_path; }

private:
    // Makes the file in the folder; false when the folder takes none.
    bool make(const QString &place, const QByteArray &bytes);

    std::unique_ptr<QTemporaryDir> m_private;
    QString m_path;
};

} // namespace Wrenfal
