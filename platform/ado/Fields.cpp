/*
 * Looks up a recordset's columns by position or by name without regard to case, and raises
 * item-not-found for anything else. reset rebuilds the list each time the recordset opens.
 */
#include "platform/ado/Fields.h"

#include "platform/ado/AdoError.h"
#include "platform/com/Trail.h"

namespace ADODB {

const Field &Fields::Item(qint32 index) const
{
    if (index < 0 || index >= m_items.size())
        throw adoError(adErrItemNotFound, QStringLiteral("ADODB.Fields"));
    return m_items[index];
}

const Field &Fields::Item(const QString &name) const
{
    // A linear search that returns the first match, so of two names differing only in case the
    // earlier column wins.
    for (const Field &field : m_items) {
        if (field.Name().compare(name, Qt::CaseInsensitive) == 0)
            return field;
    }
    throw adoError(adErrItemNotFound, QStringLiteral("ADODB.Fields"));
}

void Fields::reset(const Recordset *recordset, const QStringList &names)
{
    m_items.clear();
    m_items.reserve(names.size());
    for (qint32 i = 0; i < names.size(); ++i)
        m_items.append(Field(recordset, i, names[i]));
}

} // namespace ADODB
