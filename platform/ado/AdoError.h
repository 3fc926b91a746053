#pragma once

#include "platform/com/ComError.h"

#include <QString>

namespace ADODB {

// ADO's own errors: 0x800A0000 plus the ADO code, as automation reports them.
enum AdoErrorCode : qint32 {
    adErrInvalidArgument = 3001,
    adErrNoCurrentRecord = 3021,
    adErrIllegalOperation = 3219,
    adErrItemNotFound = 3265,
    adErrObjectClosed = 3704,
    adErrObjectOpen = 3705,
    adErrProviderNotFound = 3706,
    adErrInvalidConnection = 3709,
};

// Errors that come from the data source itself.
inline constexpr qint32 ErrProviderFailed = -2147467259;    // 0x80004005: open failed
inline constexpr qint32 ErrCommandFailed = -2147217900;     // 0x80040E14: the statement failed
inline constexpr qint32 ErrBadConnectionString = -2147217805; // 0x80040E73

// The automation number of an ADO code (3704 gives -2146824584).
constexpr qint32 adoNumber(AdoErrorCode code)
{
    return static_cast<qint32>(0x800A0000u - 0x100000000ll) + code;
}

// An ADO error with its usual description, raised by `source` ("ADODB.Recordset").
Com::ComError adoError(AdoErrorCode code, const QString &source);

// The connection-string format error; it never quotes the string, which may hold a password.
Com::ComError badConnectionString(const QString &source);

} // namespace ADODB
