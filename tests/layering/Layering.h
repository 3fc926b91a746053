#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// The layering check: reads the #include lines of the source folders and finds those that break
// the allow-list or that bring QtWidgets into a target that shows no windows.
namespace Layering {

// One rule of the allow-list: the files under `folder` ("controls/*": "*" is one folder name)
// include, besides their own folder, only from `allowed` (when it is not empty) and never from
// `denied`. Every rule whose folder holds a file applies to it.
struct Rule {
    QString folder;
    QStringList allowed;
    QStringList denied;
    qint32 line = 0; // in the rules file
};

// Lines "<folder>: <folder>/ …", a "!" before a folder that is denied; "#" starts a comment.
// Raises std::runtime_error naming the file and line of a line it cannot read.
QList<Rule> readRules(const QString &path);

// Per file (relative to the source root), whether the targets that hold it show windows: false
// as soon as one of them does not. Read from the build's manifest ("widgets|core <file> <target>").
struct Manifest {
    QHash<QString, bool> widgets;
    QHash<QString, QStringList> targets;
};
Manifest readManifest(const QString &path);

struct Violation {
    QString file; // relative to the source root
    qint32 line = 0;
    QString reason;

    QString text() const { return QStringLiteral("%1:%2: %3").arg(file).arg(line).arg(reason); }
    bool operator==(const Violation &) const = default;
};

// Checks every .h and .cpp file under the folders of the source root. `widgetsHeaders` is the
// folder of QtWidgets' class headers: an include of one of them (or of "QtWidgets/…", or of a
// form's "ui_…h") is allowed only in a file that the manifest gives to windows targets. A file
// that no target holds is a violation too, so that every header is compiled on its own.
QList<Violation> check(const QString &root, const QStringList &folders, const QList<Rule> &rules,
                       const Manifest &manifest, const QString &widgetsHeaders);

} // namespace Layering
