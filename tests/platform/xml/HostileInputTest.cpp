/*
 * Feeds XML that tries to read files, DTDs or the network, expand entities, nest too deep or print
 * errors through Xml::Document's loaders, and checks that each attempt is refused with a reason.
 * Listener is a loopback socket that records whether the network-entity case ever connected. Each
 * hostile text is also written to a file, so loadXML, load and loadHead all see the same markup.
 * The last test points file descriptor 2 at a file around failing calls and expects that file to
 * stay empty.
 */
#include "platform/xml/Dom.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <functional>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace Xml;

namespace {

// A listening socket on 127.0.0.1 that tells whether anyone connected.
class Listener {
public:
    // Binds to port zero so the system picks a free port, then reads that port back with
    // getsockname. If any step fails, m_port stays 0, which the test checks before relying on it.
    // The socket is non-blocking so that connected() can poll.
    Listener()
    {
        m_fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        if (bind(m_fd, reinterpret_cast<sockaddr *>(&address), size) == 0 && listen(m_fd, 4) == 0
            && getsockname(m_fd, reinterpret_cast<sockaddr *>(&address), &size) == 0)
            m_port = ntohs(address.sin_port);
    }
    ~Listener() { close(m_fd); }
    int port() const { return m_port; }
    // On a non-blocking socket, accept returns a descriptor only if a connection is already queued
    // and otherwise returns -1 at once. It therefore reports whether any connect happened before
    // the call, without waiting.
    bool connected() const
    {
        const int peer = accept(m_fd, nullptr, nullptr);
        if (peer >= 0)
            close(peer);
        return peer >= 0;
    }

private:
    int m_fd = -1;
    int m_port = 0;
};

} // namespace

// Each document tries to reach outside the text or to blow up on reading; each must fail with
// a clear reason, through both entry points, and leak nothing.
TEST(XmlHostileInput, EntityAndDtdTricksAreRefused)
{
    QTemporaryDir dir;
    // The secret file holds a marker. The DTD both declares a default attribute carrying that
    // marker and declares an external entity pointing at the file, so finding the marker in any
    // serialized result would show outside content was read.
    const QString secretPath = dir.filePath(QStringLiteral("secret.txt"));
    {
        // The inner scope closes both files, so their contents are written before any parser opens
        // them.
        QFile secret(secretPath);
        ASSERT_TRUE(secret.open(QIODevice::WriteOnly));
        secret.write("TOPSECRET");
        QFile dtd(dir.filePath(QStringLiteral("evil.dtd")));
        ASSERT_TRUE(dtd.open(QIODevice::WriteOnly));
        dtd.write("<!ATTLIST r injected CDATA \"TOPSECRET\"><!ENTITY leak SYSTEM \"file://"
                  + secretPath.toUtf8() + "\">");
    }
    const Listener listener; // a network entity must not even connect
    // A port of 0 means the listener failed to set up, and the network case would then prove
    // nothing.
    ASSERT_NE(listener.port(), 0);
    const QString fileUrl = QStringLiteral("file://") + secretPath;
    const QString dtdUrl = QStringLiteral("file://") + dir.filePath(QStringLiteral("evil.dtd"));
    const QString netUrl = QStringLiteral("http://127.0.0.1:%1/x").arg(listener.port());

    // Even the purely internal entity is expected to be refused, so the rule being tested covers
    // any entity declaration. In the billion-laughs case, a is 10 characters, b is 50, c is 250
    // and d is 1250, so the four d references would expand to 5000 characters.
    const std::vector<std::pair<const char *, QString>> cases = {
        {"external entity",
         QStringLiteral("<!DOCTYPE r [<!ENTITY x SYSTEM \"%1\">]><r>&x;</r>").arg(fileUrl)},
        {"external DTD", QStringLiteral("<!DOCTYPE r SYSTEM \"%1\"><r>&leak;</r>").arg(dtdUrl)},
        {"public DTD",
         QStringLiteral("<!DOCTYPE r PUBLIC \"-//X//Y\" \"%1\"><r/>").arg(dtdUrl)},
        {"parameter entity",
         QStringLiteral("<!DOCTYPE r [<!ENTITY % p SYSTEM \"%1\"> %p;]><r>&leak;</r>").arg(dtdUrl)},
        {"internal entity", QStringLiteral("<!DOCTYPE r [<!ENTITY x \"expanded\">]><r>&x;</r>")},
        {"billion laughs",
         QStringLiteral("<!DOCTYPE r [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;\">"
                        "<!ENTITY c \"&b;&b;&b;&b;&b;\"><!ENTITY d \"&c;&c;&c;&c;&c;\">]>"
                        "<r>&d;&d;&d;&d;</r>")},
        {"network entity",
         QStringLiteral("<!DOCTYPE r [<!ENTITY n SYSTEM \"%1\">]><r>&n;</r>").arg(netUrl)},
    };
    for (const auto &[name, text] : cases) {
        // Spaces become underscores so each case gets its own file; for example, "external entity"
        // becomes external_entity.xml.
        const QString path = dir.filePath(QString::fromLatin1(name).replace(QLatin1Char(' '), QLatin1Char('_')) + QStringLiteral(".xml"));
        {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(text.toUtf8());
        }
        // Way 0 parses the string, way 1 reads the file and way 2 reads it through loadHead with
        // root name r. Every way must fail with a non-zero code and a reason containing "not
        // allowed".
        for (int way : {0, 1, 2}) {
            Document doc;
            const bool loaded = way == 0 ? doc.loadXML(text) : way == 1 ? doc.load(path) : doc.loadHead(path, QStringLiteral("r"));
            EXPECT_FALSE(loaded) << name;
            EXPECT_NE(doc.parseError().errorCode, 0) << name;
            const QString reason = doc.parseError().reason;
            EXPECT_TRUE(reason.contains(QLatin1String("not allowed"))) << name << ": " << reason.toStdString();
            // Whatever the document serializes after the failure must contain neither the secret
            // marker nor the internal entity's replacement text.
            EXPECT_FALSE(doc.xml().contains(QLatin1String("TOPSECRET"))) << name;
            EXPECT_FALSE(doc.xml().contains(QLatin1String("expanded"))) << name;
        }
    }
    // Checked once after all cases and all loaders have run, so any single connection attempt
    // fails the test.
    EXPECT_FALSE(listener.connected());
    // A bare DOCTYPE declares nothing and stays readable.
    Document bare;
    EXPECT_TRUE(bare.loadXML(QStringLiteral("<!DOCTYPE r><r>ok</r>")));
    EXPECT_EQ(bare.documentElement().text(), QStringLiteral("ok"));
    // 10 is the DOM node type code for a document type node, so the DOCTYPE survives as the
    // document's first child.
    EXPECT_EQ(int(bare.firstChild().nodeType()), 10);
    EXPECT_EQ(bare.xml(), QStringLiteral("<!DOCTYPE r>\n<r>ok</r>\n"));
}

// Elements nest at most 256 deep, through every entry point: whatever walks a loaded tree one
// call per level stays within its stack. Long texts stay allowed (LoadTest).
TEST(XmlHostileInput, NestingBeyondTheBoundIsRefused)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("deep.mjf"));
    const struct {
        int depth;
        bool loads;
    } cases[] = {{256, true}, {257, false}, {100000, false}};
    for (const auto &c : cases) {
        // Depth 3 gives <a><a><a></a></a></a>, so the depth is exactly the number of nested
        // elements.
        const QByteArray markup = QByteArray("<a>").repeated(c.depth) + QByteArray("</a>").repeated(c.depth);
        {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(markup);
        }
        // All four loaders must apply the same bound. The text loader gets the markup as Latin-1,
        // and the others read the same bytes from the file.
        const std::vector<std::pair<const char *, std::function<bool(Document &)>>> ways = {
            {"text", [&](Document &d) { return d.loadXML(QString::fromLatin1(markup)); }},
            {"bytes", [&](Document &d) { return d.loadBytes(markup, path); }},
            {"file", [&](Document &d) { return d.load(path); }},
            {"file head", [&](Document &d) { return d.loadHead(path, QStringLiteral("Definition")); }},
        };
        for (const auto &[way, load] : ways) {
            SCOPED_TRACE(std::string(way) + ", depth " + std::to_string(c.depth));
            Document doc;
            EXPECT_EQ(load(doc), c.loads) << doc.parseError().reason.toStdString();
            if (c.loads) {
                // A tree that loads must keep every level: //a finds one element per level of
                // depth.
                EXPECT_EQ(doc.documentElement().selectNodes(QStringLiteral("//a")).length(), c.depth);
                continue;
            }
            EXPECT_NE(doc.parseError().errorCode, 0);
            EXPECT_TRUE(doc.documentElement().isNull());
            const QString reason = doc.parseError().reason;
            EXPECT_TRUE(reason.contains(QLatin1String("more than 256 deep"))) << reason.toStdString();
            // Loaders given a path must name the file in the reason; the text loader has no path
            // to name.
            if (std::string(way) != "text") {
                EXPECT_TRUE(reason.contains(path)) << reason.toStdString();
            }
        }
    }
}

// libxml2 and libxslt report through our capture only: nothing reaches the process's stderr.
TEST(XmlHostileInput, ErrorsNeverReachStderr)
{
    QTemporaryDir dir;
    const QString log = dir.filePath(QStringLiteral("stderr.txt"));
    // Flushing before the swap sends any earlier buffered output to the real stderr, not into the
    // log.
    fflush(stderr);
    const int saved = dup(2);
    FILE *sink = fopen(log.toLocal8Bit().constData(), "w");
    ASSERT_TRUE(sink);
    // From here on, anything written to descriptor 2, by this process or by the XML libraries,
    // lands in the log file.
    dup2(fileno(sink), 2);
    {
        Document doc;
        EXPECT_FALSE(doc.loadXML(QStringLiteral("<a><b></a>")));
        EXPECT_FALSE(doc.loadXML(QStringLiteral("<!DOCTYPE r [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><r>&x;</r>")));
        EXPECT_FALSE(doc.loadXML(QStringLiteral("<a>&undefined;</a>")));
        EXPECT_FALSE(doc.load(dir.filePath(QStringLiteral("missing.xml"))));
        ASSERT_TRUE(doc.loadXML(QStringLiteral("<r/>")));
        // An unterminated predicate must throw rather than print a message.
        EXPECT_ANY_THROW(doc.selectNodes(QStringLiteral("/r[")));
        Document sheet;
        ASSERT_TRUE(sheet.loadXML(QStringLiteral(
            "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
            "<xsl:template match=\"/\"><xsl:message>noise</xsl:message>"
            "<xsl:value-of select=\"document('/etc/hostname')\"/></xsl:template></xsl:stylesheet>")));
        // The transform is expected to throw, and the xsl:message text along with any error must
        // stay out of stderr.
        EXPECT_ANY_THROW(doc.transformNode(sheet));
    }
    // Flushing again before restoring descriptor 2 puts any buffered output into the log, where
    // the final check can see it.
    fflush(stderr);
    dup2(saved, 2);
    close(saved);
    fclose(sink);
    QFile written(log);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), QByteArray());
}
