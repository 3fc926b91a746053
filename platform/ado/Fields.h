#pragma once

#include "platform/ado/Field.h"

#include <QList>
#include <QStringList>

namespace ADODB {

// The columns of a recordset, in the order of the result. Its items belong to the recordset and
// stay valid until it opens again.
class Fields {
public:
    qint32 Count() const { return static_cast<qint32>(m_items.size()); }
    // 3265 when there is no such column; names compare without regard to case.
    const Field &Item(qint32 index) const;
    const Field &Item(const QString &name) const;

private:
    friend class Recordset;
    void reset(const Recordset *recordset, const QStringList &names);

    QList<Field> m_items;
};

} // namespace ADODB
