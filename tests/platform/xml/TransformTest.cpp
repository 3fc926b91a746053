/*
 * Checks XSLT through transformNode. A stylesheet gives the same output whether it is applied to a
 * document or to its root element, and the source tree is left unchanged. A non-stylesheet or a
 * null node raises ComError. Stylesheets that refer to files through document(), exsl:document or
 * xsl:include produce none of the file's text and create no file.
 */
#include "platform/com/ComError.h"
#include "platform/xml/Dom.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Xml;

namespace {

// Loads text into a new Document and records a test failure with the parser's reason if it does
// not load. The document is returned either way.
Document parsed(const QString &text)
{
    Document doc;
    EXPECT_TRUE(doc.loadXML(text)) << doc.parseError().reason.toStdString();
    return doc;
}

// Shared opening tag of every stylesheet here. It marks the exsl prefix as an extension element
// prefix, so exsl:document runs as an instruction instead of being copied to the output.
const char *const Header =
    "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\" "
    "xmlns:exsl=\"http://exslt.org/common\" extension-element-prefixes=\"exsl\">";

} // namespace

TEST(XmlTransform, AppliesAStylesheetDocumentOrElement)
{
    Document source = parsed(QStringLiteral("<list>\n  <i>a</i>\n  <i>\u00e9</i>\n</list>"));
    Document sheet = parsed(QString::fromLatin1(Header) + QStringLiteral(
        "<xsl:output method=\"html\"/><xsl:strip-space elements=\"*\"/>"
        "<xsl:template match=\"/\"><ul><xsl:for-each select=\"list/i\"><li><xsl:value-of select=\".\"/></li>"
        "</xsl:for-each></ul></xsl:template></xsl:stylesheet>"));
    const QString out = source.transformNode(sheet);
    // strip-space keeps the whitespace between the i elements out of the result. trimmed() ignores
    // only whitespace at the two ends of the output.
    EXPECT_EQ(out.trimmed(), QStringLiteral("<ul>\n<li>a</li>\n<li>\u00e9</li>\n</ul>"));
    EXPECT_EQ(source.documentElement().transformNode(sheet.documentElement()), out);
    EXPECT_EQ(source.documentElement().childNodes().length(), 2); // the source is untouched
    // A document whose root is not a stylesheet is refused, and so is a null node.
    EXPECT_THROW(source.transformNode(parsed(QStringLiteral("<not-a-stylesheet/>"))), Com::ComError);
    EXPECT_THROW(source.transformNode(Node()), Com::ComError);
}

TEST(XmlTransform, StylesheetsCannotReadOrWriteFiles)
{
    QTemporaryDir dir;
    const QString secret = dir.filePath(QStringLiteral("secret.xml"));
    {
        QFile file(secret);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<s>TOPSECRET</s>");
    }
    const QString written = dir.filePath(QStringLiteral("written.txt"));
    Document source = parsed(QStringLiteral("<r/>"));
    const std::vector<std::pair<const char *, QString>> cases = {
        {"document() read",
         QStringLiteral("<xsl:template match=\"/\"><o><xsl:value-of select=\"document('%1')\"/></o>"
                        "</xsl:template>").arg(secret)},
        {"exsl:document write",
         QStringLiteral("<xsl:template match=\"/\"><exsl:document href=\"%1\" method=\"text\">"
                        "x</exsl:document><o/></xsl:template>").arg(written)},
        {"xsl:include read", QStringLiteral("<xsl:include href=\"%1\"/>").arg(secret)},
    };
    // A case may throw a ComError with source Xml or may finish. In both outcomes no output may
    // carry the file's text, and the exsl:document target must not exist afterwards.
    for (const auto &[name, body] : cases) {
        Document sheet = parsed(QString::fromLatin1(Header) + body + QStringLiteral("</xsl:stylesheet>"));
        try {
            const QString out = source.transformNode(sheet);
            EXPECT_FALSE(out.contains(QLatin1String("TOPSECRET"))) << name;
        } catch (const Com::ComError &error) {
            EXPECT_EQ(error.source(), QStringLiteral("Xml")) << name;
        }
        EXPECT_FALSE(QFile::exists(written)) << name;
    }
}
