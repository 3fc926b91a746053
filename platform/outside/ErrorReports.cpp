/*
 * Builds Com::ErrorReporter callables, each of which receives the error and the handler's label.
 * The box ignores the label, while the log entry puts it after the error's source. The combined
 * reporter holds its own copies of both and calls them in turn.
 */
#include "platform/outside/ErrorReports.h"

#include "platform/outside/ErrorLogEntry.h"
#include "platform/outside/Prompts.h"

namespace Outside {

QString errorBoxText(const Com::ComError &error)
{
    // For example, description "x" and source "y" give "Error.\r\nDesc: x\r\nSource: y".
    return QStringLiteral("Error.\r\nDesc: ") + error.description() + QStringLiteral("\r\nSource: ")
        + error.source();
}

Com::ErrorReporter reportInBox(QString title)
{
    return [title = std::move(title)](const Com::ComError &error, const QString &) {
        Prompts::current().MsgBox(errorBoxText(error), vbCritical, title);
    };
}

Com::ErrorReporter reportInLog(QString logPath)
{
    return [logPath = std::move(logPath)](const Com::ComError &error, const QString &label) {
        // A log that cannot be written only produces a warning, so reporting an error never raises
        // here.
        if (!appendErrorLog(logPath, error.number(), error.source(), label, error.description()))
            qWarning("The error log \"%s\" cannot be written", qUtf8Printable(logPath));
    };
}

Com::ErrorReporter reportInBoxAndLog(QString title, QString logPath)
{
    // The log entry is appended only after the box call has returned.
    return [box = reportInBox(std::move(title)), log = reportInLog(std::move(logPath))](
               const Com::ComError &error, const QString &label) {
        box(error, label);
        log(error, label);
    };
}

} // namespace Outside
