#pragma once

#include <QString>
#include <QVariant>

namespace ADODB {

class Recordset;

// The Null of a field whose value is NULL: a QVariant holding std::nullptr_t (isNull() is
// true); an invalid QVariant stands for Empty.
QVariant nullValue();
bool isNullValue(const QVariant &value);
// An integer as a Long when it fits, else as a Double.
QVariant longOrDouble(qint64 number);
// A Qt driver's value as the value a field gives (below).
QVariant fieldValue(const QVariant &driverValue);

// One column of a recordset; its Value follows the current record.
//
// Values: NULL gives Null; integers give a Long (qint32), or a Double when they do not fit;
// floating point gives a Double; text a String; dates and times a Date (QDateTime); booleans a
// Boolean; a blob its bytes (QByteArray).
class Field {
public:
    const QString &Name() const { return m_name; }
    // 3021 when there is no current record (BOF or EOF), 3704 when the recordset is closed.
    QVariant Value() const;

private:
    friend class Fields;
    Field(const Recordset *recordset, qint32 index, QString name)
        : m_recordset(recordset), m_index(index), m_name(std::move(name))
    {
    }

    const Recordset *m_recordset;
    qint32 m_index;
    QString m_name;
};

} // namespace ADODB
