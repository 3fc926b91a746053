/*
 * Holds the connection dialog's steps that need no window. These shape a typed URL, build the log
 * text for an attempt and for a failure, and mask credentials in a message. They also read and
 * extend the known-server list of the settings file. The string helpers only transform their
 * arguments; knownServers and recordServer go through cSettings and cSettingsServers under
 * Com::trail, each with its own label.
 */
#include "designer/server/ConnectSteps.h"

#include "designer/server/cSettingsServers.h"
#include "platform/com/Trail.h"
#include "settings/cSettings.h"

namespace Halvane::ConnectSteps {

namespace {

const QString LineEnd = QStringLiteral("\r\n");
const QString Masked = QStringLiteral("****");

} // namespace

QString normaliseUrl(const QString &typed)
{
    QString url = typed.trimmed().toLower();
    url.replace(QLatin1Char('\\'), QLatin1Char('/'));
    while (url.endsWith(QLatin1Char('/')))
        url.chop(1);
    return url;
}

bool isCompleteUrl(const QString &url)
{
    return url.startsWith(QLatin1String("http://"));
}

QString attemptLines(const QString &log, const QString &progress)
{
    if (log.trimmed().isEmpty())
        return progress + LineEnd;
    // A line of 90 dashes sets this attempt apart from the text of earlier ones.
    return LineEnd + QString(90, QLatin1Char('-')) + LineEnd + progress + LineEnd;
}

QString failureLines(const QString &number, const QString &description, const QString &source)
{
    return QStringLiteral("Error: ") + number + LineEnd + QStringLiteral("Description: ") + description + LineEnd
        + QStringLiteral("Source: ") + source;
}

QString withoutCredentials(QString text, const QString &user, const QString &password)
{
    // The password first: a user name inside it must not leave part of it readable.
    for (const QString &secret : {password, user}) {
        // An empty name or password is skipped, so nothing is masked for it.
        if (!secret.isEmpty())
            text.replace(secret, Masked);
    }
    return text;
}

bool listsServer(const QStringList &listed, const QString &url)
{
    const QString wanted = url.trimmed().toLower();
    // Both sides are trimmed and lowered before comparing, so an entry that differs only in case
    // or surrounding blanks still matches.
    for (const QString &entry : listed) {
        if (entry.trimmed().toLower() == wanted)
            return true;
    }
    return false;
}

QStringList knownServers()
{
    return Com::trail(u" ConnectSteps.knownServers() ", [&] {
        QStringList urls;
        const Xml::Node element = Ilbrand::cSettings().GetServers();
        // A settings file without the servers element gives an empty list, not an error.
        if (!element)
            return urls;
        cSettingsServers servers;
        servers.SetServersXML(element);
        for (const std::shared_ptr<cSettingsServer> &server : servers.GetServersAsCollection())
            urls.append(server->GetServerId());
        return urls;
    });
}

void recordServer(const QString &url)
{
    Com::trail(u" ConnectSteps.recordServer() ", [&] {
        const Ilbrand::cSettings settings;
        const Xml::Node element = settings.GetServers();
        // Without the list there is nothing to append to, so the call stops before anything is
        // written.
        if (!element)
            throw Com::ComError(Com::ErrObjectNotSet,
                                QStringLiteral("The settings file has no list of known servers (Settings/Servers)."));
        cSettingsServers servers;
        servers.SetServersXML(element);
        auto server = std::make_shared<cSettingsServer>();
        server->Create();
        server->SetServerId(url);
        servers.AddServer(server);
        // The list, with the new entry at its end, is written back as a deep copy.
        settings.SetServers(servers.GetServersXML().cloneNode(true));
    });
}

} // namespace Halvane::ConnectSteps
