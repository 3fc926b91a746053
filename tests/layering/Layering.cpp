/*
 * Implements the layering check declared in the header. readRules and readManifest turn the two
 * text files into rules and a per-file manifest. check then walks every .h and .cpp file under the
 * given folders and reports each file that no target holds. For each #include line it tests the
 * QtWidgets condition, then, for quoted includes only, every rule through breach. Files are sorted
 * before they are read, so violations come out by relative path and then by line.
 */
#include "tests/layering/Layering.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextStream>
#include <stdexcept>

namespace Layering {

namespace {

// A file that cannot be opened raises std::runtime_error naming its path. The lines come back
// without their line ends.
QStringList readLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw std::runtime_error(QStringLiteral("%1: cannot be read").arg(path).toStdString());
    QStringList lines;
    QTextStream in(&file);
    while (!in.atEnd())
        lines.append(in.readLine());
    return lines;
}

// "platform" and "platform/" alike name the folder "platform/".
QString asFolder(QString path)
{
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path;
}

// The folder of `file` that the rule's folder pattern matches ("controls/sensor/" for
// "controls/*"), or "" when the rule does not hold the file.
QString matchedFolder(const QString &pattern, const QString &file)
{
    const QStringList wanted = pattern.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    const QStringList parts = file.split(QLatin1Char('/'));
    if (parts.size() <= wanted.size())
        return {};
    for (qsizetype i = 0; i < wanted.size(); ++i) {
        if (wanted[i] != QLatin1String("*") && wanted[i] != parts[i])
            return {};
    }
    return asFolder(parts.mid(0, wanted.size()).join(QLatin1Char('/')));
}

// This is a plain prefix test. The folders from readRules all end in "/" through asFolder, so
// "model/" does not take "models/x.h".
bool startsWithAny(const QString &path, const QStringList &folders)
{
    for (const QString &folder : folders) {
        if (path.startsWith(folder))
            return true;
    }
    return false;
}

struct Include {
    bool quoted;
    QString path;
};

bool parseInclude(const QString &line, Include &include)
{
    // The line must start with "#" after optional spaces; group 1 is the opening delimiter and
    // group 2 the path. A line starting with "//" is never taken.
    static const QRegularExpression pattern(QStringLiteral(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])"));
    const QRegularExpressionMatch match = pattern.match(line);
    if (!match.hasMatch())
        return false;
    include.quoted = match.captured(1) == QLatin1String("\"");
    include.path = match.captured(2).trimmed();
    return true;
}

bool isWidgetsInclude(const Include &include, const QString &widgetsHeaders)
{
    // A quoted include counts only as a form's generated header, judged by file name:
    // "forms/ui_frmList.h" counts, "ui/frmList.h" does not.
    if (include.quoted)
        return QFileInfo(include.path).fileName().startsWith(QLatin1String("ui_"));
    if (include.path == QLatin1String("QtWidgets") || include.path.startsWith(QLatin1String("QtWidgets/")))
        return true;
    // A bare angle include counts when a header of that name exists in the QtWidgets header
    // folder, as <QTreeWidget> does. One with a slash, like <QtCore/QString>, never counts this
    // way.
    return !include.path.contains(QLatin1Char('/')) && QFileInfo::exists(QDir(widgetsHeaders).filePath(include.path));
}

// Why a quoted include breaks a rule, or "" when it keeps it.
QString breach(const Rule &rule, const QString &file, const QString &included)
{
    const QString own = matchedFolder(rule.folder, file);
    // There is no breach when the rule does not hold the file, or when the include names no folder
    // and so is a neighbour in the same folder. There is none either when the include stays in the
    // file's matched folder, e.g. "controls/sensor/x.h" from controls/sensor/cSensor.cpp.
    if (own.isEmpty() || !included.contains(QLatin1Char('/')) || included.startsWith(own))
        return {};
    // Denied folders are tested before the allow-list, so a folder in both gives the "never
    // includes" reason. An empty allow-list restricts nothing.
    if (startsWithAny(included, rule.denied))
        return QStringLiteral("%1 never includes %2").arg(rule.folder, rule.denied.join(QStringLiteral(", ")));
    if (!rule.allowed.isEmpty() && !startsWithAny(included, rule.allowed))
        return QStringLiteral("%1 includes only from its own folder and %2")
            .arg(rule.folder, rule.allowed.join(QStringLiteral(", ")));
    return {};
}

} // namespace

QList<Rule> readRules(const QString &path)
{
    QList<Rule> rules;
    const QStringList lines = readLines(path);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // Everything from the first "#" on is a comment, so a whole-line comment leaves an empty
        // line that is skipped.
        const QString line = lines[i].section(QLatin1Char('#'), 0, 0).trimmed();
        if (line.isEmpty())
            continue;
        const qsizetype colon = line.indexOf(QLatin1Char(':'));
        // Without a colon, indexOf gives -1, the folder stays empty and the line is refused, as
        // the test's "settings platform/" is. A colon at position 0 is refused the same way.
        const QString folder = colon > 0 ? line.left(colon).trimmed() : QString();
        // Entries are split on spaces only.
        const QStringList folders = line.mid(colon + 1).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (folder.isEmpty() || folders.isEmpty()) {
            throw std::runtime_error(
                QStringLiteral("%1:%2: expected \"<folder>: <folder>/ ...\"").arg(path).arg(i + 1).toStdString());
        }
        Rule rule{folder, {}, {}, qint32(i + 1)};
        for (const QString &entry : folders) {
            if (entry.startsWith(QLatin1Char('!')))
                rule.denied.append(asFolder(entry.mid(1)));
            else
                rule.allowed.append(asFolder(entry));
        }
        rules.append(rule);
    }
    return rules;
}

Manifest readManifest(const QString &path)
{
    Manifest manifest;
    for (const QString &line : readLines(path)) {
        const QStringList fields = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // Lines without exactly three fields are skipped without an error.
        if (fields.size() != 3)
            continue;
        const bool widgets = fields[0] == QLatin1String("widgets");
        const QString &file = fields[1];
        // value(file, true) starts a file as window-showing, and one "core" line for it makes it
        // false for good. A file in one widgets target and one core target is therefore false.
        manifest.widgets[file] = manifest.widgets.value(file, true) && widgets;
        manifest.targets[file].append(fields[2]);
    }
    return manifest;
}

QList<Violation> check(const QString &root, const QStringList &folders, const QList<Rule> &rules,
                       const Manifest &manifest, const QString &widgetsHeaders)
{
    QStringList files;
    const QDir rootDir(root);
    for (const QString &folder : folders) {
        QDirIterator it(rootDir.filePath(folder), {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            files.append(rootDir.relativeFilePath(it.next()));
    }
    files.sort();

    QList<Violation> violations;
    for (const QString &file : files) {
        if (!manifest.targets.contains(file)) {
            violations.append({file, 1, QStringLiteral("belongs to no target: list it in its target's sources")});
            continue;
        }
        const QStringList lines = readLines(rootDir.filePath(file));
        for (qsizetype i = 0; i < lines.size(); ++i) {
            Include include;
            if (!parseInclude(lines[i], include))
                continue;
            const qint32 line = qint32(i + 1);
            if (isWidgetsInclude(include, widgetsHeaders) && !manifest.widgets.value(file)) {
                violations.append({file, line,
                                   QStringLiteral("<%1> is QtWidgets, and %2 shows no windows")
                                       .arg(include.path, manifest.targets.value(file).join(QStringLiteral(", ")))});
            }
            // Angle includes are checked only for QtWidgets; the folder rules look at quoted
            // includes alone.
            if (!include.quoted)
                continue;
            // Every rule is tried, so one include can give one violation per rule that it breaks.
            for (const Rule &rule : rules) {
                const QString reason = breach(rule, file, include.path);
                if (!reason.isEmpty())
                    violations.append({file, line, QStringLiteral("\"%1\": %2").arg(include.path, reason)});
            }
        }
    }
    return violations;
}

} // namespace Layering
