/*
 * Tests the connection list and its entries. Each cConnection wraps an XML element made from a
 * template file. The list holds a Connections root whose direct Connection children are found by
 * exact name, replaced in place or appended, deleted and checked for duplicate names. The list is
 * also loaded from and saved to files. Helpers build a named entry from the template, collect the
 * names of the list's entries and write raw XML files into temporary folders. One test round-trips
 * encrypted connection strings through the registered encoder.
 */
#include "connections/cConnections.h"
#include "platform/com/Registry.h"
#include "platform/outside/Encode.h"
#include "platform/outside/Registration.h"
#include "tests/support/ComErrorTesting.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using Fenmirk::cConnection;
using Fenmirk::cConnections;
using TestSupport::errorOf;

namespace {

// Folder holding the Connection.xml template, taken from the CONNECTION_TEMPLATE_DIR macro.
const QString TemplateDir = QStringLiteral(CONNECTION_TEMPLATE_DIR);

// Create must come before the setters. As WrappingNothingReadsEmptyAndWritesNothing shows, an
// entry without an element ignores what is set on it.
std::shared_ptr<cConnection> made(const QString &name, const QString &description, const QString &cnn)
{
    auto connection = std::make_shared<cConnection>();
    connection->Create(TemplateDir);
    connection->SetName(name);
    connection->SetDescription(description);
    connection->SetCnnString(cnn);
    return connection;
}

// Names come from GetConnections, the entries built when the list was loaded or created, not from
// the live XML.
QStringList names(const cConnections &list)
{
    QStringList result;
    for (const auto &connection : list.GetConnections())
        result.append(connection->GetName());
    return result;
}

// QFile closes and flushes when it leaves scope, so the whole content is on disk before the path
// is used.
QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &content)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(content);
    return path;
}

} // namespace

TEST(ConnectionsList, NewListIsEmptyElement)
{
    cConnections list;
    list.Create();
    // A fresh list serializes as an empty root element and has no entries.
    EXPECT_EQ(list.GetConnectionsXML().xml(), QStringLiteral("<Connections/>"));
    EXPECT_TRUE(list.GetConnections().isEmpty());
}

TEST(ConnectionsList, ValuesGoIntoOneCdataSection)
{
    auto connection = made(QStringLiteral("SALES"), QStringLiteral("first"), QStringLiteral("x"));
    // The value holds "<", "&" and "]]", yet it must stay one CDATA node and read back unchanged.
    connection->SetDescription(QStringLiteral("a <b> & ]] c"));
    const Xml::Node description = connection->GetXMLData().selectSingleNode(QStringLiteral("Description"));
    ASSERT_EQ(description.childNodes().length(), 1);
    EXPECT_EQ(description.firstChild().nodeType(), Xml::NodeType::CData);
    EXPECT_EQ(connection->GetDescription(), QStringLiteral("a <b> & ]] c"));
    EXPECT_EQ(connection->GetName(), QStringLiteral("SALES"));
}

TEST(ConnectionsList, WrappingNothingReadsEmptyAndWritesNothing)
{
    // Without Create the entry wraps no element, so the name is not stored and every getter gives
    // "".
    cConnection nothing;
    nothing.SetName(QStringLiteral("X"));
    EXPECT_EQ(nothing.GetName(), QString());
    EXPECT_EQ(nothing.GetCnnString(), QString());
}

TEST(ConnectionsList, MissingTemplateNamesTheFile)
{
    QTemporaryDir empty;
    cConnection connection;
    try {
        // The template folder is empty, so the error must name the full path of the missing
        // Connection.xml.
        connection.Create(empty.path());
        FAIL() << "no error";
    } catch (const Com::ComError &error) {
        EXPECT_TRUE(error.description().contains(empty.filePath(QStringLiteral("Connection.xml"))))
            << error.description().toStdString();
    }
}

TEST(ConnectionsList, ReplaceKeepsPlaceAndNewNameAppends)
{
    cConnections list;
    list.Create();
    // A, B and C are appended. B is then replaced in place with a new description, and D, a new
    // name, is appended, giving A B C D.
    for (const char *name : {"A", "B", "C"})
        list.ReplaceConnection(made(QLatin1String(name), QStringLiteral("old"), QStringLiteral("s")));
    list.ReplaceConnection(made(QStringLiteral("B"), QStringLiteral("new"), QStringLiteral("t")));
    list.ReplaceConnection(made(QStringLiteral("D"), QStringLiteral("d"), QStringLiteral("u")));

    Xml::Document reread;
    // The XML is reparsed so that the order checked is the order a saved file would have.
    ASSERT_TRUE(reread.loadXML(list.GetConnectionsXML().xml()));
    const Xml::NodeList items = reread.documentElement().selectNodes(QStringLiteral("Connection"));
    ASSERT_EQ(items.length(), 4);
    QStringList order;
    for (const Xml::Node &item : items)
        order.append(item.selectSingleNode(QStringLiteral("Name")).text());
    EXPECT_EQ(order, (QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D")}));
    EXPECT_EQ(items.item(1).selectSingleNode(QStringLiteral("Description")).text(), QStringLiteral("new"));
    // The collection is the snapshot of Create.
    EXPECT_TRUE(list.GetConnections().isEmpty());
}

TEST(ConnectionsList, LookupIsExactOverDirectChildren)
{
    QTemporaryDir dir;
    // SALES is a direct child, DEEP is nested in a Group, and the third name contains both quote
    // kinds.
    const QString path = writeFile(dir, QStringLiteral("list.xml"),
        "<Connections><Connection><Name>SALES</Name><Description/><CnnString/></Connection>"
        "<Group><Connection><Name>DEEP</Name><Description/><CnnString/></Connection></Group>"
        "<Connection><Name>O'NEIL \"Q\"</Name><Description/><CnnString/></Connection></Connections>");
    cConnections list;
    list.Load(path);
    EXPECT_TRUE(list.ExistName(QStringLiteral("SALES")));
    // Names match exactly: "sales" differs in case, and DEEP is not a direct child even though
    // GetConnections lists it.
    EXPECT_FALSE(list.ExistName(QStringLiteral("sales")));
    EXPECT_FALSE(list.ExistName(QStringLiteral("DEEP")));
    EXPECT_TRUE(list.ExistName(QStringLiteral("O'NEIL \"Q\"")));
    EXPECT_EQ(names(list), (QStringList{QStringLiteral("SALES"), QStringLiteral("DEEP"), QStringLiteral("O'NEIL \"Q\"")}));

    // Deleting changes the XML but not the snapshot taken at Load, which keeps three entries. An
    // unknown name raises.
    list.DeleteItem(QStringLiteral("O'NEIL \"Q\""));
    EXPECT_FALSE(list.ExistName(QStringLiteral("O'NEIL \"Q\"")));
    EXPECT_EQ(list.GetConnections().size(), 3);
    EXPECT_THROW(list.DeleteItem(QStringLiteral("NOPE")), Com::ComError);
}

TEST(ConnectionsList, UnreadableFilesGiveNoListWithoutError)
{
    QTemporaryDir dir;
    // A missing file and a malformed one both load quietly and leave no root. A lookup on that
    // list then raises.
    for (const QString &path : {dir.filePath(QStringLiteral("missing.xml")),
                                writeFile(dir, QStringLiteral("broken.xml"), "<Connections><Connection>")}) {
        cConnections list;
        EXPECT_NO_THROW(list.Load(path));
        EXPECT_TRUE(list.GetConnectionsXML().isNull());
        EXPECT_TRUE(list.GetConnections().isEmpty());
        EXPECT_THROW(list.ExistName(QStringLiteral("A")), Com::ComError);
    }
}

TEST(ConnectionsList, DuplicateNamesAreFoundOnce)
{
    QTemporaryDir dir;
    const QString path = writeFile(dir, QStringLiteral("twice.xml"),
        "<Connections><Connection><Name>A</Name></Connection><Connection><Name>B</Name></Connection>"
        "<Connection><Name>A</Name></Connection><Connection><Name>A</Name></Connection></Connections>");
    cConnections list;
    list.Load(path);
    EXPECT_EQ(list.DuplicateNames(), QStringList{QStringLiteral("A")});
}

TEST(ConnectionsList, RoundTripThroughFileWithCipher)
{
    QTemporaryDir home;
    // The home variable is pointed at a temporary folder for the test and restored at its end.
    const QByteArray previous = qgetenv("ILBRAND_HOME");
    qputenv("ILBRAND_HOME", home.path().toUtf8());
    // Registering the outside classes makes the encoder creatable by its ProgID.
    Outside::registerAll();
    const auto cipher = [] {
        return Com::Registry::create<MORVEXDataEncode::Encode>(QStringLiteral("MORVEXDataEncode.Encode"));
    };
    // The plain texts hold a space, a quoted "]]>" and a non-ASCII letter. Each is encrypted
    // before it is stored.
    const QStringList plain{QStringLiteral("Provider=SQLite;Data Source=/tmp/a b.db;"),
                            QStringLiteral("Provider=MSDASQL;DSN=x;Pwd=\"]]>\";"), QStringLiteral("contraseña")};

    cConnections list;
    list.Create();
    for (qsizetype i = 0; i < plain.size(); ++i)
        list.ReplaceConnection(made(QStringLiteral("C%1").arg(i), QStringLiteral("d%1").arg(i), cipher()->Encrypt(plain[i])));
    Xml::Document document;
    ASSERT_TRUE(document.loadXML(list.GetConnectionsXML().xml()));
    const QString path = home.filePath(QStringLiteral("list.xml"));
    document.save(path);

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray saved = file.readAll();
    // The saved file must begin with the root element, with no XML declaration, and contain none
    // of the plain texts.
    EXPECT_TRUE(saved.startsWith("<Connections>")) << saved.constData();
    for (const QString &text : plain)
        EXPECT_FALSE(saved.contains(text.toUtf8()));

    cConnections reread;
    reread.Load(path);
    // Reloading gives the entries back in order, and decrypting each stored string gives the
    // original text.
    ASSERT_EQ(reread.GetConnections().size(), plain.size());
    for (qsizetype i = 0; i < plain.size(); ++i) {
        const auto connection = reread.GetConnections().at(i);
        EXPECT_EQ(connection->GetName(), QStringLiteral("C%1").arg(i));
        EXPECT_EQ(connection->GetDescription(), QStringLiteral("d%1").arg(i));
        EXPECT_EQ(cipher()->Decrypt(connection->GetCnnString()), plain[i]);
    }
    qputenv("ILBRAND_HOME", previous);
}

// Lookups go through an index of the list; it must answer as a walk over the list would, also
// after deletions, with duplicate names, with a connection that has no Name, and after the
// live root was changed from outside.
TEST(ConnectionsList, LookupsAnswerAsAWalkWouldAfterEveryChange)
{
    QTemporaryDir dir;
    // Builds one entry as raw bytes with the given name and description.
    auto entry = [](const char *name, const char *description) {
        return QByteArray("<Connection><Name>") + name + "</Name><Description>" + description
               + "</Description><CnnString/></Connection>";
    };
    const QString path = writeFile(dir, QStringLiteral("list.xml"),
                                   "<Connections>" + entry("A", "1") + entry("B", "2") + entry("A", "3") + "</Connections>");
    cConnections list;
    list.Load(path);
    auto descriptions = [&] {
        QStringList out;
        for (const Xml::Node &node : list.GetConnectionsXML().selectNodes(QStringLiteral("Connection")))
            out.append(node.selectSingleNode(QStringLiteral("Name")).text() + node.selectSingleNode(QStringLiteral("Description")).text());
        return out.join(QLatin1Char(' '));
    };
    // With A1 B2 A3 loaded, replacing A touches only the first A. Deleting A then removes that
    // first one, and a new A replaces the remaining A3.
    list.ReplaceConnection(made(QStringLiteral("A"), QStringLiteral("4"), QString()));
    EXPECT_EQ(descriptions(), QStringLiteral("A4 B2 A3"));
    list.DeleteItem(QStringLiteral("A"));
    EXPECT_EQ(descriptions(), QStringLiteral("B2 A3"));
    list.ReplaceConnection(made(QStringLiteral("A"), QStringLiteral("5"), QString()));
    EXPECT_EQ(descriptions(), QStringLiteral("B2 A5"));

    // Changed from outside through the live root: an appended element is found, a removed
    // one is not.
    Xml::Node root = list.GetConnectionsXML();
    Xml::Document extra;
    ASSERT_TRUE(extra.loadXML(QString::fromUtf8(entry("C", "6"))));
    // Appending through the live root bypasses ReplaceConnection, yet the lookup must still find
    // C.
    root.appendChild(extra.documentElement());
    EXPECT_TRUE(list.ExistName(QStringLiteral("C")));
    // Removing the first child drops B2 and leaves A5 C6. B is then not found, so replacing it
    // appends B7.
    root.removeChild(root.firstChild());
    EXPECT_FALSE(list.ExistName(QStringLiteral("B")));
    list.ReplaceConnection(made(QStringLiteral("B"), QStringLiteral("7"), QString()));
    EXPECT_EQ(descriptions(), QStringLiteral("A5 C6 B7"));

    // A connection without a Name fails a lookup that a walk would have to pass it for.
    const QString unnamed = writeFile(dir, QStringLiteral("unnamed.xml"),
                                      "<Connections>" + entry("A", "1")
                                          + "<Connection><Description/><CnnString/></Connection>"
                                          + entry("B", "2") + "</Connections>");
    // Loading replaces the whole list. The unnamed entry sits between A and B.
    list.Load(unnamed);
    EXPECT_TRUE(list.ExistName(QStringLiteral("A")));
    // A is found before the unnamed entry is reached. Finding B, or appending the new name Z, must
    // pass that entry and so raise object-not-set.
    EXPECT_EQ(errorOf([&] { list.ExistName(QStringLiteral("B")); }).number(), Com::ErrObjectNotSet);
    EXPECT_EQ(errorOf([&] { list.ReplaceConnection(made(QStringLiteral("Z"), QString(), QString())); }).number(),
              Com::ErrObjectNotSet);
}

// A list of 20,000 connections built one ReplaceConnection at a time (which took minutes when
// every call walked the whole list) comes out whole and in order.
TEST(ConnectionsList, LargeListsBuildWhole)
{
    constexpr int Count = 20000;
    cConnections list;
    list.Create();
    // One entry object is reused for every call. Each call must still add a separate element, as
    // the count of 20000 checks.
    auto connection = made(QString(), QStringLiteral("d"), QStringLiteral("s"));
    for (int i = 0; i < Count; ++i) {
        connection->SetName(QStringLiteral("connection %1").arg(i));
        list.ReplaceConnection(connection);
    }
    // The name "connection 7" already exists, so this call replaces the eighth element in place
    // and the count stays 20000.
    connection->SetName(QStringLiteral("connection 7"));
    connection->SetDescription(QStringLiteral("replaced"));
    list.ReplaceConnection(connection);
    // This reads the children of the live root, not the GetConnections snapshot taken at Create,
    // which would be empty.
    const Xml::NodeList items = list.GetConnectionsXML().childNodes();
    ASSERT_EQ(items.length(), Count);
    EXPECT_EQ(items.item(Count - 1).selectSingleNode(QStringLiteral("Name")).text(),
              QStringLiteral("connection %1").arg(Count - 1));
    EXPECT_EQ(items.item(7).selectSingleNode(QStringLiteral("Description")).text(), QStringLiteral("replaced"));
}
