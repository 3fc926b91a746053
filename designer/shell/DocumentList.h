#pragma once

#include <QList>
#include <QString>
#include <memory>

namespace Halvane {

class cDocument;

// The open documents, in the order they were added, each under its document key.
class DocumentList {
public:
    qint32 Count() const { return static_cast<qint32>(m_documents.size()); }
    // The document at a position from 1; 9 when there is none.
    std::shared_ptr<cDocument> Item(qint32 position) const;
    // The document of a key; nothing when no document has it.
    std::shared_ptr<cDocument> Find(const QString &key) const;

    // 457 when the key is taken.
    void Add(const std::shared_ptr<cDocument> &document, const QString &key);
    // 5 when no document has the key.
    void Remove(const QString &key);

    // Every document, in order (a copy: closing one while going through them is safe).
    QList<std::shared_ptr<cDocument>> All() const;

private:
    struct Entry {
        QString key;
        std::shared_ptr<cDocument> document;
    };
    qsizetype indexOf(const QString &key) const;

    QList<Entry> m_documents;
};

} // namespace Halvane
