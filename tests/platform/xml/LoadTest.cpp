#include "platform/xml/Dom.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Xml;

namespace {

void write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

TEST(XmlLoad, LoadsFilesInTheirEncodingAndWindowsPaths)
{
    QTemporaryDir dir;
    write(dir.filePath(QStringLiteral("latin.xml")),
          "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<a>caf\xe9</a>");
    write(dir.filePath(QStringLiteral("bom.xml")), "\xef\xbb\xbf<a>\xe2\x82\xac</a>");
    Document doc;
    ASSERT_TRUE(doc.load(dir.path() + QStringLiteral("\\latin.xml")));
    EXPECT_EQ(doc.documentElement().text(), QStringLiteral("caf\u00e9"));
    EXPECT_EQ(doc.parseError().errorCode, 0);
    ASSERT_TRUE(doc.load(dir.filePath(QStringLiteral("bom.xml"))));
    EXPECT_EQ(doc.documentElement().text(), QStringLiteral("\u20ac"));
    // loadXML takes the text as it is, whatever the declaration says.
    ASSERT_TRUE(doc.loadXML(QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>\u20ac</a>")));
    EXPECT_EQ(doc.documentElement().text(), QStringLiteral("\u20ac"));
}

TEST(XmlLoad, EveryFailureGivesACodeAndAReasonAndAnEmptyDocument)
{
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("missing.xml"));
    const QString folder = dir.path();
    write(dir.filePath(QStringLiteral("bad.xml")), "<a><b></a>");

    struct Case {
        const char *name;
        std::function<bool(Document &)> load;
        const char *reasonPart;
        qint32 line;
    };
    const std::vector<Case> cases = {
        {"missing file", [&](Document &d) { return d.load(missing); }, "missing.xml", 0},
        {"folder", [&](Document &d) { return d.load(folder); }, "", 0},
        {"empty path", [&](Document &d) { return d.load(QString()); }, "", 0},
        {"mismatched tags in a file", [&](Document &d) { return d.load(dir.filePath(QStringLiteral("bad.xml"))); }, "mismatch", 1},
        {"empty text", [](Document &d) { return d.loadXML(QString()); }, "empty", 0},
        {"plain text", [](Document &d) { return d.loadXML(QStringLiteral("hello")); }, "", 1},
        {"unclosed", [](Document &d) { return d.loadXML(QStringLiteral("<a>\n<b>")); }, "", 2},
        {"two roots", [](Document &d) { return d.loadXML(QStringLiteral("<a/><b/>")); }, "", 1},
        {"undefined entity", [](Document &d) { return d.loadXML(QStringLiteral("<a>&x;</a>")); }, "x", 1},
        {"bad character reference", [](Document &d) { return d.loadXML(QStringLiteral("<a>&#1;</a>")); }, "", 1},
        // Would be written back unescaped, as markup that does not load again.
        {"markup in a namespace name", [](Document &d) { return d.loadXML(QStringLiteral("<r xmlns=\"&lt;&quot;\"> t</r>")); }, "namespace", 0},
        {"ampersand in a namespace name", [](Document &d) { return d.loadXML(QStringLiteral("<r><p:s xmlns:p=\"a&amp;b\"/></r>")); }, "namespace", 0},
    };
    for (const Case &c : cases) {
        Document doc;
        ASSERT_TRUE(doc.loadXML(QStringLiteral("<previous/>")));
        EXPECT_FALSE(c.load(doc)) << c.name;
        EXPECT_NE(doc.parseError().errorCode, 0) << c.name;
        EXPECT_FALSE(doc.parseError().reason.isEmpty()) << c.name;
        EXPECT_TRUE(doc.parseError().reason.contains(QLatin1String(c.reasonPart), Qt::CaseInsensitive))
            << c.name << ": " << doc.parseError().reason.toStdString();
        if (c.line) {
            EXPECT_EQ(doc.parseError().line, c.line) << c.name;
        }
        EXPECT_TRUE(doc.documentElement().isNull()) << c.name;
        EXPECT_FALSE(doc.hasChildNodes()) << c.name;
    }
}
