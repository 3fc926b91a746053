/*
 * Keeps the open documents in the order they were added, each under a key that Add refuses to
 * repeat, with one-based positions for Item and linear lookups by key.
 */
#include "designer/shell/DocumentList.h"

#include "designer/shell/ErrorReport.h"
#include "platform/com/RuntimeError.h"

namespace Halvane {

qsizetype DocumentList::indexOf(const QString &key) const
{
    // Linear scan; the first match is the only one, since Add refuses a key that is already
    // present.
    for (qsizetype i = 0; i < m_documents.size(); ++i) {
        if (m_documents[i].key == key)
            return i;
    }
    return -1;
}

std::shared_ptr<cDocument> DocumentList::Item(qint32 position) const
{
    // Positions are one-based: Item(1) is the first entry, and 0 or one past the count raises
    // ErrSubscript.
    if (position < 1 || position > m_documents.size())
        throw Com::runtimeError(Com::ErrSubscript, DesignerSource);
    return m_documents[position - 1].document;
}

std::shared_ptr<cDocument> DocumentList::Find(const QString &key) const
{
    const qsizetype index = indexOf(key);
    // An unknown key gives null here, whereas Remove raises ErrInvalidCall.
    return index < 0 ? nullptr : m_documents[index].document;
}

QList<std::shared_ptr<cDocument>> DocumentList::All() const
{
    QList<std::shared_ptr<cDocument>> documents;
    for (const Entry &entry : m_documents)
        documents.append(entry.document);
    return documents;
}

void DocumentList::Add(const std::shared_ptr<cDocument> &document, const QString &key)
{
    if (indexOf(key) >= 0)
        throw Com::runtimeError(Com::ErrKeyExists, DesignerSource);
    m_documents.append({key, document});
}

void DocumentList::Remove(const QString &key)
{
    const qsizetype index = indexOf(key);
    if (index < 0)
        throw Com::runtimeError(Com::ErrInvalidCall, DesignerSource);
    m_documents.removeAt(index);
}

} // namespace Halvane
