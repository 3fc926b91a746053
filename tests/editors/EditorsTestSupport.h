#pragma once

#include "platform/xml/Dom.h"
#include "tests/support/ComErrorTesting.h"
#include "tests/support/TempSystemFolder.h"

#include <QFile>
#include <QList>
#include <QString>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace EditorsTests {

using TestSupport::errorOf;

// The root of an XML text, in a document of its own; the test fails when the text is no XML.
inline Xml::Node parse(const QString &text)
{
    Xml::Document document;
    EXPECT_TRUE(document.loadXML(text)) << text.toStdString();
    return document.documentElement();
}

// Language entries as (LanguageId, Default text) pairs, written in tables as plain literals.
using Entries = QList<std::pair<QString, QString>>;
using Table = std::vector<std::pair<const char *, const char *>>;

inline Entries entries(const Table &table)
{
    Entries result;
    for (const auto &[id, mark] : table)
        result.append({QString::fromUtf8(id), QString::fromUtf8(mark)});
    return result;
}

// A settings `Languages` element: one Language per entry.
inline Xml::Node configuredLanguages(const Table &languages)
{
    QString text = QStringLiteral("<Languages>");
    for (const auto &[id, mark] : entries(languages))
        text += QStringLiteral(
                    "<Language><LanguageId><![CDATA[%1]]></LanguageId><Default>%2</Default></Language>")
                    .arg(id, mark);
    return parse(text + QStringLiteral("</Languages>"));
}

// The entries of a Languages list, in document order.
inline Entries entriesOf(const Xml::Node &languages)
{
    Entries entries;
    for (const Xml::Node &entry : languages.selectNodes(QStringLiteral("Language")))
        entries.append({entry.selectSingleNode(QStringLiteral("LanguageId")).text(),
                        entry.selectSingleNode(QStringLiteral("Default")).text()});
    return entries;
}

inline QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every test runs in its own system folder laid from the installed data.
class EditorsTest : public ::testing::Test {
protected:
    QString templates() const { return home.filePath(QStringLiteral("Templates")); }
    QString homePath(const QString &relative) const { return home.filePath(relative); }

    // Saves the element to a file of the system folder and loads it again.
    Xml::Node reloaded(const Xml::Node &element) const
    {
        Xml::Document document;
        EXPECT_TRUE(document.loadXML(element.xml()));
        const QString path = homePath(QStringLiteral("saved.xml"));
        document.save(path);
        Xml::Document again;
        EXPECT_TRUE(again.load(path));
        return again.documentElement();
    }

    TestSupport::TempSystemFolder home;
};

} // namespace EditorsTests
