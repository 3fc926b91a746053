/*
 * Builds the ComError values raised for ADO failures: one keyed by ADO code with its usual text,
 * and one fixed error for a malformed connection string.
 */
#include "platform/ado/AdoError.h"

#include <QHash>

namespace ADODB {

Com::ComError adoError(AdoErrorCode code, const QString &source)
{
    // The table is built once on first use. A code missing from it yields an empty description,
    // while the number is still derived. Example: 3001 gives 0x800A0000 - 2^32 + 3001 =
    // -2146825287.
    static const QHash<qint32, QString> texts = {
        {adErrInvalidArgument,
         QStringLiteral("Arguments are of the wrong type, are out of acceptable range, or are in "
                        "conflict with one another.")},
        {adErrNoCurrentRecord,
         QStringLiteral("Either BOF or EOF is True, or the current record has been deleted. "
                        "Requested operation requires a current record.")},
        {adErrIllegalOperation, QStringLiteral("Operation is not allowed in this context.")},
        {adErrItemNotFound,
         QStringLiteral("Item cannot be found in the collection corresponding to the requested "
                        "name or ordinal.")},
        {adErrObjectClosed, QStringLiteral("Operation is not allowed when the object is closed.")},
        {adErrObjectOpen, QStringLiteral("Operation is not allowed when the object is open.")},
        {adErrProviderNotFound,
         QStringLiteral("Provider cannot be found. It may not be properly installed.")},
        {adErrInvalidConnection,
         QStringLiteral("The connection cannot be used to perform this operation. It is either "
                        "closed or invalid in this context.")},
    };
    return Com::ComError(adoNumber(code), texts.value(code), source);
}

Com::ComError badConnectionString(const QString &source)
{
    // Uses the data-source number rather than an ADO one, and the fixed text carries no part of
    // the string.
    return Com::ComError(ErrBadConnectionString,
                         QStringLiteral("Format of the initialization string does not conform to "
                                        "the OLE DB specification."),
                         source);
}

} // namespace ADODB
