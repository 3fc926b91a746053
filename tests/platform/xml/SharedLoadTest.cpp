#include "platform/xml/SharedLoad.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include <sys/stat.h>
#include <utime.h>

namespace {

void write(const QString &file, const QByteArray &content)
{
    QFile output(file);
    ASSERT_TRUE(output.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(output.write(content), content.size());
}

// Dates the file as changed a minute ago, so that it counts as settled.
void age(const QString &file, int minutes = 1)
{
    const utimbuf times{::time(nullptr) - 60 * minutes, ::time(nullptr) - 60 * minutes};
    ASSERT_EQ(::utime(QFile::encodeName(file).constData(), &times), 0);
}

QString rootName(const QString &file)
{
    Xml::Document document;
    return Xml::loadShared(document, file) ? document.documentElement().nodeName() : QStringLiteral("<failed>");
}

} // namespace

// A settled file is parsed once and handed out again; any change to it is seen on the next
// load, be it in place with the same size, by a new file renamed over it, or within the second
// it was read in. A failed load is not kept.
TEST(SharedLoad, KeepsASettledFileUntilItChanges)
{
    QTemporaryDir dir;
    const QString file = QDir(dir.path()).filePath(QStringLiteral("settings.xml"));
    EXPECT_EQ(rootName(file), QStringLiteral("<failed>"));
    write(file, "<first/>");
    EXPECT_EQ(rootName(file), QStringLiteral("first"));

    // Fresh: not kept, so a change in the same instant with the same size is still seen.
    write(file, "<other/>");
    EXPECT_EQ(rootName(file), QStringLiteral("other"));

    age(file, 2);
    Xml::Document one;
    Xml::Document two;
    ASSERT_TRUE(Xml::loadShared(one, file));
    ASSERT_TRUE(Xml::loadShared(two, file));
    EXPECT_EQ(one.documentElement(), two.documentElement());

    write(file, "<third/>");
    age(file, 1);
    EXPECT_EQ(rootName(file), QStringLiteral("third"));

    const QString replacement = file + QStringLiteral(".new");
    write(replacement, "<fourth/>");
    age(replacement, 1);
    ASSERT_EQ(::rename(QFile::encodeName(replacement).constData(), QFile::encodeName(file).constData()), 0);
    EXPECT_EQ(rootName(file), QStringLiteral("fourth"));

    write(file, "<broken");
    age(file, 1);
    EXPECT_EQ(rootName(file), QStringLiteral("<failed>"));
    ASSERT_TRUE(QFile::remove(file));
    EXPECT_EQ(rootName(file), QStringLiteral("<failed>"));
}

// A file this thread wrote is kept at once, as the document written. Should its writer change
// that document all the same, the file is read again; and so it is once another writer replaces
// the file.
TEST(SharedLoad, KeepsAFileThisThreadWroteWithoutSettling)
{
    QTemporaryDir dir;
    const QString file = QDir(dir.path()).filePath(QStringLiteral("settings.xml"));
    Xml::Document written;
    ASSERT_TRUE(written.loadXML(QStringLiteral("<Settings><Paths/></Settings>")));
    written.save(file);
    Xml::keepWritten(file, written, "<Settings><Paths/></Settings>");

    Xml::Document one;
    Xml::Document two;
    ASSERT_TRUE(Xml::loadShared(one, file));
    ASSERT_TRUE(Xml::loadShared(two, file));
    EXPECT_EQ(one.documentElement(), written.documentElement());
    EXPECT_EQ(two.documentElement(), written.documentElement());

    written.documentElement().appendChild(written.createElement(QStringLiteral("Later")));
    Xml::Document reread;
    ASSERT_TRUE(Xml::loadShared(reread, file));
    EXPECT_NE(reread.documentElement(), written.documentElement());
    EXPECT_EQ(reread.documentElement().xml(), QStringLiteral("<Settings><Paths/></Settings>"));

    const QString replacement = file + QStringLiteral(".new");
    write(replacement, "<Settings><Other/></Settings>");
    ASSERT_EQ(::rename(QFile::encodeName(replacement).constData(), QFile::encodeName(file).constData()), 0);
    EXPECT_EQ(rootName(file), QStringLiteral("Settings"));
    Xml::Document three;
    ASSERT_TRUE(Xml::loadShared(three, file));
    EXPECT_EQ(three.documentElement().xml(), QStringLiteral("<Settings><Other/></Settings>"));
}

// What a writer keeps is handed out only while the file holds what it wrote: the file rewritten
// in place or replaced by another program, with the same size, between the write and the keep
// (its stamp then the one kept) is read again, not taken for the written document.
TEST(SharedLoad, KeepsAWrittenDocumentOnlyWhileTheFileHoldsWhatWasWritten)
{
    const std::vector<std::pair<const char *, std::function<void(const QString &, const QByteArray &)>>> changes = {
        {"written in place", [](const QString &file, const QByteArray &content) { write(file, content); }},
        {"replaced", [](const QString &file, const QByteArray &content) {
             const QString replacement = file + QStringLiteral(".new");
             write(replacement, content);
             ASSERT_EQ(::rename(QFile::encodeName(replacement).constData(), QFile::encodeName(file).constData()), 0);
         }},
    };
    for (const auto &[how, change] : changes) {
        SCOPED_TRACE(how);
        QTemporaryDir dir;
        const QString file = QDir(dir.path()).filePath(QStringLiteral("settings.xml"));
        Xml::Document written;
        ASSERT_TRUE(written.loadXML(QStringLiteral("<Settings><Mine/></Settings>")));
        written.save(file);
        change(file, "<Settings><Here/></Settings>");
        Xml::keepWritten(file, written, "<Settings><Mine/></Settings>");
        Xml::Document read;
        ASSERT_TRUE(Xml::loadShared(read, file));
        EXPECT_EQ(read.documentElement().xml(), QStringLiteral("<Settings><Here/></Settings>"));
    }
}
