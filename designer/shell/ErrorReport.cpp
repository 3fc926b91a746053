/*
 * Writes errors to the error logger under a log base path built from the settings' application
 * folder and the program's name. When the settings raise a ComError, that path is left empty.
 * LogError records each error twice, in modes 0 and 1, and may show a critical box. LogDurably
 * records once and then asks the logger for a durable write, returning its outcome. The guard
 * overloads wrap LogError as SlotGuard handlers. NameLeftRecoveryCopies logs each copy that an
 * unfinished save left, and ReportStartupFailure hands the error to a reporter that shows a box
 * and writes the program's log.
 */
#include "designer/shell/ErrorReport.h"

#include "designer/shell/AppTitle.h"
#include "platform/com/RuntimeError.h"
#include "platform/fs/RecoveryCopy.h"
#include "platform/outside/ErrorLogEntry.h"
#include "platform/outside/ErrorLogger.h"
#include "platform/outside/ErrorReports.h"
#include "platform/outside/Prompts.h"
#include "settings/cSettings.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <optional>

namespace Halvane::General {

namespace {

QString programName()
{
    // completeBaseName strips only the last suffix: "designer.exe" gives "designer", and "a.b.exe"
    // gives "a.b".
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}

} // namespace

QString logErrorText(qint32 number, const QString &description, const QString &source)
{
    // For example, number 5, description "X" and source "S" give "Error: 5\rDescription:
    // X\rSource: S".
    return QStringLiteral("Error: ") + QString::number(number) + QLatin1Char('\r') + QStringLiteral("Description: ")
        + description + QLatin1Char('\r') + QStringLiteral("Source: ") + source;
}

QString logBasePath()
{
    // The backslash is joined on every platform: a folder "C:\App" and a program "designer" give
    // "C:\App\designer".
    return Ilbrand::cSettings().GetPathApplication() + QLatin1Char('\\') + programName();
}

namespace {

// The log's base path, or none when the settings cannot be read: the program's own log then
// takes the entry.
QString logBasePathOrNone()
{
    // Only a ComError becomes the empty path; any other exception still leaves this function.
    try {
        return logBasePath();
    } catch (const Com::ComError &) {
        return {};
    }
}

} // namespace

void LogError(const QString &description, const QString &source, Com::ComError &error, const QString &extra,
              QString &title, bool show)
{
    // Read once, before the title is settled, and shared by both records below.
    const QString basePath = logBasePathOrNone();
    // `title` is in-out: after this call the caller's variable holds the application title it was
    // given.
    if (title.isEmpty())
        title = AppTitle();
    Outside::ErrorLogger logger;
    // The two records differ only in the mode argument; every other argument is the same.
    for (qint32 mode : {0, 1})
        logger.RecordError(0, description, title, source, error, mode, basePath, 1000000.0, 0, 0, extra, 0);
    // The box takes its number from `error` but its description and source from the parameters,
    // not from the error.
    if (show)
        Outside::Prompts::current().MsgBox(logErrorText(error.number(), description, source), Outside::vbCritical,
                                           title);
}

Fs::Outcome LogDurably(const QString &description, const QString &source)
{
    const QString basePath = logBasePathOrNone();
    Outside::ErrorLogger logger;
    // RecordError takes an error, so a ComError with number 0 and no text goes with this entry.
    Com::ComError none(0, QString());
    logger.RecordError(0, description, AppTitle(), source, none, 1, basePath, 0, 0, 0, QString(), 0);
    // The result of RecordError is dropped; the Outcome of the durable write is the caller's only
    // sign of failure.
    return logger.RecordDurably(description, source, basePath, 1000000.0);
}

void LogError(const Com::ComError &error, const QString &label, bool show)
{
    // The longer overload takes the error by non-const reference, so the const one is copied
    // first.
    Com::ComError trapped = error;
    QString title;
    // An empty title makes the longer overload use the application title.
    LogError(error.description(), error.source() + label, trapped, QString(), title, show);
}

Com::SlotGuard guard(const QString &label, bool show)
{
    // SlotGuard passes the handler's label, which is appended to the error's source.
    return Com::SlotGuard(label, [show](const Com::ComError &error, const QString &handler) {
        LogError(error, handler, show);
    });
}

Com::SlotGuard guard(const QString &label, bool show, const QString &title)
{
    return Com::SlotGuard(label, [show, title](const Com::ComError &error, const QString &handler) {
        Com::ComError trapped = error;
        // The captured title is const inside the lambda, so each trap works on a copy; an empty
        // one becomes the application title only for that call.
        QString shown = title;
        LogError(error.description(), error.source() + handler, trapped, QString(), shown, show);
    });
}

void NameLeftRecoveryCopies()
{
    // Left empty, so that the settings are read only when at least one copy turns up; later copies
    // reuse the same path.
    std::optional<QString> basePath; // the settings are read once a copy is to be named
    const QString source = DesignerSource + QStringLiteral(" General.NameLeftRecoveryCopies() ");
    Fs::nameLeftCopies([&](const Fs::LeftCopy &copy) {
        if (!basePath)
            basePath = logBasePathOrNone();
        const QString description =
            QStringLiteral("A save of \"%1\" did not end, and the file may be damaged: its content before that save "
                           "is kept in \"%2\".")
                .arg(copy.original, copy.copy);
        Com::ComError error(Com::ErrPathFileAccess, description, source);
        Outside::ErrorLogger logger;
        // The logger's result for each copy is returned to nameLeftCopies.
        return logger.RecordError(0, description, AppTitle(), source, error, 0, *basePath, 1000000.0, 0, 0, QString(),
                                  0);
    });
}

void ReportStartupFailure(const Com::ComError &error)
{
    // reportInBoxAndLog returns a callable, which is called at once with the error and this label,
    // two leading spaces included.
    Outside::reportInBoxAndLog(AppTitle(), Outside::programLogPath())(error, QStringLiteral("  General.Main() "));
}

} // namespace Halvane::General
