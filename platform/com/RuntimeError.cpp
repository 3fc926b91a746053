/*
 * Maps standard run-time error numbers to their fixed English descriptions and builds ComError
 * values from them. Every number in RuntimeErrorNumber has an entry in the table.
 */
#include "platform/com/RuntimeError.h"

#include <QHash>

namespace Com {

QString runtimeErrorText(qint32 number)
{
    // Built once, on the first call, then only read.
    static const QHash<qint32, QString> texts = {
        {ErrInvalidCall, QStringLiteral("Invalid procedure call or argument")},
        {ErrOverflow, QStringLiteral("Overflow")},
        {ErrOutOfMemory, QStringLiteral("Out of memory")},
        {ErrSubscript, QStringLiteral("Subscript out of range")},
        {ErrDivisionByZero, QStringLiteral("Division by zero")},
        {ErrTypeMismatch, QStringLiteral("Type mismatch")},
        {ErrSubNotDefined, QStringLiteral("Sub or Function not defined")},
        {ErrBadFileName, QStringLiteral("Bad file name or number")},
        {ErrFileNotFound, QStringLiteral("File not found")},
        {ErrFileAlreadyOpen, QStringLiteral("File already open")},
        {ErrIo, QStringLiteral("Device I/O error")},
        {ErrFileExists, QStringLiteral("File already exists")},
        {ErrDiskFull, QStringLiteral("Disk full")},
        {ErrPermissionDenied, QStringLiteral("Permission denied")},
        {ErrPathFileAccess, QStringLiteral("Path/File access error")},
        {ErrPathNotFound, QStringLiteral("Path not found")},
        {ErrObjectNotSet, QStringLiteral("Object variable or With block variable not set")},
        {ErrInvalidNull, QStringLiteral("Invalid use of Null")},
        {ErrObjectRequired, QStringLiteral("Object required")},
        {ErrCannotCreateObject, QStringLiteral("ActiveX component can't create object")},
        {ErrAutomation, QStringLiteral("Automation error")},
        {ErrNotSupported, QStringLiteral("Object doesn't support this property or method")},
        {ErrWrongArguments,
         QStringLiteral("Wrong number of arguments or invalid property assignment")},
        {ErrKeyExists,
         QStringLiteral("This key is already associated with an element of this collection")},
    };
    // Any number not in the table gives the general text, for example 1000, 0 or a negative
    // number.
    return texts.value(number, QStringLiteral("Application-defined or object-defined error"));
}

ComError runtimeError(qint32 number, const QString &source)
{
    // The description always comes from runtimeErrorText, so callers pass only the number and the
    // source.
    return ComError(number, runtimeErrorText(number), source);
}

} // namespace Com
