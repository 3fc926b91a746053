#include "platform/outside/LanguageStep.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using Outside::LanguageStep;

// Only a language whose file exists and loads changes texts, and then only those it has.
TEST(LanguageStep, SetsTheTextsTheFileHasAndLeavesTheOthers)
{
    QTemporaryDir folder;
    QFile file(folder.filePath(QStringLiteral("ESP.lng")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[frmJob]\nCaption=Trabajo\ncmdOk=&Aceptar\n");
    file.close();

    QString caption = QStringLiteral("Job");
    QString cancel = QStringLiteral("&Cancel");
    const LanguageStep step(QStringLiteral("ESP"), folder.path());
    ASSERT_TRUE(step.loaded());
    EXPECT_TRUE(step.apply(QStringLiteral("frmJob"), QStringLiteral("caption"), caption));
    EXPECT_FALSE(step.apply(QStringLiteral("frmJob"), QStringLiteral("cmdCancel"), cancel));
    EXPECT_EQ(caption, QStringLiteral("Trabajo"));
    EXPECT_EQ(cancel, QStringLiteral("&Cancel"));
    QString button;
    EXPECT_TRUE(step.apply(QStringLiteral("FRMJOB"), QStringLiteral("cmdOk"), [&](const QString &t) { button = t; }));
    EXPECT_EQ(button, QStringLiteral("&Aceptar"));

    // A folder given with a trailing backslash is joined as given and still found.
    EXPECT_TRUE(LanguageStep(QStringLiteral("ESP"), folder.path() + QLatin1Char('\\')).loaded());

    const LanguageStep missing(QStringLiteral("ENG"), folder.path());
    EXPECT_FALSE(missing.loaded());
    EXPECT_FALSE(missing.apply(QStringLiteral("frmJob"), QStringLiteral("Caption"), caption));
    EXPECT_EQ(caption, QStringLiteral("Trabajo"));
}
