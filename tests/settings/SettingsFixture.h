/*
 * Shared base for the settings tests: each test gets its own TempSystemFolder named home, plus
 * helpers to write and read the settings file inside it. fixtureSettings is the document most
 * tests start from through useFixture. Tests that need a variant edit its text and pass it to
 * writeSettings, which swaps @HOME@ for the folder path before writing. errorOf is brought in to
 * catch the Com::ComError a call raises.
 */
#pragma once

#include "platform/com/ComError.h"
#include "tests/support/ComErrorTesting.h"
#include "tests/support/TempSystemFolder.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <gtest/gtest.h>

namespace SettingsTests {

// A settings file with a distinct value in every one-value element and a little content in
// every list. "@HOME@" stands for the system folder.
inline const char *const fixtureSettings = R"(<Settings>
<Connection><ProxyServer><![CDATA[proxy.example]]></ProxyServer><ProxyPort><![CDATA[8080]]></ProxyPort><ProxyUser><![CDATA[u]]></ProxyUser><ProxyPassword><![CDATA[]]></ProxyPassword><UseProxy><![CDATA[1]]></UseProxy><UseSSL><![CDATA[0]]></UseSSL><TimeOut><![CDATA[60]]></TimeOut></Connection>
<RecentUsed><File><![CDATA[/docs/one.mjf]]></File></RecentUsed>
<DataExchange><Path><![CDATA[@HOME@/DataExchange]]></Path></DataExchange>
<Functions><AppId><![CDATA[ 12 ]]></AppId><ExeName><![CDATA[halvane]]></ExeName><Path><![CDATA[@HOME@/Functions]]></Path></Functions>
<Default><Language><![CDATA[ENG]]></Language><JobDefinitionTemplateName><![CDATA[JobDefinition]]></JobDefinitionTemplateName><Skin><![CDATA[Morvex]]></Skin></Default>
<Documentation><DefaultLanguage><![CDATA[ ESP ]]></DefaultLanguage></Documentation>
<Paths><Templates><![CDATA[@HOME@/Templates]]></Templates><Languages><![CDATA[@HOME@/Languages]]></Languages><Skins><![CDATA[@HOME@/Skins]]></Skins><Application><![CDATA[@HOME@]]></Application><LastOpened/><LastSaved>/saved<Mark/></LastSaved></Paths>
<Dispatchers><Path><![CDATA[@HOME@/Dispatchers.xml]]></Path></Dispatchers>
<Jobs><Path><![CDATA[@HOME@/Jobs/Jobs.xml]]></Path></Jobs>
<Catalogs><Catalog><Type><![CDATA[CATALOG]]></Type><InterfaceType><![CDATA[GENERAL]]></InterfaceType><Description><![CDATA[General]]></Description><Icon/></Catalog></Catalogs>
<Servers><Server><Url><![CDATA[http://127.0.0.1/a]]></Url><FunctionFile><![CDATA[f.xml]]></FunctionFile></Server></Servers>
<Languages><Language><LanguageId><![CDATA[ENG]]></LanguageId><Default><![CDATA[1]]></Default></Language></Languages>
</Settings>)";

// Every test runs in its own system folder laid from the installed data.
class SettingsTest : public ::testing::Test {
protected:
    // The same path the code under test uses, as TheFileIsTheUsersOwn checks.
    QString settingsPath() const { return home.filePath(QStringLiteral("Ilbrand.xml")); }
    QString homePath(const QString &relative) const { return home.filePath(relative); }

    // Replaces the settings file; "@HOME@" becomes the system folder.
    void writeSettings(QString text) const
    {
        // The substitution happens on every write, so texts edited from fixtureSettings may keep
        // @HOME@ until here.
        text.replace(QStringLiteral("@HOME@"), home.path());
        writeFile(settingsPath(), text.toUtf8());
    }
    void useFixture() const { writeSettings(QString::fromUtf8(fixtureSettings)); }

    // A file that cannot be opened reads as an empty array, so a missing file and an empty one
    // compare equal.
    static QByteArray readFile(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Truncate makes a shorter text fully replace a longer one; ASSERT_TRUE here ends only this
    // helper, not the calling test.
    static void writeFile(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
        file.write(bytes);
    }

    // gtest builds a new fixture object for every test, so each test gets its own folder.
    TestSupport::TempSystemFolder home;
};

using TestSupport::errorOf;

} // namespace SettingsTests

