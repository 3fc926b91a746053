/*
 * Holds an automation error's fields and keeps its what() text in step. The constructor and each
 * setter of description or source call refreshWhat after changing them.
 */
#include "platform/com/ComError.h"

namespace Com {

ComError::ComError(qint32 number, QString description, QString source, QString helpFile,
                   qint32 helpContext)
    : m_number(number), m_description(std::move(description)), m_source(std::move(source)),
      m_helpFile(std::move(helpFile)), m_helpContext(helpContext)
{
    refreshWhat();
}

void ComError::setDescription(const QString &description)
{
    m_description = description;
    refreshWhat();
}

void ComError::setSource(const QString &source)
{
    m_source = source;
    refreshWhat();
}

void ComError::appendSource(QStringView label)
{
    m_source += label;
    refreshWhat();
}

void ComError::refreshWhat()
{
    // Number 13, description "Type mismatch" and source "Conn" give "13: Type mismatch [Conn]",
    // stored as UTF-8.
    m_what = QStringLiteral("%1: %2 [%3]").arg(m_number).arg(m_description, m_source).toStdString();
}

} // namespace Com
