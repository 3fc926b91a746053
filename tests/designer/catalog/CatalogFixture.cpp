/*
 * Builds and reads catalog files for the designer tests. writeCatalog fills the Catalog template
 * from the settings with a type and empty profiles, then saves it as Fixture.mcf. openCatalog
 * loads such a file into a cCatalog, and profileIds lists the ids in collection order. A template
 * or file that fails to load aborts the run.
 */
#include "CatalogFixture.h"

#include "model/cCatalog.h"
#include "settings/cSettings.h"

#include <QDir>

namespace CatalogFixture {

QString writeCatalog(const QString &folder, const QString &type, const QStringList &profileIds)
{
    Xml::Document document;
    if (!document.loadXML(Ilbrand::cSettings().GetPattern(QStringLiteral("Catalog")).xml()))
        qFatal("the Catalog template does not load");
    const Xml::Node root = document.documentElement();
    // Sets the text of the Type element's first child, so the template must supply that child.
    root.selectSingleNode(QStringLiteral("Type")).firstChild().setText(type);
    Xml::Node profiles = root.selectSingleNode(QStringLiteral("Profiles"));
    for (const QString &id : profileIds) {
        Xml::Document profile;
        if (!profile.loadXML(QStringLiteral("<Profile><PrfId/><Documentation><Languages/></Documentation>"
                                            "<MenuItems/></Profile>")))
            qFatal("the profile fixture does not load");
        // PrfId is the profile's first child. The id goes in a CDATA section, so spaces and markup
        // are kept as written.
        Xml::Node prfId = profile.documentElement().firstChild();
        prfId.appendChild(profile.createCDATASection(id));
        profiles.appendChild(profile.documentElement());
    }
    // The name is fixed, so each folder holds a single fixture catalog.
    const QString path = QDir(folder).filePath(QStringLiteral("Fixture.mcf"));
    document.save(path);
    return path;
}

std::shared_ptr<Castowe::cCatalog> openCatalog(const QString &path)
{
    Xml::Document document;
    if (!document.load(path))
        qFatal("the catalog fixture does not load");
    auto catalog = std::make_shared<Castowe::cCatalog>();
    catalog->SetCatalogXml(document.documentElement());
    return catalog;
}

QStringList profileIds(const Castowe::cCatalog &catalog)
{
    QStringList ids;
    for (const auto &profile : catalog.oProfiles()->GetProfilesAsCollection())
        ids.append(profile->GetProfileId());
    return ids;
}

} // namespace CatalogFixture
