#pragma once

#include "platform/com/ComError.h"
#include "platform/fs/Outcome.h"

#include <QString>

namespace Outside {

// The error logger that the error reporters of the designer and of the job controls hand each
// reported error to, twice: first with mode 0, then with mode 1. A new logger serves one report.
class ErrorLogger {
public:
    // Mode 0 appends an entry in the error-log format to the log named by `pLogBasePath`:
    // "<pLogBasePath>.Log" (a base path in Windows form is accepted), "<program>.Log" inside it
    // when it names a folder, the program's own log when it is empty; a log that cannot be
    // written gives way to one of the same name in the system folder. When the log has grown
    // to `pMaxLogBytes` or more it is first moved aside to "<log>.old" (replacing an older one),
    // unless another program is moving it at that moment.
    // Mode 1 writes the same report as one line of the program's diagnostic output (category
    // "ilbrand.errors"). The entry's source is `pSource`; a non-empty `pExtra` follows the
    // description after a blank. The title, `pError` (left as it is) and the reserved numbers
    // take no part. Never raises: false when the report could not be recorded.
    bool RecordError(qint32 pReserved1, const QString &pDescription, const QString &pTitle,
                     const QString &pSource, Com::ComError &pError, qint32 pMode,
                     const QString &pLogBasePath, double pMaxLogBytes, qint32 pReserved2,
                     qint32 pReserved3, const QString &pExtra, qint32 pReserved4);

    // Mode 0 of RecordError, number 0, with the entry on disk before it returns; when it fails,
    // the system's reason why it could not be written.
    Fs::Outcome RecordDurably(const QString &pDescription, const QString &pSource, const QString &pLogBasePath,
                              double pMaxLogBytes);

    // The log file that mode 0 writes for a log base path.
    static QString logPath(const QString &logBasePath);
};

} // namespace Outside
