#include "platform/outside/ErrorLogEntry.h"
#include "platform/outside/ErrorLogger.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using Outside::ErrorLogger;

namespace {

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// What a reporter passes: the two calls of one report.
bool report(const QString &basePath, Com::ComError &error, const QString &extra = {}, double maxBytes = 1000000.0)
{
    ErrorLogger logger;
    const bool first = logger.RecordError(0, error.description(), QStringLiteral("Job - Sensor Script"),
                                          error.source(), error, 0, basePath, maxBytes, 0, 0, extra, 0);
    const bool second = logger.RecordError(0, error.description(), QStringLiteral("Job - Sensor Script"),
                                           error.source(), error, 1, basePath, maxBytes, 0, 0, extra, 0);
    return first && second;
}

} // namespace

TEST(ErrorLogger, EntryBytes)
{
    const QDateTime when(QDate(2024, 3, 9), QTime(7, 5, 3));
    const QString date = QLocale::system().toString(when.date(), QLocale::ShortFormat) + QStringLiteral(" 07:05:03");
    const QByteArray expected = " -- ERROR --\r\n"
                                "\tDATE   : " + date.toUtf8() + "\r\n"
                                "\tNUMBER : -2147467259\r\n"
                                "\tSOURCE :  cJob.SetType()   UCScript.Validate() \r\n"
                                "\tDESCRIPTION: Fallo en el guión: «x»\r\n"
                                "------------------------------------------------------------\r\n";
    EXPECT_EQ(Outside::errorLogEntry(-2147467259, QStringLiteral(" cJob.SetType() "),
                                     QStringLiteral("  UCScript.Validate() "),
                                     QStringLiteral("Fallo en el guión: «x»"), when)
                  .toUtf8(),
              expected);
}

// One report appends exactly one entry (mode 0) to the log of the base path; the error is left
// as it was; a full log is moved aside first.
TEST(ErrorLogger, RecordErrorAppendsOneEntryPerReport)
{
    QTemporaryDir dir;
    Com::ComError error(91, QStringLiteral("Object variable or With block variable not set"),
                        QStringLiteral(" cJob.SetType()  UCScript.Validate() "));

    const QString base = dir.filePath(QStringLiteral("Halvane"));
    QString windowsForm = base;
    windowsForm.replace(QLatin1Char('/'), QLatin1Char('\\'));
    const QDateTime before = QDateTime::currentDateTime();
    ASSERT_TRUE(report(windowsForm, error));
    const QDateTime after = QDateTime::currentDateTime();

    const QByteArray written = readAll(base + QStringLiteral(".Log"));
    auto entryAt = [&](const QDateTime &when) {
        return Outside::errorLogEntry(91, error.source(), QString(), error.description(), when).toUtf8();
    };
    EXPECT_TRUE(written == entryAt(before) || written == entryAt(after)) << written.toStdString();
    EXPECT_EQ(error.number(), 91);
    EXPECT_EQ(error.source(), QStringLiteral(" cJob.SetType()  UCScript.Validate() "));

    // A folder as base path (a job control's data-exchange folder): the program's log inside it.
    ASSERT_TRUE(report(dir.path(), error, QStringLiteral("(while saving)")));
    const QString program = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    const QByteArray inFolder = readAll(dir.filePath(program + QStringLiteral(".Log")));
    EXPECT_EQ(inFolder.count(" -- ERROR --"), 1);
    EXPECT_TRUE(inFolder.contains("DESCRIPTION: Object variable or With block variable not set (while saving)\r\n"));

    // A log at its limit is moved aside before the next entry.
    ASSERT_TRUE(report(base, error, QString(), double(written.size())));
    EXPECT_EQ(readAll(base + QStringLiteral(".Log.old")), written);
    EXPECT_EQ(readAll(base + QStringLiteral(".Log")).count(" -- ERROR --"), 1);
}

TEST(ErrorLogger, UnwritableLogFallsBackAndNeverRaises)
{
    QTemporaryDir dir;
    Com::ComError error(5, QStringLiteral("Invalid procedure call or argument"), QStringLiteral(" x "));
    const QString base = dir.filePath(QStringLiteral("missing/folder/Tressik"));
    EXPECT_TRUE(report(base, error));
    const QString fallback = QDir(qEnvironmentVariable("ILBRAND_HOME")).filePath(QStringLiteral("Tressik.Log"));
    EXPECT_TRUE(readAll(fallback).contains("Invalid procedure call or argument"));
    QFile::remove(fallback);

    // Neither place can be written: false, no error.
    const QByteArray home = qgetenv("ILBRAND_HOME");
    qputenv("ILBRAND_HOME", dir.filePath(QStringLiteral("file-not-folder")).toUtf8());
    QFile(dir.filePath(QStringLiteral("file-not-folder"))).open(QIODevice::WriteOnly);
    ErrorLogger logger;
    EXPECT_FALSE(logger.RecordError(0, error.description(), QString(), error.source(), error, 0, base, 1000000.0,
                                    0, 0, QString(), 0));
    qputenv("ILBRAND_HOME", home);
}

TEST(ErrorLogger, ADurableEntryIsWrittenOnceOrNamesWhyNot)
{
    QTemporaryDir dir;
    const QString base = dir.filePath(QStringLiteral("Halvane"));
    ErrorLogger logger;
    EXPECT_EQ(logger.RecordDurably(QStringLiteral("job 7 is recorded in no file"), QStringLiteral(" s "), base, 1000000.0),
              QString());
    EXPECT_EQ(readAll(base + QStringLiteral(".Log")).count("job 7 is recorded in no file"), 1);

    // Neither the log nor the system folder's can be made: the system's reason.
    const QByteArray home = qgetenv("ILBRAND_HOME");
    qputenv("ILBRAND_HOME", dir.filePath(QStringLiteral("file-not-folder")).toUtf8());
    QFile(dir.filePath(QStringLiteral("file-not-folder"))).open(QIODevice::WriteOnly);
    EXPECT_EQ(logger.RecordDurably(QStringLiteral("job 8"), QStringLiteral(" s "),
                                   dir.filePath(QStringLiteral("missing/folder/Halvane")), 1000000.0),
              QStringLiteral("No such file or directory"));
    qputenv("ILBRAND_HOME", home);
}
