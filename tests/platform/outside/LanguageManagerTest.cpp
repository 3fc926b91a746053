#include "platform/outside/LanguageManager.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

void touch(const QString &path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
}

} // namespace

TEST(LanguageManager, ListsTheLanguageFilesOfAFolder)
{
    QTemporaryDir dir;
    for (const char *name : {"FRA.lng", "ENG.lng", "x.txt", "DEU.LNG", ".lng", "ITA.lng.bak"})
        touch(dir.filePath(QString::fromLatin1(name)));
    QDir(dir.path()).mkpath(QStringLiteral("POR.lng"));

    const Outside::LanguageManager manager;
    EXPECT_EQ(manager.GetLanguagesInstalled(dir.path(), QStringLiteral("|")), QStringLiteral("ENG|FRA"));
    EXPECT_EQ(manager.GetLanguagesInstalled(dir.path(), QString()), QStringLiteral("ENGFRA"));
    EXPECT_EQ(manager.GetLanguagesInstalled(QDir::toNativeSeparators(dir.path()).replace(QLatin1Char('/'), QLatin1Char('\\')),
                                            QStringLiteral(", ")),
              QStringLiteral("ENG, FRA"));
    EXPECT_EQ(manager.GetLanguagesInstalled(dir.filePath(QStringLiteral("none")), QStringLiteral("|")), QString());
    EXPECT_EQ(manager.GetLanguagesInstalled(QString(), QStringLiteral("|")), QString());
}
