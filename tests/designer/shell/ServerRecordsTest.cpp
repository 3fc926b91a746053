/*
 * Checks ServerRecordsOf, which reads the server records and default description of a job or
 * catalog root element, either for all servers or for one server url. Each case loads a root built
 * from jobWith and server, reads it and flattens the records through listed. It then compares the
 * records, description, extent and reason. Extent reports how far the read got, and reason names
 * the unreadable part followed by the reader's own error text.
 */
#include "designer/shell/ServerRecords.h"
#include "platform/xml/Dom.h"

#include <gtest/gtest.h>

using namespace Halvane::General;

namespace {

// A description with one default language entry whose text is Pump, the value every readable case
// expects.
const char *const Described = "<Description><Languages><Language><LanguageId>ENG</LanguageId><Default>1</Default>"
                              "<Description>Pump</Description></Language></Languages></Description>";

QString jobWith(const QString &description, const QString &servers)
{
    return QStringLiteral("<JobDefinition><Definition><Properties>%1</Properties><Synchronize>%2</Synchronize>"
                          "</Definition></JobDefinition>")
        .arg(description, servers);
}

QString server(const char *url, const char *id, const char *idName = "JobId")
{
    // The id element's name is a parameter, JobId for jobs and CatalogId for catalogs, and it is
    // written as both the opening and the closing tag.
    return QStringLiteral("<Server><ServerId>%1</ServerId><%3>%2</%3></Server>")
        .arg(QLatin1String(url), QLatin1String(id), QLatin1String(idName));
}

// "url=id" for each record read, in order.
QString listed(const ServerRecords &read)
{
    QStringList records;
    for (const ServerRecord &record : read.records)
        records.append(QStringLiteral("%1=%2").arg(record.url).arg(record.id));
    return records.join(QLatin1Char(' '));
}

} // namespace

// A damaged job or catalog reads as far as it can: a record that cannot be read leaves none, a
// description that cannot be read leaves the records; the one record for a server is read alone.
TEST(ServerRecords, ReadAsFarAsTheyCanBe)
{
    constexpr ServerRecords::Extent Whole = ServerRecords::Extent::Whole;
    const QString described = QString::fromLatin1(Described);
    const QString two = QStringLiteral("<Servers>%1%2</Servers>").arg(server("http://a", "7"), server("http://b", "9"));
    const QString damaged = QStringLiteral("<Servers>%1<Server><ServerId>http://b</ServerId></Server></Servers>")
                                .arg(server("http://a", "7"));
    const struct {
        const char *name;
        QString root;
        const char *url;
        const char *records;
        const char *description;
        ServerRecords::Extent extent;
        const char *reason;
    } cases[] = {
        {"a job's records", jobWith(described, two), "", "http://a=7 http://b=9", "Pump", Whole, ""},
        {"the record for one server", jobWith(described, two), "http://b", "http://b=9", "Pump", Whole, ""},
        {"none for that server", jobWith(described, two), "http://c", "", "Pump", Whole, ""},
        {"a catalog's records",
         QStringLiteral("<Catalog><Properties>%1</Properties><Synchronize><Servers>%2</Servers></Synchronize></Catalog>")
             .arg(described, server("http://a", "3", "CatalogId")),
         "", "http://a=3", "Pump", Whole, ""},
        {"a record without its id", jobWith(described, damaged), "", "", "", ServerRecords::Extent::NoRecords,
         "its server records cannot be read: "},
        {"the readable record beside it", jobWith(described, damaged), "http://a", "http://a=7", "Pump", Whole, ""},
        {"no description", jobWith(QString(), two), "", "http://a=7 http://b=9", "",
         ServerRecords::Extent::WithoutDescription, "its description cannot be read: "},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Xml::Document document;
        ASSERT_TRUE(document.loadXML(c.root));
        const ServerRecords read = ServerRecordsOf(document.documentElement(), QString::fromLatin1(c.url));
        EXPECT_EQ(listed(read), QString::fromLatin1(c.records));
        EXPECT_EQ(read.description, QString::fromLatin1(c.description));
        EXPECT_EQ(read.extent, c.extent);
        // The part that could not be read, then the reader's error.
        const QString reason = QString::fromLatin1(c.reason);
        if (reason.isEmpty())
            EXPECT_TRUE(read.reason.isEmpty()) << qPrintable(read.reason);
        else
            EXPECT_TRUE(read.reason.startsWith(reason) && read.reason.size() > reason.size()) << qPrintable(read.reason);
        for (const ServerRecord &record : read.records)
            EXPECT_TRUE(record.text.startsWith(QLatin1String("<Server>")) && record.text.contains(record.url));
    }
}
