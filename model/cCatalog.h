#pragma once

#include "model/cCatalogServers.h"
#include "model/cJobsCatalog.h"
#include "model/cProfiles.h"
#include "platform/fs/AtomicWrite.h"
#include "platform/xml/Dom.h"

#include <QString>
#include <memory>
#include <optional>

namespace Castowe {

// A catalog document (Castowe.cCatalog): wraps the root element of a catalog, live. Its
// profiles, job references and server records are reached through oProfiles, oJobsCatalog and
// oCatalogServers, made anew by Create and SetCatalogXml only.
class cCatalog {
public:
    std::shared_ptr<cProfiles> oProfiles() const;
    void setOProfiles(const std::shared_ptr<cProfiles> &profiles);
    std::shared_ptr<cJobsCatalog> oJobsCatalog() const;
    void setOJobsCatalog(const std::shared_ptr<cJobsCatalog> &jobs);
    std::shared_ptr<cCatalogServers> oCatalogServers() const;
    void setOCatalogServers(const std::shared_ptr<cCatalogServers> &servers);

    Xml::Node GetProperties() const;
    // SetProperties and SetDocumentation put a copy of the given element last among the root's
    // children, in place of the old one.
    void SetProperties(const Xml::Node &pNode);
    void SetDocumentation(const Xml::Node &pNode);
    // Only over the file as the writer expects it (Rules::save): what the write gave, with the
    // file as written.
    Fs::WriteResult Save(const QString &pFileName, const Fs::Expected &pExpected) const;
    // A new catalog from the template "Catalog".
    void Create();
    // The documentation; an empty one (Documentation holding an empty Languages) is added as
    // the root's last child when the catalog has none.
    Xml::Node GetDocumentation();
    QString GetComments() const;
    QString GetCategory() const;
    QString GetDefaultDescription() const;
    Xml::Node GetDescription() const;
    // "" when no language has that exact id.
    QString GetDescriptionInLanguage(const QString &pLang) const;
    void SetAuthor(const QString &pAuthor);
    void SetCategory(const QString &pCategory);
    void SetCatalogXml(const Xml::Node &pCatalogXml);
    Xml::Node GetCatalogXml() const;
    void SetComments(const QString &pComments);
    void SetType(const QString &pType);
    void SetFileName(const QString &pFileName);
    // Replaces the description by a copy of the given one, as the last child of Properties.
    void SetDescription(const Xml::Node &pNodoDescription);
    // 91, with nothing created, when no language has that id.
    void SetDescriptionInLanguage(const QString &pLang, const QString &pDescription);
    // Marks that language "1" and leaves the other marks alone.
    void SetLanguageAsDefault(const QString &pLang);
    QString GetAuthor() const;
    QString GetType() const;
    // Traps nothing: its errors reach the caller with their source unchanged.
    QString GetFileName() const;

private:
    void MakeCollections();

    Xml::Node m_element;
    std::shared_ptr<cProfiles> m_oProfiles;
    std::shared_ptr<cJobsCatalog> m_oJobsCatalog;
    std::shared_ptr<cCatalogServers> m_oCatalogServers;
};

} // namespace Castowe
