#pragma once

#include <QString>
#include <functional>
#include <memory>

namespace Halvane {

class cDocument;

// Makes the designer's documents by their type: "Job" and "Catalog", exactly.
class cObjectFactory {
public:
    using Maker = std::function<std::shared_ptr<cDocument>()>;

    // A new, not yet loaded document of the type; nothing for any other text.
    static std::shared_ptr<cDocument> GetDocument(const QString &pDocumentType);

    // Puts another maker in place of the document class of a type ("Job" or "Catalog"): tests
    // drive the application with documents of their own.
    static void setMaker(const QString &pDocumentType, Maker maker);
};

namespace General {

// "K|" followed by the number in decimal.
QString MakeDocKey(qint32 number);

} // namespace General

} // namespace Halvane
