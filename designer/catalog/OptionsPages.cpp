/*
 * Reads and writes the settings behind the options dialog's pages. Each reader builds a fresh
 * cSettings and wraps a copy of one settings node in cSettingsServers or cConnectionSettings to
 * read its fields. accept walks the pages in a fixed order, builds each helper from the stored
 * node, changes it and writes a copy back through cSettings. The notifier, when there is one,
 * hears of the skin and language choices and of a dropped connection.
 */
#include "designer/catalog/OptionsPages.h"

#include "designer/server/cSettingsServers.h"
#include "platform/com/Convert.h"
#include "platform/outside/ApplicationNotifier.h"
#include "platform/outside/Encode.h"
#include "settings/cSettings.h"
#include "sync/client/cConnectionSettings.h"
#include "sync/client/cSynchronize.h"

namespace Halvane::OptionsSettings {

bool differs(const QString &selected, const QString &applied)
{
    // Example: " Dark " against "DARK" is no change, so ChangeSkin gets false and the current skin
    // is not rewritten.
    return Com::vbUCase(Com::vbTrim(selected)) != Com::vbUCase(Com::vbTrim(applied));
}

QStringList recentFiles()
{
    QStringList files;
    for (const QString &file : Ilbrand::cSettings().GetRecentUsed())
        files.append(Com::vbTrim(file));
    return files;
}

QStringList servers()
{
    cSettingsServers list;
    // The helper works on a copy of the stored node, so reading the servers never alters the
    // settings.
    list.SetServersXML(Ilbrand::cSettings().GetServers().cloneNode(true));
    QStringList urls;
    for (const std::shared_ptr<cSettingsServer> &server : list.GetServersAsCollection())
        urls.append(Com::vbLCase(server->GetServerId()));
    return urls;
}

ConnectionPage storedConnection()
{
    Gorstel::cConnectionSettings stored;
    stored.SetConnectionXML(Ilbrand::cSettings().GetConnection().cloneNode(true));
    ConnectionPage page;
    page.timeOut = stored.GetTimeOut();
    page.useSSL = stored.GetSSLValue() == 1;
    page.useProxy = stored.GetProxyValue() == 1;
    // The proxy texts are read only when the proxy is on; otherwise they stay empty whatever the
    // settings hold.
    if (page.useProxy) {
        page.proxyServer = stored.GetProxyServer();
        page.proxyPort = stored.GetProxyPort();
        page.proxyUser = stored.GetProxyUser();
        page.proxyPassword = stored.GetProxyPassword();
    }
    return page;
}

void accept(const OptionsPages &pages, Outside::ApplicationNotifier *notifier,
            const std::shared_ptr<Gorstel::cSynchronize> &synchronize)
{
    const Ilbrand::cSettings settings;
    settings.SetPathLanguages(pages.pathLanguages);
    settings.SetPathSkins(pages.pathSkins);
    settings.SetPathTemplates(pages.pathTemplates);

    // The application learns of a change before the setting is written.
    const bool skinChanged = differs(pages.skinSelected, pages.skinApplied);
    // A null notifier skips both signals, but the folder, skin and language settings are still
    // written.
    if (notifier)
        Q_EMIT notifier->ChangeSkin(skinChanged);
    if (skinChanged)
        settings.SetCurrentSkin(pages.skinSelected);
    const bool languageChanged = differs(pages.languageSelected, pages.languageApplied);
    if (notifier)
        Q_EMIT notifier->ChangeLanguage(languageChanged);
    if (languageChanged)
        settings.SetCurrentLanguage(pages.languageSelected);

    settings.SetRecentUsed(pages.recentFiles);

    // The connection settings may change below: a live connection is dropped whatever changed.
    if (synchronize && synchronize->IsConnected() && notifier)
        Q_EMIT notifier->DisconnectByError();

    cSettingsServers servers;
    servers.SetServersXML(settings.GetServers().cloneNode(true));
    // The list is rebuilt rather than merged: every stored server goes, and each page entry
    // returns trimmed and lower-cased, so " SrvA " is stored as "srva".
    servers.DeleteAllServers();
    for (const QString &url : pages.servers) {
        auto server = std::make_shared<cSettingsServer>();
        server->Create();
        server->SetServerId(Com::vbLCase(Com::vbTrim(url)));
        servers.AddServer(server);
    }
    settings.SetServers(servers.GetServersXML().cloneNode(true));

    Gorstel::cConnectionSettings connection;
    connection.SetConnectionXML(settings.GetConnection().cloneNode(true));
    const ConnectionPage &page = pages.connection;
    connection.SetTimeOut(page.timeOut);
    connection.SetSSLValue(page.useSSL ? 1 : 0);
    MORVEXDataEncode::Encode cipher;
    // The proxy password is enciphered before it is stored, while the other proxy texts are only
    // trimmed.
    if (page.useProxy) {
        connection.SetProxyValue(1);
        connection.SetProxyServer(Com::vbTrim(page.proxyServer));
        connection.SetProxyPort(Com::vbTrim(page.proxyPort));
        connection.SetProxyUser(Com::vbTrim(page.proxyUser));
        connection.SetProxyPassword(cipher.Encrypt(Com::vbTrim(page.proxyPassword)));
    } else {
        // With the proxy off, its server, port and user are blanked and the password becomes the
        // cipher of an empty text, so no earlier proxy values remain.
        connection.SetProxyValue(0);
        connection.SetProxyServer(QString());
        connection.SetProxyPort(QString());
        connection.SetProxyUser(QString());
        connection.SetProxyPassword(cipher.Encrypt(QString()));
    }
    settings.SetConnection(connection.GetConnectionXML().cloneNode(true));
}

} // namespace Halvane::OptionsSettings
