#pragma once

#include <QString>
#include <QStringList>
#include <memory>

namespace Gorstel {
class cSynchronize;
}
namespace Outside {
class ApplicationNotifier;
}

namespace Halvane {

// The connection settings of the options dialog. The proxy password is plain on the page and
// enciphered in the settings.
struct ConnectionPage {
    qint32 timeOut = 0;
    bool useSSL = false;
    bool useProxy = false;
    QString proxyServer;
    QString proxyPort;
    QString proxyUser;
    QString proxyPassword;
};

// What the options dialog holds when the user accepts it.
struct OptionsPages {
    QString pathLanguages;
    QString pathSkins;
    QString pathTemplates;
    QString skinSelected;
    QString skinApplied;
    QString languageSelected;
    QString languageApplied;
    QStringList recentFiles;
    QStringList servers;
    ConnectionPage connection;
};

// The settings behind the options dialog's pages, read and written without a window.
namespace OptionsSettings {

// A pending choice differs from the one in effect when the two differ once trimmed and
// upper-cased.
bool differs(const QString &selected, const QString &applied);

// The recent files, each trimmed.
QStringList recentFiles();
// The URLs of the known servers in document order, lower-cased.
QStringList servers();
// The stored connection settings, the proxy password still enciphered; a proxy value other than 1
// gives the proxy off and its texts empty.
ConnectionPage storedConnection();

// Writes every page in the dialog's order of acceptance: folders, skin, language, recent files,
// the dropped connection (when connected), servers, connection. Each step writes the settings
// file; an error ends the acceptance at that step with the earlier steps written.
void accept(const OptionsPages &pages, Outside::ApplicationNotifier *notifier,
            const std::shared_ptr<Gorstel::cSynchronize> &synchronize);

} // namespace OptionsSettings

} // namespace Halvane
