/*
 * Checks Document::save. A saved file holds only the root element, in UTF-8, with no declaration
 * and no leading comment, and keeps the target's permission bits. A failed save throws a ComError
 * whose description names the path and whose source is "Xml", and it leaves existing files as they
 * were.
 */
#include "platform/com/ComError.h"
#include "platform/xml/Dom.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Xml;

namespace {

QByteArray contents(const QString &path)
{
    QFile file(path);
    // An unreadable file gives a marker that no expected content equals, so the check fails
    // instead of matching empty bytes.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

void write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

TEST(XmlSave, WritesTheRootAloneInUtf8WithoutDeclarationKeepingPermissions)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.xml"));
    write(path, "old");
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup);
    Document doc;
    ASSERT_TRUE(doc.loadXML(QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"
                                           "<!--lead--><r a=\"\u00e9\">caf\u00e9 <![CDATA[<x>]]></r>")));
    // A backslash separator must reach the same file that filePath names.
    doc.save(dir.path() + QStringLiteral("\\out.xml"));
    EXPECT_EQ(contents(path), QByteArray("<r a=\"\xc3\xa9\">caf\xc3\xa9 <![CDATA[<x>]]></r>"));
    // 0x7077 keeps the owner, group and other bits and drops QFileDevice's user bits, which
    // describe the current user rather than the file's own mode.
    EXPECT_EQ(QFile::permissions(path) & 0x7077,
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup);
    // Only out.xml is left, so the save leaves no second file behind in the folder.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList(QStringLiteral("out.xml")));
    Document back;
    ASSERT_TRUE(back.load(path));
    EXPECT_EQ(back.documentElement().xml(), doc.documentElement().xml());
}

TEST(XmlSave, FailuresNameTheFileAndWriteNothing)
{
    QTemporaryDir dir;
    Document doc;
    ASSERT_TRUE(doc.loadXML(QStringLiteral("<r/>")));
    const QString readOnly = dir.filePath(QStringLiteral("readonly.xml"));
    write(readOnly, "<kept/>");
    QFile::setPermissions(readOnly, QFileDevice::ReadOwner | QFileDevice::ReadGroup);
    const QString noFolder = dir.filePath(QStringLiteral("missing/out.xml"));
    const QString target = dir.filePath(QStringLiteral("target.xml"));
    write(target, "<kept/>");
    Document empty;

    const std::vector<std::tuple<const char *, Document *, QString>> cases = {
        {"read-only target", &doc, readOnly},
        {"missing folder", &doc, noFolder},
        {"empty document", &empty, target},
    };
    for (const auto &[name, document, path] : cases) {
        try {
            document->save(path);
            ADD_FAILURE() << name;
        } catch (const Com::ComError &error) {
            EXPECT_TRUE(error.description().contains(path)) << name << ": " << error.description().toStdString();
            EXPECT_EQ(error.source(), QStringLiteral("Xml"));
        }
    }
    EXPECT_EQ(contents(readOnly), QByteArray("<kept/>"));
    EXPECT_EQ(contents(target), QByteArray("<kept/>"));
    EXPECT_FALSE(QFile::exists(noFolder));
    // Only readonly.xml and target.xml exist, so the failed saves created nothing.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2);
}
