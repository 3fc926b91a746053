#include "platform/com/ComError.h"
#include "platform/xml/Dom.h"
#include "platform/xml/SharedLoad.h"
#include "platform/xml/VerifiedSave.h"
#include "tests/support/BytesRead.h"
#include "tests/support/ChildCode.h"
#include "tests/support/ComErrorTesting.h"
#include "tests/support/SystemCalls.h"
#include "tests/support/UnwrittenFifo.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <optional>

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
        {"endless device", [](Document &d) { return d.load(QStringLiteral("/dev/zero")); }, "/dev/zero", 0},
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

// A pipe under a document's name is refused at once: opening it to read would wait for a writer.
TEST(XmlLoad, PipesAreRefusedWithoutWaitingForAWriter)
{
    QTemporaryDir dir;
    for (const char *name : {"x.mjf", "x.mcf", "x.mbp"}) {
        const TestSupport::UnwrittenFifo fifo(dir.filePath(QLatin1String(name)));
        ASSERT_TRUE(fifo.made());
        const std::vector<std::pair<const char *, std::function<bool(Document &)>>> ways = {
            {"load", [&](Document &d) { return d.load(fifo.path()); }},
            {"head", [&](Document &d) { return d.loadHead(fifo.path(), QStringLiteral("Definition")); }},
            {"shared", [&](Document &d) { return loadShared(d, fifo.path()); }},
        };
        for (const auto &[way, load] : ways) {
            SCOPED_TRACE(std::string(name) + " " + way);
            Document doc;
            EXPECT_FALSE(load(doc));
            EXPECT_EQ(doc.parseError().reason, QStringLiteral("\"%1\" is not a regular file.").arg(fifo.path()));
            EXPECT_FALSE(fifo.wasOpened());
        }
    }
}

// Texts past libxml2's default 10 MB limit load whole, through every entry point, also when
// character references split them into many pieces; nothing is ever cut off silently.
TEST(XmlLoad, LargeTextsLoadWhole)
{
    struct Case {
        const char *name;
        qsizetype size;
        bool escapes; // a few "&lt;" in the text
    };
    const std::vector<Case> cases = {
        {"just under 10 MB", 10'000'000 - 1, false},
        {"just over 10 MB", 10'000'001, false},
        {"11 MB with references", 11'000'000, true},
    };
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("large.xml"));
    for (const Case &c : cases) {
        QByteArray text(c.size, 'x');
        if (c.escapes) {
            for (qsizetype at : {qsizetype(1), c.size / 2, c.size - 5})
                text.replace(at, 4, "&lt;");
        }
        const qsizetype expected = c.escapes ? c.size - 9 : c.size;
        const QByteArray markup = "<a>" + text + "</a>";
        write(path, markup);

        Document fromText, fromBytes, fromFile;
        ASSERT_TRUE(fromText.loadXML(QString::fromLatin1(markup))) << c.name << ": "
            << fromText.parseError().reason.toStdString();
        ASSERT_TRUE(fromBytes.loadBytes(markup)) << c.name;
        ASSERT_TRUE(fromFile.load(path)) << c.name;
        for (const Document *doc : {&fromText, &fromBytes, &fromFile}) {
            const QString loaded = doc->documentElement().text();
            EXPECT_EQ(loaded.size(), expected) << c.name;
            if (c.escapes) {
                EXPECT_EQ(loaded.count(QLatin1Char('<')), 3) << c.name;
                EXPECT_TRUE(loaded.endsWith(QLatin1String("<x"))) << c.name;
            }
        }
    }
}

// A file beyond what the parser can take is refused before it is read (the file here is
// sparse: a small document followed by 4 GiB of NUL bytes).
TEST(XmlLoad, InputsBeyondTheParsersReachAreRefused)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("huge.mcf"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<Catalog/>");
    ASSERT_TRUE(file.resize(qint64(4) << 30));
    file.close();

    Document doc;
    EXPECT_FALSE(doc.load(path));
    EXPECT_NE(doc.parseError().errorCode, 0);
    EXPECT_TRUE(doc.parseError().reason.contains(path)) << doc.parseError().reason.toStdString();
    EXPECT_TRUE(doc.parseError().reason.contains(QLatin1String("2147483647")));
    EXPECT_TRUE(doc.documentElement().isNull());
}

// Bytes are read in the encoding their BOM or declaration names, UTF-8 without either; bytes
// that are not valid in that encoding fail the load instead of turning into U+FFFD.
TEST(XmlLoad, BytesAreDecodedByTheirOwnDeclarationAndInvalidBytesRefused)
{
    const QString text = QStringLiteral("caf\u00e9 \u20ac");
    auto utf16 = [&](QSysInfo::Endian order, bool bom, const QString &markup) {
        QByteArray out = bom ? (order == QSysInfo::LittleEndian ? QByteArray("\xff\xfe", 2)
                                                                : QByteArray("\xfe\xff", 2))
                             : QByteArray();
        for (QChar c : markup) {
            const char high = char(c.unicode() >> 8), low = char(c.unicode() & 0xff);
            out += order == QSysInfo::LittleEndian ? QByteArray{&low, 1} + QByteArray{&high, 1}
                                                   : QByteArray{&high, 1} + QByteArray{&low, 1};
        }
        return out;
    };
    const QString markup = QStringLiteral("<a>") + text + QStringLiteral("</a>");
    const QString declared16 = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-16\"?>") + markup;
    struct Case {
        const char *name;
        QByteArray bytes;
        bool loads;
    };
    const std::vector<Case> cases = {
        {"UTF-8", markup.toUtf8(), true},
        {"UTF-8 with BOM", "\xef\xbb\xbf" + markup.toUtf8(), true},
        {"UTF-16 LE with BOM", utf16(QSysInfo::LittleEndian, true, markup), true},
        {"UTF-16 BE with BOM", utf16(QSysInfo::BigEndian, true, markup), true},
        {"UTF-16 declared, LE, BOM", utf16(QSysInfo::LittleEndian, true, declared16), true},
        {"ISO-8859-15 declared",
         "<?xml version=\"1.0\" encoding=\"ISO-8859-15\"?><a>caf\xe9 \xa4</a>", true},
        {"invalid UTF-8", "<a>caf\xe9 \xe2\x82\xac</a>", false},
        {"cut UTF-8 sequence", "<a>caf\xc3</a>", false},
        {"UTF-16 without BOM or declaration", utf16(QSysInfo::LittleEndian, false, markup), false},
    };
    // The same bytes in a file read piece by piece (loadHead) decode as they do whole.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("reply"));
    for (const Case &c : cases) {
        write(path, c.bytes);
        Document whole, head;
        EXPECT_EQ(whole.loadBytes(c.bytes, path), c.loads)
            << c.name << ": " << whole.parseError().reason.toStdString();
        EXPECT_EQ(head.loadHead(path, QStringLiteral("none")), c.loads)
            << c.name << ": " << head.parseError().reason.toStdString();
        for (const Document *doc : {&whole, &head}) {
            if (c.loads) {
                EXPECT_EQ(doc->documentElement().text(), text) << c.name;
            } else {
                EXPECT_NE(doc->parseError().errorCode, 0) << c.name;
                EXPECT_EQ(doc->parseError().url, path) << c.name;
            }
        }
    }
}

// A file read for its head is read only so far: what follows, here 1 GiB of a sparse file that
// takes no disk, is neither read nor checked. Without the child named, the whole file counts.
TEST(XmlLoad, AHeadLoadReadsOnlyAsFarAsTheChildNamed)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.mjf"));
    const auto sparse = [&](const QByteArray &head) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(head);
        ASSERT_TRUE(file.resize(qint64(1) << 30));
    };
    const QByteArray head = "<JobDefinition a=\"1\"><Name/><Definition><Type>SENSOR</Type><x><Definition/></x>"
                            "</Definition>";

    sparse(head);
    qint64 before = TestSupport::bytesRead();
    ASSERT_GE(before, 0);
    Document doc;
    ASSERT_TRUE(doc.loadHead(path, QStringLiteral("Definition"))) << doc.parseError().reason.toStdString();
    EXPECT_LT(TestSupport::bytesRead() - before, qint64(4) << 20);
    EXPECT_EQ(doc.documentElement().xml(), QStringLiteral("<JobDefinition a=\"1\"><Name/><Definition><Type>SENSOR</Type><x><Definition/>"
                                        "</x></Definition></JobDefinition>"));
    EXPECT_EQ(doc.parseError().errorCode, 0);

    // Bytes that are no document fail at the first piece.
    sparse(QByteArray());
    before = TestSupport::bytesRead();
    EXPECT_FALSE(doc.loadHead(path, QStringLiteral("Definition")));
    EXPECT_LT(TestSupport::bytesRead() - before, qint64(4) << 20);
    EXPECT_NE(doc.parseError().errorCode, 0);
    EXPECT_TRUE(doc.documentElement().isNull());

    struct Case {
        const char *name;
        QByteArray bytes;
        const char *loaded; // null: fails
    };
    const std::vector<Case> cases = {
        {"no such child: the whole file", "<a><b/><c>t</c></a>", "<a><b/><c>t</c></a>"},
        {"only deeper down: the whole file", "<a><x><Definition/></x><b>", nullptr},
        {"cut before the child ends", "<JobDefinition><Definition>", nullptr},
        {"an error before it", "<JobDefinition><Name></Nam><Definition/></JobDefinition>", nullptr},
        {"the root itself", "<Definition/><after/>", nullptr},
    };
    for (const Case &c : cases) {
        write(path, c.bytes);
        EXPECT_EQ(doc.loadHead(path, QStringLiteral("Definition")), c.loaded != nullptr) << c.name;
        if (c.loaded)
            EXPECT_EQ(doc.documentElement().xml(), QString::fromLatin1(c.loaded)) << c.name;
        else
            EXPECT_NE(doc.parseError().errorCode, 0) << c.name;
    }
}

// A file with anything after its root element but white space, comments and processing
// instructions is refused as damaged, whatever that is (NUL bytes that a save cut short leaves,
// the old content's tail, markup cut short), by every way a file is read and by the check of a
// save, in any encoding; white space, comments and processing instructions there are taken. An
// error inside the root that the parser reads past is no damage at the end.
TEST(XmlLoad, AFileWithContentAfterItsRootIsRefusedAsDamaged)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("job.mjf"));
    const QByteArray utf16Nul("\xff\xfe<\0a\0/\0>\0\0\0\0\0", 14);
    enum class Outcome { Loads, Damaged, Refused };
    struct Case {
        const char *name;
        QByteArray bytes;
        Outcome outcome;
    };
    const Case cases[] = {
        {"NUL bytes", QByteArray("<Job><a/></Job>\0\0\0\0", 19), Outcome::Damaged},
        {"white space, then NUL bytes and the old tail", QByteArray("<Job/>\r\n\t \0\0<Old>tail</Old>", 27),
         Outcome::Damaged},
        {"a comment, then a NUL byte", QByteArray("<Job/><!-- c -->\0", 17), Outcome::Damaged},
        {"the old content's tail", "<Job/>ld tail</Job>", Outcome::Damaged},
        {"UTF-16 with NUL characters", utf16Nul, Outcome::Damaged},
        {"a second element", "<Job/>\n<Job/>", Outcome::Damaged},
        {"an end tag", "<Job></Job></Job>", Outcome::Damaged},
        {"a character reference", "<Job/>&#65;", Outcome::Damaged},
        {"a CDATA section", "<Job/><![CDATA[x]]>", Outcome::Damaged},
        {"a document type", "<Job/><!DOCTYPE Job>", Outcome::Damaged},
        {"a comment cut short", "<Job/><!-- cut", Outcome::Damaged},
        {"a processing instruction cut short", "<Job/><?p cut", Outcome::Damaged},
        {"bytes that are no UTF-8", "<Job/>\xff\xfe", Outcome::Damaged},
        {"white space", "<Job/>\r\n\t \n", Outcome::Loads},
        {"a comment and a processing instruction", "<Job/>\n<!-- c --><?p d?>\n", Outcome::Loads},
        {"an undeclared prefix inside the root", "<Job><p:a/></Job>", Outcome::Refused},
        {"an undeclared prefix inside the root, then a second element", "<Job><p:a/></Job><Job/>",
         Outcome::Refused},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const bool loads = c.outcome == Outcome::Loads;
        write(path, c.bytes);
        Document doc;
        EXPECT_EQ(doc.load(path), loads);
        Document head;
        EXPECT_EQ(head.loadHead(path, QStringLiteral("Absent")), loads);
        Document shared;
        EXPECT_EQ(loadShared(shared, path), loads);
        if (c.bytes != utf16Nul) {
            const QString saved = dir.filePath(QStringLiteral("saved.mjf"));
            const Com::ComError refused = TestSupport::errorIfAny(
                [&] { saveVerified(QString::fromUtf8(c.bytes), saved, QStringLiteral("Test")); });
            EXPECT_EQ(refused.number() == 0, loads);
        }
        if (loads)
            continue;
        EXPECT_NE(doc.parseError().errorCode, 0);
        EXPECT_TRUE(doc.documentElement().isNull());
        for (const Document *read : {&doc, &head, &shared})
            EXPECT_EQ(read->parseError().reason.contains(QLatin1String("the file is damaged")),
                      c.outcome == Outcome::Damaged)
                << read->parseError().reason.toStdString();
    }
}

// A file that another program saves in place under every read of it is not loaded: once its
// tries are spent, the load is refused as one that keeps changing, never made of a text torn
// between two saves. One saved under its first read alone loads whole, as that save left it.
TEST(XmlLoad, AFileThatKeepsChangingUnderItsReadsIsRefusedNotTorn)
{
    const QByteArray saves[] = {"<a>as first saved</a>", "<a>as saved again, a little longer</a>"};
    const struct {
        const char *name;
        int changes; // -1: under every read
        bool loads;
    } cases[] = {
        {"left alone", 0, true},
        {"saved again under its first read", 1, true},
        {"saved again under every read", -1, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("job.xml"));
        write(file, saves[0]);
        int changed = 0;
        TestSupport::SystemCallsTaken calls;
        calls.before(TestSupport::SystemCall::PRead, [&] {
            if (c.changes >= 0 && changed >= c.changes)
                return;
            ++changed;
            // Each save's length differs from the one before it.
            const QByteArray &text = saves[changed % 2];
            EXPECT_EQ(TestSupport::inOtherProgram([&] {
                          QFile saved(file);
                          return saved.open(QIODevice::WriteOnly) && saved.write(text) == text.size() ? 0 : 1;
                      }),
                      0);
        });
        Document doc;
        const std::optional<Fs::SeenFile> seen = doc.loadSeen(file);
        EXPECT_EQ(seen.has_value(), c.loads);
        if (c.loads) {
            EXPECT_EQ(doc.documentElement().text().toUtf8(), QByteArray(saves[changed % 2]).mid(3).chopped(4));
        } else {
            EXPECT_GE(changed, 8);
            EXPECT_TRUE(doc.documentElement().isNull());
            EXPECT_TRUE(doc.parseError().reason.endsWith(QStringLiteral("could not be read whole: a read failed, or "
                                                                        "another program keeps changing it.")))
                << doc.parseError().reason.toStdString();
        }
    }
}
