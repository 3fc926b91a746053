/*
 * Tests saveVerified and saveVerifiedIfChanged, which write a node, a document or raw text to a
 * file only if the parser would load the result again. Each test starts from a file holding
 * "<kept/>" alone in a temporary folder. expectRefused checks a refused save in full. The ComError
 * must carry a non-zero number, a description that starts with "DOM : " and names the path, and
 * the caller's source. The file's bytes and the folder's file list must also be unchanged. Other
 * tests cover large texts handed to the parser in pieces, changed texts of a loaded document,
 * failed writes, and saves that change nothing.
 */
#include "platform/xml/VerifiedSave.h"
#include "tests/platform/xml/ParserPieces.h"
#include "tests/support/ComErrorTesting.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <tuple>

using namespace Xml;
using TestSupport::errorOf;

namespace {

// Returns a marker instead of failing when the file cannot be opened, so the comparisons that use
// it simply do not match.
QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// A failed open fails the test. Because this is a void helper, ASSERT only leaves the helper, not
// the calling test.
void write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Source passed to every save; errors must report it as their source.
const QString Source = QStringLiteral("Caller");

class VerifiedSave : public ::testing::Test {
protected:
    QTemporaryDir dir;
    // dir is declared before path, so the folder already exists when path is built from it.
    const QString path = dir.filePath(QStringLiteral("out.xml"));
    void SetUp() override { write(path, "<kept/>"); }

    // The save fails with the parser's refusal and leaves the file and its folder as they were.
    void expectRefused(const std::function<void()> &save, const char *what)
    {
        SCOPED_TRACE(what);
        const Com::ComError error = errorOf(save);
        EXPECT_NE(error.number(), 0);
        EXPECT_TRUE(error.description().startsWith(QStringLiteral("DOM : "))) << error.description().toStdString();
        EXPECT_TRUE(error.description().contains(path)) << error.description().toStdString();
        EXPECT_EQ(error.source(), Source);
        EXPECT_EQ(contents(path), QByteArray("<kept/>"));
        // Only out.xml may remain, so a refused save leaves no stray file in the folder.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList(QStringLiteral("out.xml")));
    }
};

} // namespace

TEST_F(VerifiedSave, WritesTheElementAloneOrTheWholeDocumentAsXmlGivesIt)
{
    Document doc;
    ASSERT_TRUE(doc.loadXML(QStringLiteral("<!--lead--><r a=\"\u00e9\"><c>caf\u00e9 <![CDATA[<x>]]></c></r>")));
    // Saving a node writes its xml() as UTF-8, so é becomes the two bytes C3 A9.
    std::ignore = saveVerified(doc.documentElement().firstChild(), path, Source, Fs::Expected::confirmed());
    EXPECT_EQ(contents(path), QByteArray("<c>caf\xc3\xa9 <![CDATA[<x>]]></c>"));
    std::ignore = saveVerified(doc, path, Source, Fs::Expected::confirmed());
    // Saving the whole document writes exactly doc.xml(), including the leading comment.
    EXPECT_EQ(QString::fromUtf8(contents(path)), doc.xml());
    // Raw text is written as given, declaration included, once it has been checked.
    saveVerified(QStringLiteral("<?xml version=\"1.0\"?>\n<t>\u00e9</t>"), path, Source);
    EXPECT_EQ(contents(path), QByteArray("<?xml version=\"1.0\"?>\n<t>\xc3\xa9</t>"));
}

// Whatever the parser would refuse on loading the file again is never written.
TEST_F(VerifiedSave, NothingThatWouldNotLoadAgainIsWritten)
{
    Document doc;
    ASSERT_TRUE(doc.loadXML(QStringLiteral("<r><a>fine</a><b/></r>")));
    Node b = doc.documentElement().lastChild();
    // Past the check's first piece (a megabyte), so that the parser is handed the text in pieces.
    doc.documentElement().firstChild().setText(QString(3 << 19, QLatin1Char('x')));
    // A control character and U+FFFF are both outside the XML character range. Both the element
    // save and the document save must refuse them.
    for (const QString &value : {QStringLiteral("control \u0001 character"), QStringLiteral("non-character \uFFFF")}) {
        b.setText(value);
        expectRefused([&] { std::ignore = saveVerified(doc.documentElement(), path, Source, Fs::Expected::confirmed()); }, "element");
        expectRefused([&] { std::ignore = saveVerified(doc, path, Source, Fs::Expected::confirmed()); }, "document");
    }
    // Each raw text here is one that loading refuses, from an unclosed element or empty input to
    // DTDs, an undeclared prefix and a declared encoding that the UTF-8 bytes do not match.
    for (const char *text : {
             "<r><open></r>",
             "",
             "<!DOCTYPE r [<!ENTITY e \"x\">]><r>&e;</r>",
             "<!DOCTYPE r SYSTEM \"other.dtd\"><r/>",
             "<r xmlns:p=\"a&amp;b\"><p:x/></r>",
             "<r><p:x/></r>",
             "<?xml version=\"1.0\" encoding=\"UTF-16\"?><r/>",
         })
        expectRefused([&] { saveVerified(QString::fromUtf8(text), path, Source); }, text);

    // A tree built deeper than a load takes: 256 levels are written, 257 are not.
    b.setText(QStringLiteral("fine"));
    // Starting from the root at depth 1, the loop adds elements at depths 2 to 256.
    Node deepest = doc.documentElement();
    for (int depth = 2; depth <= 256; ++depth)
        deepest = deepest.appendChild(doc.createElement(QStringLiteral("d")));
    std::ignore = saveVerified(doc, path, Source, Fs::Expected::confirmed());
    // Restores "<kept/>" so expectRefused can check that the refused save left the file alone.
    write(path, "<kept/>");
    // One more level makes 257, one beyond what a load accepts.
    deepest.appendChild(doc.createElement(QStringLiteral("d")));
    expectRefused([&] { std::ignore = saveVerified(doc, path, Source, Fs::Expected::confirmed()); }, "nested 257 deep");
}

// A long text, on one line as pasted pages are, is checked in time linear in the file: the
// parser rereads what it holds of an unfinished CDATA section on each piece it is handed, so the
// pieces must not be the serialiser's small blocks.
TEST_F(VerifiedSave, ALongTextIsCheckedInTimeLinearInTheFile)
{
    QString line;
    // Builds about three million characters on a single line. The fragment contains < and &, so in
    // the text case each of them is escaped when written.
    while (line.size() < (3 << 20))
        line += QStringLiteral("<p>A step &amp; its <b>check</b></p> ");
    for (const bool cdata : {true, false}) {
        SCOPED_TRACE(cdata ? "a CDATA section" : "a text");
        Document doc;
        ASSERT_TRUE(doc.loadXML(QStringLiteral("<r/>")));
        doc.documentElement().appendChild(cdata ? doc.createCDATASection(line) : doc.createTextNode(line));
        ParserPieces pieces;
        std::ignore = saveVerified(doc, path, Source, Fs::Expected::confirmed());
        const qint64 written = QFileInfo(path).size();
        // The file ends up larger than the line: through escaping in the text case, and through
        // the CDATA markers in the other.
        EXPECT_GT(written, line.size());
        // An empty record means the parser saw nothing of the file, so no check ran.
        ASSERT_FALSE(pieces.lengths().empty()) << "the file was written unchecked";
        // The amount the parser may reread is held to four times the file's size, which keeps the
        // check linear.
        EXPECT_LE(pieces.rereadBound(), 4 * written) << pieces.lengths().size() << " pieces";
    }
}

// A loaded document whose texts change is written without a second parse while every text
// stays one that loads; any other text, or a change of another kind, is checked as before.
TEST_F(VerifiedSave, ChangedTextsOfALoadedDocumentLoadAgain)
{
    Document doc;
    ASSERT_TRUE(doc.loadXML(QStringLiteral("<r><t>old</t><c><![CDATA[old]]></c><!--note--></r>")));
    Node text = doc.documentElement().firstChild().firstChild();
    Node cdata = doc.documentElement().firstChild().nextSibling().firstChild();
    Node comment = doc.documentElement().lastChild();
    // 0xD800 on its own is a high surrogate with no partner, so UTF-8 cannot encode it as it
    // stands.
    const QString loneSurrogate = QStringLiteral("lone ") + QChar(0xD800);
    // The values include "]]>" sequences that a CDATA section has to split, line ends, tabs and
    // quotes, characters beyond Latin-1, and the lone surrogate.
    const QString values[] = {QStringLiteral("plain"), QStringLiteral("]]> and ]]]]>"),
                              QStringLiteral("<&> \r\n\t\" '"), QStringLiteral("caf\u00e9 \U0001F600"), loneSurrogate};
    for (const QString &value : values) {
        SCOPED_TRACE(value.toStdString());
        text.setText(value);
        cdata.setText(value);
        std::ignore = saveVerified(doc, path, Source, Fs::Expected::confirmed());
        Document reread;
        ASSERT_TRUE(reread.load(path));
        // stored is what the value becomes after a round trip through UTF-8, which is the form the
        // lone surrogate can take in the file.
        const QString stored = QString::fromUtf8(value.toUtf8());
        EXPECT_EQ(reread.documentElement().firstChild().text(), stored);
        EXPECT_EQ(reread.documentElement().firstChild().nextSibling().text(),
                  QString(stored).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    }

    write(path, "<kept/>");
    // Only one node holds a bad value at a time and is reset afterwards, so each refusal comes
    // from that single node.
    for (Node node : {text, cdata}) {
        for (const QString &value : {QStringLiteral("control \u0001"), QStringLiteral("non-character \uFFFE"),
                                     QStringLiteral("non-character \uFFFF")}) {
            node.setText(value);
            expectRefused([&] { std::ignore = saveVerified(doc, path, Source, Fs::Expected::confirmed()); }, "a text that does not load");
            node.setText(QStringLiteral("fine"));
        }
    }
    // XML forbids "--" inside a comment, so the changed comment is refused as well.
    comment.setText(QStringLiteral("two -- dashes"));
    expectRefused([&] { std::ignore = saveVerified(doc, path, Source, Fs::Expected::confirmed()); }, "a comment that does not load");
}

TEST_F(VerifiedSave, AFailedWriteKeepsTheFile)
{
    Document doc;
    ASSERT_TRUE(doc.loadXML(QStringLiteral("<r/>")));
    // With the file read-only, the save fails with error 70 and the caller's source, and the file
    // keeps its bytes.
    QFile::setPermissions(path, QFileDevice::ReadOwner);
    const Com::ComError readOnly = errorOf([&] { std::ignore = saveVerified(doc, path, Source, Fs::Expected::confirmed()); });
    EXPECT_EQ(readOnly.number(), 70);
    EXPECT_EQ(readOnly.source(), Source);
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(contents(path), QByteArray("<kept/>"));

    // A folder that does not exist gives 75, an empty Document gives 5 and a null Node gives 91.
    // None of these touches the existing file.
    const QString noFolder = dir.filePath(QStringLiteral("missing/out.xml"));
    EXPECT_EQ(errorOf([&] { std::ignore = saveVerified(doc, noFolder, Source, Fs::Expected::confirmed()); }).number(), 75);
    EXPECT_EQ(errorOf([&] { std::ignore = saveVerified(Document(), path, Source, Fs::Expected::confirmed()); }).number(), 5);
    EXPECT_EQ(errorOf([&] { std::ignore = saveVerified(Node(), path, Source, Fs::Expected::confirmed()); }).number(), 91);
    EXPECT_EQ(contents(path), QByteArray("<kept/>"));
}

// A save that would leave the file as it stands writes nothing; any other is a verified save.
TEST_F(VerifiedSave, ASaveThatChangesNothingLeavesTheFile)
{
    Document doc;
    ASSERT_TRUE(doc.loadXML(QStringLiteral("<kept/>")));
    // Writes exactly what the document serialises to, so saving it again would produce identical
    // bytes.
    write(path, doc.xml().toUtf8());
    const QDateTime written = QFileInfo(path).lastModified();
    // Returns false and writes nothing: the same bytes, the same modification time and no extra
    // file.
    EXPECT_FALSE(saveVerifiedIfChanged(doc, path, Source));
    EXPECT_EQ(QString::fromUtf8(contents(path)), doc.xml());
    EXPECT_EQ(QFileInfo(path).lastModified(), written);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList(QStringLiteral("out.xml")));

    write(path, "<kept/>");

    // After a real change the refusal rules of saveVerified apply. Once the text loads again, the
    // call returns true and writes the file.
    Node b = doc.documentElement().appendChild(doc.createElement(QStringLiteral("b")));
    b.setText(QStringLiteral("control \u0001 character"));
    expectRefused([&] { saveVerifiedIfChanged(doc, path, Source); }, "a text that would not load");
    b.setText(QStringLiteral("fine"));
    EXPECT_TRUE(saveVerifiedIfChanged(doc, path, Source));
    EXPECT_EQ(QString::fromUtf8(contents(path)), doc.xml());

    Document empty;
    // An empty document is refused with 5, and the file keeps what the last successful save wrote.
    EXPECT_EQ(errorOf([&] { saveVerifiedIfChanged(empty, path, Source); }).number(), 5);
    EXPECT_EQ(QString::fromUtf8(contents(path)), doc.xml());
}
