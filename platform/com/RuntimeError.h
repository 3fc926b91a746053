#pragma once

#include "platform/com/ComError.h"

namespace Com {

// Numbers of the run-time's standard errors used across the suite.
enum RuntimeErrorNumber : qint32 {
    ErrInvalidCall = 5,
    ErrOverflow = 6,
    ErrOutOfMemory = 7,
    ErrSubscript = 9,
    ErrDivisionByZero = 11,
    ErrTypeMismatch = 13,
    ErrSubNotDefined = 35,
    ErrBadFileName = 52,
    ErrFileNotFound = 53,
    ErrFileAlreadyOpen = 55,
    ErrIo = 57,
    ErrFileExists = 58,
    ErrDiskFull = 61,
    ErrPermissionDenied = 70,
    ErrPathFileAccess = 75,
    ErrPathNotFound = 76,
    ErrObjectNotSet = 91,
    ErrInvalidNull = 94,
    ErrObjectRequired = 424,
    ErrCannotCreateObject = 429,
    ErrAutomation = 440,
    ErrNotSupported = 438,
    ErrWrongArguments = 450,
    ErrKeyExists = 457,
};

// The run-time's own description of a standard error ("Type mismatch" for 13);
// "Application-defined or object-defined error" for a number it does not know.
QString runtimeErrorText(qint32 number);

// A standard run-time error with its usual description, raised by `source` (a library name).
ComError runtimeError(qint32 number, const QString &source);

} // namespace Com
