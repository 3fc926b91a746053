/*
 * Tests how cConnectionSettings reads and writes the children of a Connection element. Numbers
 * read as non-negative rounded values, and texts go into an element's first child or into a new
 * CDATA section. A missing element raises error 91 and is not created, and the element makes a
 * round trip through the settings file. Each test first binds an element with SetConnectionXML;
 * the getters and setters then work on that same element in place, as the later comparisons with
 * an earlier handle show.
 */
#include "ClientTestSupport.h"

#include "platform/outside/Encode.h"
#include "settings/cSettings.h"
#include "sync/client/Registration.h"
#include "sync/client/cConnectionSettings.h"
#include "tests/support/TempSystemFolder.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace Gorstel;
using ClientTests::errorOf;

namespace {

// Holds every child a connection has, with UseProxy and TimeOut left as %1 and %2 so one template
// serves each case. ProxyServer and ProxyPassword start with no text.
const QString AllChildren = QStringLiteral(
    "<Connection><ProxyServer/><ProxyPort>8080</ProxyPort><ProxyUser>pu</ProxyUser>"
    "<ProxyPassword/><UseProxy>%1</UseProxy><UseSSL>1</UseSSL><TimeOut>%2</TimeOut></Connection>");

// Returns the root of the parsed markup. A parse failure is reported as a failed expectation
// carrying the markup, not as an exception.
Xml::Node connectionOf(const QString &markup)
{
    Xml::Document document;
    EXPECT_TRUE(document.loadXML(markup)) << markup.toStdString();
    return document.documentElement();
}

// Answers an empty array when the file cannot be opened, so a missing file fails the later content
// checks instead of stopping the test.
QByteArray fileText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST(ConnectionSettings, NumbersReadAsNonNegativeRoundedValues)
{
    // Each text goes into UseProxy and is read back through GetProxyValue. Negatives, non-numbers
    // and an empty text give 0. Halves go to the even neighbour, so "2.5" gives 2 and "3.5" gives
    // 4. Surrounding spaces are ignored, and 2147483647, the largest qint32, still reads.
    const QList<std::pair<QString, qint32>> cases = {
        {QStringLiteral("1"), 1},   {QStringLiteral("0"), 0},   {QStringLiteral("-1"), 0},
        {QStringLiteral("abc"), 0}, {QString(), 0},             {QStringLiteral("2.5"), 2},
        {QStringLiteral("3.5"), 4}, {QStringLiteral(" 7 "), 7}, {QStringLiteral("2147483647"), 2147483647},
    };
    cConnectionSettings settings;
    for (const auto &[text, value] : cases) {
        // TimeOut stays "0" while UseProxy varies, and the same settings object is rebound on
        // every pass.
        settings.SetConnectionXML(connectionOf(AllChildren.arg(text, QStringLiteral("0"))));
        EXPECT_EQ(settings.GetProxyValue(), value) << text.toStdString();
    }
    // 2147483648 is one past the largest qint32. GetTimeOut therefore raises error 6 with its own
    // name at the end of the source instead of clamping the value.
    settings.SetConnectionXML(connectionOf(AllChildren.arg(QStringLiteral("0"), QStringLiteral("2147483648"))));
    const Com::ComError error = errorOf([&] { settings.GetTimeOut(); });
    EXPECT_EQ(error.number(), 6);
    EXPECT_TRUE(error.source().endsWith(QStringLiteral(" cConnectionSettings.GetTimeOut() ")));

    // The setter stores -30 as written, while the getter reads it back as 0, the same floor that
    // the proxy cases show.
    settings.SetTimeOut(-30);
    EXPECT_EQ(settings.GetConnectionXML().selectSingleNode(QStringLiteral("TimeOut")).xml(),
              QStringLiteral("<TimeOut>-30</TimeOut>"));
    EXPECT_EQ(settings.GetTimeOut(), 0);
}

TEST(ConnectionSettings, TextsGoIntoTheFirstChildOrOneNewCDataSection)
{
    Gorstel::registerAll();
    TestSupport::TempSystemFolder home; // the CDATA section comes from the settings object
    cConnectionSettings settings;
    settings.SetConnectionXML(connectionOf(AllChildren.arg(QStringLiteral("1"), QStringLiteral("60"))));
    const Xml::Node connection = settings.GetConnectionXML();

    // An empty text written and read back stays an empty string.
    settings.SetProxyServer(QString());
    EXPECT_EQ(settings.GetProxyServer(), QString());
    // ProxyServer had no child, so a CDATA section is added and the ampersand stays unescaped
    // inside it. ProxyUser already had a text child, which is overwritten and keeps its plain
    // form.
    settings.SetProxyServer(QStringLiteral("proxy & co"));
    EXPECT_EQ(connection.selectSingleNode(QStringLiteral("ProxyServer")).xml(),
              QStringLiteral("<ProxyServer><![CDATA[proxy & co]]></ProxyServer>"));
    settings.SetProxyUser(QStringLiteral("other"));
    EXPECT_EQ(connection.selectSingleNode(QStringLiteral("ProxyUser")).xml(), QStringLiteral("<ProxyUser>other</ProxyUser>"));
    settings.SetSSLValue(0);
    // The handle taken before the setters still equals GetConnectionXML, so the setters edit the
    // bound element rather than a copy.
    EXPECT_EQ(settings.GetConnectionXML(), connection);
    EXPECT_EQ(connection.selectSingleNode(QStringLiteral("UseSSL")).text(), QStringLiteral("0"));
}

TEST(ConnectionSettings, AMissingElementFailsAndIsNeverCreated)
{
    cConnectionSettings settings;
    EXPECT_EQ(errorOf([&] { settings.GetProxyServer(); }).number(), 91); // nothing wrapped yet
    settings.SetConnectionXML(connectionOf(QStringLiteral("<Connection><ProxyServer/></Connection>")));
    // The bound element has no UseSSL, so both reading and writing fail with error 91, each
    // labelled with the member that failed.
    const Com::ComError get = errorOf([&] { settings.GetSSLValue(); });
    const Com::ComError set = errorOf([&] { settings.SetSSLValue(1); });
    EXPECT_EQ(get.number(), 91);
    EXPECT_TRUE(get.source().endsWith(QStringLiteral(" cConnectionSettings.GetSSLValue() ")));
    EXPECT_EQ(set.number(), 91);
    EXPECT_TRUE(set.source().endsWith(QStringLiteral(" cConnectionSettings.SetSSLValue() ")));
    EXPECT_TRUE(errorOf([&] { settings.SetProxyPassword(QStringLiteral("x")); })
                    .source()
                    .endsWith(QStringLiteral(" cConnectionSettings.SetProxyPassword() ")));
    // The failed setters added no UseSSL or ProxyPassword element, so the markup is unchanged.
    EXPECT_EQ(settings.GetConnectionXML().xml(), QStringLiteral("<Connection><ProxyServer/></Connection>"));
}

TEST(ConnectionSettings, ReadAndWrittenThroughTheSettingsFile)
{
    TestSupport::TempSystemFolder home;
    // A new settings file in the temporary folder supplies the defaults: no proxy, no SSL, a 60
    // second time-out, an empty server and a password that decrypts to an empty text.
    const Ilbrand::cSettings file;

    cConnectionSettings settings;
    settings.SetConnectionXML(file.GetConnection());
    EXPECT_EQ(settings.GetProxyValue(), 0);
    EXPECT_EQ(settings.GetSSLValue(), 0);
    EXPECT_EQ(settings.GetTimeOut(), 60);
    EXPECT_EQ(settings.GetProxyServer(), QString());
    EXPECT_EQ(MORVEXDataEncode::Encode().Decrypt(settings.GetProxyPassword()), QString());

    // What the options dialog does: the password goes in enciphered.
    const QString enciphered = MORVEXDataEncode::Encode().Encrypt(QStringLiteral("pässword"));
    settings.SetProxyValue(1);
    settings.SetProxyServer(QStringLiteral("proxy.example"));
    settings.SetProxyPort(QStringLiteral("3128"));
    settings.SetProxyUser(QStringLiteral("pu"));
    settings.SetProxyPassword(enciphered);
    settings.SetSSLValue(1);
    settings.SetTimeOut(90);
    // Writes the edited element back to Ilbrand.xml in the temporary folder.
    file.SetConnection(settings.GetConnectionXML());

    const QByteArray written = fileText(home.filePath(QStringLiteral("Ilbrand.xml")));
    // The file must hold the enciphered text and never the clear password.
    EXPECT_FALSE(written.contains("pässword"));
    EXPECT_TRUE(written.contains(enciphered.toUtf8()));

    // A second cSettings re-reads the file. Every field, the password included, comes back as
    // written, and only Decrypt gives the clear text.
    cConnectionSettings reread;
    reread.SetConnectionXML(Ilbrand::cSettings().GetConnection());
    EXPECT_EQ(reread.GetProxyValue(), 1);
    EXPECT_EQ(reread.GetSSLValue(), 1);
    EXPECT_EQ(reread.GetTimeOut(), 90);
    EXPECT_EQ(reread.GetProxyServer(), QStringLiteral("proxy.example"));
    EXPECT_EQ(reread.GetProxyPort(), QStringLiteral("3128"));
    EXPECT_EQ(reread.GetProxyUser(), QStringLiteral("pu"));
    EXPECT_EQ(reread.GetProxyPassword(), enciphered);
    EXPECT_EQ(MORVEXDataEncode::Encode().Decrypt(reread.GetProxyPassword()), QStringLiteral("pässword"));
}
