/*
 * Builds the designer's documents from a type name. Only "Job" and "Catalog" are accepted, and any
 * other text gives null. A maker stored through setMaker in the shared static table is used first
 * for its type; without one, a new cDocJob or cDocCatalog is made.
 */
#include "designer/shell/cObjectFactory.h"

#include "designer/shell/cDocCatalog.h"
#include "designer/shell/cDocJob.h"
#include "designer/shell/cDocument.h"
#include "platform/com/Trail.h"

#include <QHash>

namespace Halvane {

namespace {

QHash<QString, cObjectFactory::Maker> &makers()
{
    static QHash<QString, cObjectFactory::Maker> table;
    return table;
}

bool isDocumentType(const QString &type)
{
    return type == QLatin1String("Job") || type == QLatin1String("Catalog");
}

} // namespace

std::shared_ptr<cDocument> cObjectFactory::GetDocument(const QString &pDocumentType)
{
    return Com::trail(u" cObjectFactory.GetDocument() ", [&]() -> std::shared_ptr<cDocument> {
        if (!isDocumentType(pDocumentType))
            return nullptr;
        const auto maker = makers().constFind(pDocumentType);
        if (maker != makers().constEnd())
            return (*maker)();
        if (pDocumentType == QLatin1String("Job"))
            return std::make_shared<cDocJob>();
        return std::make_shared<cDocCatalog>();
    });
}

void cObjectFactory::setMaker(const QString &pDocumentType, Maker maker)
{
    // Comparison is exact, so a maker given for "job" or any other text is dropped and never used.
    if (isDocumentType(pDocumentType))
        makers().insert(pDocumentType, std::move(maker));
}

namespace General {

QString MakeDocKey(qint32 number)
{
    // For 42 the key is "K|42"; a negative number keeps its sign, as in "K|-7".
    return QStringLiteral("K|") + QString::number(number);
}

} // namespace General

} // namespace Halvane
