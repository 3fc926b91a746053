/*
 * Tests cSettings' template calls against a fixture home. These are GetValidPath's separator
 * rewriting, GetPattern handing out a parentless copy of a template's root on each call,
 * GetPatternXML giving the root or the whole file as text, and GetNewNode making free nodes. They
 * also check the number, description and source trail of each error these raise. Each test starts
 * with Templates/Catalog.xml written under the home, with a comment before its root, so the root
 * alone can be told from the whole document.
 */
#include "platform/xml/SharedLoad.h"
#include "settings/cSettings.h"
#include "tests/settings/SettingsFixture.h"

#include <QDir>

#include <utime.h>

using namespace SettingsTests;
using Ilbrand::cSettings;

class Templates : public SettingsTest {
protected:
    void SetUp() override
    {
        useFixture();
        // The leading comment sits outside the root, so only the whole-document form of
        // GetPatternXML shows it.
        writeFile(homePath(QStringLiteral("Templates/Catalog.xml")),
                  "<!-- catalog template -->\n<Catalog><Type><![CDATA[CATALOG]]></Type><FileName/></Catalog>");
    }
};

TEST_F(Templates, ValidPathNormalisesSeparators)
{
    // A path that starts with a drive letter or with two backslashes gets backslashes throughout
    // ("C:\x/y" gives "C:\x\y"). Any other gets forward slashes ("/x\y" gives "/x/y"). Surrounding
    // blanks are kept, and an empty path stays empty.
    const struct {
        const char *in;
        const char *out;
    } cases[] = {
        {"", ""},
        {"\\", "/"},
        {"x", "x"},
        {"C:/Templates/Job.xml", "C:\\Templates\\Job.xml"},
        {"C:\\x/y", "C:\\x\\y"},
        {"\\\\server/share\\a", "\\\\server\\share\\a"},
        {"/x\\y", "/x/y"},
        {"Templates\\Job.xml", "Templates/Job.xml"},
        {" a\\b ", " a/b "},
    };
    for (const auto &c : cases)
        EXPECT_EQ(cSettings().GetValidPath(QString::fromLatin1(c.in)), QString::fromLatin1(c.out)) << c.in;
}

TEST_F(Templates, PatternIsAFreshDetachedCopyOfTheRoot)
{
    const QByteArray file = readFile(homePath(QStringLiteral("Templates/Catalog.xml")));
    const Xml::Node first = cSettings().GetPattern(QStringLiteral("Catalog"));
    // A folder of only blanks is expected to give the same template as the default folder, as the
    // equal texts below show.
    const Xml::Node second = cSettings().GetPattern(QStringLiteral("Catalog"), QStringLiteral("   "));
    ASSERT_TRUE(first);
    EXPECT_EQ(first.nodeName(), QStringLiteral("Catalog"));
    // A null parent shows the root comes detached from any document.
    EXPECT_TRUE(first.parentNode().isNull());
    // Two calls give two distinct nodes with equal content.
    EXPECT_NE(first, second);
    EXPECT_EQ(first.xml(), second.xml());

    Xml::Node type = first.selectSingleNode(QStringLiteral("Type"));
    // Editing one copy must change neither the other copy nor the file on disk.
    type.setText(QStringLiteral("CHANGED"));
    EXPECT_EQ(second.selectSingleNode(QStringLiteral("Type")).text(), QStringLiteral("CATALOG"));
    EXPECT_EQ(readFile(homePath(QStringLiteral("Templates/Catalog.xml"))), file);

    // An edited template shows in the next call: nothing is cached.
    writeFile(homePath(QStringLiteral("Templates/Catalog.xml")), "<Catalog><Edited/></Catalog>");
    EXPECT_TRUE(cSettings().GetPattern(QStringLiteral("Catalog")).selectSingleNode(QStringLiteral("Edited")));
}

// A settled template is parsed once: filling a copy and moving it into a document of its own
// leaves the kept parse as it was, so the next lookup hands it out again.
TEST_F(Templates, FillingAPatternKeepsTheTemplateParsed)
{
    const QString file = homePath(QStringLiteral("Templates/Catalog.xml"));
    // Access and modification times are both set 60 seconds back, so the template counts as
    // settled in the sense of the comment above this test.
    const utimbuf settled{::time(nullptr) - 60, ::time(nullptr) - 60};
    ASSERT_EQ(::utime(QFile::encodeName(file).constData(), &settled), 0);
    Xml::Document before;
    ASSERT_TRUE(Xml::loadShared(before, file));

    Xml::Node pattern = cSettings().GetPattern(QStringLiteral("Catalog"));
    pattern.selectSingleNode(QStringLiteral("Type")).setText(QStringLiteral("FILLED"));
    // The last child, FileName, is replaced by a second fresh copy, so the filled copy is changed
    // in structure as well as in text.
    pattern.replaceChild(cSettings().GetPattern(QStringLiteral("Catalog")), pattern.lastChild());
    Xml::Document holder;
    // Moving the filled copy into a document of its own must not reach back into the shared parse.
    holder.appendChild(pattern);

    Xml::Document after;
    ASSERT_TRUE(Xml::loadShared(after, file));
    // The same root node is handed out again, and its text still matches the file.
    EXPECT_EQ(after.documentElement(), before.documentElement());
    EXPECT_EQ(after.documentElement().xml(),
              QStringLiteral("<Catalog><Type><![CDATA[CATALOG]]></Type><FileName/></Catalog>"));
}

TEST_F(Templates, ExplicitFolderIsUsedUnchanged)
{
    // The folder name ends in a blank, which must reach the file system as given.
    QDir(home.path()).mkpath(QStringLiteral("Mine "));
    writeFile(homePath(QStringLiteral("Mine /Own.xml")), "<Own/>");
    EXPECT_EQ(cSettings().GetPattern(QStringLiteral("Own"), homePath(QStringLiteral("Mine "))).nodeName(),
              QStringLiteral("Own"));
    // Without the blank the folder is another one.
    const Com::ComError error =
        errorOf([&] { cSettings().GetPattern(QStringLiteral("Own"), homePath(QStringLiteral("Mine"))); });
    // The missing folder fails like a missing file, with the parser's "DOM : " error.
    EXPECT_TRUE(error.description().startsWith(QStringLiteral("DOM : ")));
}

TEST_F(Templates, PatternErrors)
{
    struct Case {
        const char *name;
        const char *templatesFolder; // the settings' folder
        const char *fileText;        // written as <name>.xml in the folder, when given
        // A nonzero number is compared exactly. Zero only asks for some nonzero number.
        qint32 number;               // 0: the parser's own code
        const char *descriptionStart;
    };
    // The three file cases fail in the parser. A blank or empty templates folder in the settings
    // gives 9001 before any file is read.
    const Case cases[] = {
        {"Missing", "@HOME@/Templates", nullptr, 0, "DOM : "},
        {"Broken", "@HOME@/Templates", "<Broken><Open></Broken>", 0, "DOM : "},
        {"Empty", "@HOME@/Templates", "", 0, "DOM : "},
        {"Catalog", "   ", nullptr, 9001, "Template Path not exist in registry"},
        {"Catalog", "", nullptr, 9001, "Template Path not exist in registry"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QString settings = QString::fromUtf8(fixtureSettings);
        // The fixture's templates folder is swapped for the case's, inside its CDATA section.
        settings.replace(QStringLiteral("<![CDATA[@HOME@/Templates]]>"),
                         QStringLiteral("<![CDATA[%1]]>").arg(QString::fromLatin1(c.templatesFolder)));
        writeSettings(settings);
        // "Missing" writes nothing. "Empty" writes an existing file of zero bytes.
        if (c.fileText)
            writeFile(homePath(QStringLiteral("Templates/%1.xml").arg(QString::fromLatin1(c.name))), c.fileText);

        const Com::ComError error = errorOf([&] { cSettings().GetPattern(QString::fromLatin1(c.name)); });
        if (c.number) {
            EXPECT_EQ(error.number(), c.number);
        } else {
            EXPECT_NE(error.number(), 0);
        }
        EXPECT_TRUE(error.description().startsWith(QString::fromLatin1(c.descriptionStart)))
            << error.description().toStdString();
        // The source trail names the method twice, each entry followed by a blank.
        EXPECT_EQ(error.source(), QStringLiteral("cSettings.GetPattern() cSettings.GetPattern() "));

        const Com::ComError xmlError = errorOf([&] { cSettings().GetPatternXML(QString::fromLatin1(c.name)); });
        EXPECT_EQ(xmlError.number(), error.number());
        EXPECT_EQ(xmlError.source(), QStringLiteral("cSettings.GetPatternXML() cSettings.GetPatternXML() "));
        // For 9001, GetPatternXML gives a description of its own, shorter than GetPattern's.
        if (c.number == 9001) {
            EXPECT_EQ(xmlError.description(), QStringLiteral("Template Path not exist."));
        }
    }
}

TEST_F(Templates, PatternWithoutSettingsFileCarriesBothTrails)
{
    QFile::remove(settingsPath());
    const Com::ComError error = errorOf([] { cSettings().GetPattern(QStringLiteral("Catalog")); });
    // With no settings file, error 91 is expected. Its trail shows GetPathTemplates failing
    // beneath GetPattern.
    EXPECT_EQ(error.number(), 91);
    EXPECT_TRUE(error.source().endsWith(QStringLiteral(" cSettings.GetPathTemplates()  cSettings.GetPattern() ")))
        << error.source().toStdString();
}

TEST_F(Templates, PatternXmlGivesTheRootOrTheWholeDocument)
{
    const QString root = cSettings().GetPatternXML(QStringLiteral("Catalog"));
    EXPECT_TRUE(root.startsWith(QStringLiteral("<Catalog>"))) << root.toStdString();
    // An empty folder takes the default. The third argument asks for the whole document, which
    // holds the root's text as well.
    const QString whole = cSettings().GetPatternXML(QStringLiteral("Catalog"), QString(), true);
    EXPECT_TRUE(whole.contains(QStringLiteral("<!-- catalog template -->"))) << whole.toStdString();
    EXPECT_TRUE(whole.contains(root));
}

TEST_F(Templates, NewNodes)
{
    QString name = QStringLiteral(" File ");
    // The name is passed by reference and comes back trimmed: " File " becomes "File".
    const Xml::Node element = cSettings().GetNewNode(1, name);
    EXPECT_EQ(name, QStringLiteral("File"));
    EXPECT_EQ(element.nodeType(), Xml::NodeType::Element);
    EXPECT_EQ(element.nodeName(), QStringLiteral("File"));
    EXPECT_TRUE(element.parentNode().isNull());

    const Xml::Node section = cSettings().GetNewNode(4);
    EXPECT_EQ(section.nodeType(), Xml::NodeType::CData);
    EXPECT_EQ(section.text(), QString());

    // Nodes go into other documents, themselves or as copies.
    Xml::Document other;
    ASSERT_TRUE(other.loadXML(QStringLiteral("<Root/>")));
    // The element goes into another document as it is, and the CDATA section as a deep clone. Both
    // come out as written.
    other.documentElement().appendChild(element);
    other.documentElement().appendChild(section.cloneNode(true));
    EXPECT_EQ(other.documentElement().xml(), QStringLiteral("<Root><File/><![CDATA[]]></Root>"));

    // A blank element name and the unknown type 99 must both raise.
    for (const auto &[type, text] : {std::pair{1, "   "}, std::pair{99, "x"}}) {
        // Init captures copy the bindings into the lambda.
        const Com::ComError error = errorOf([type = type, text = text] { cSettings().GetNewNode(type, QString::fromLatin1(text)); });
        EXPECT_NE(error.number(), 0);
        EXPECT_TRUE(error.source().endsWith(QStringLiteral(" cSettings.GetNewNode() ")));
    }
}
