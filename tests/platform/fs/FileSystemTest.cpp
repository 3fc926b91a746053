#include "platform/fs/FileSystem.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Fs;

TEST(FileSystem, ExistenceTestsTellFilesFromFoldersAndAcceptWindowsPaths)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkdir(QStringLiteral("sub"));
    QFile file(dir.filePath(QStringLiteral("sub/a.sk")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    const QString windowsForm = dir.path() + QStringLiteral("\\sub\\a.sk");
    EXPECT_TRUE(FileExists(windowsForm));
    EXPECT_FALSE(FileExists(dir.filePath(QStringLiteral("sub"))));
    EXPECT_FALSE(FileExists(QString()));
    EXPECT_TRUE(FolderExists(dir.path() + QStringLiteral("\\sub")));
    EXPECT_FALSE(FolderExists(windowsForm));
    EXPECT_FALSE(FolderExists(QString()));
}

TEST(FileSystem, FolderFilesAreOwnFilesSortedByName)
{
    QTemporaryDir dir;
    for (const char *name : {"b.sk", "a.sk", "C.xml"}) {
        QFile f(dir.filePath(QString::fromUtf8(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    QDir(dir.path()).mkdir(QStringLiteral("folder.sk"));
    EXPECT_EQ(FolderFiles(dir.path()),
              (QStringList{QStringLiteral("C.xml"), QStringLiteral("a.sk"), QStringLiteral("b.sk")}));
    EXPECT_TRUE(FolderFiles(dir.filePath(QStringLiteral("missing"))).isEmpty());
}

TEST(FileSystem, SystemFolderComesFromTheEnvironment)
{
    const QByteArray saved = qgetenv("ILBRAND_HOME");
    qputenv("ILBRAND_HOME", "/tmp/some/home/");
    EXPECT_EQ(GetSpecialFolder(WindowsFolder), QStringLiteral("/tmp/some/home"));
    qunsetenv("ILBRAND_HOME");
    qputenv("XDG_CONFIG_HOME", "/tmp/xdg");
    EXPECT_EQ(GetSpecialFolder(WindowsFolder), QStringLiteral("/tmp/xdg/ilbrand"));
    EXPECT_EQ(GetSpecialFolder(1), QString());
    qputenv("ILBRAND_HOME", saved);
}
