/*
 * Table-driven checks of the shell's small helpers: path splitting and shortening, the
 * recent-files list, turning the program's arguments into one path, and splitting and merging date
 * and time. Each case of bad input is checked for the error number it raises and the label it adds
 * to the trail.
 */
#include "designer/shell/CommandLine.h"
#include "designer/shell/DateTimeParts.h"
#include "designer/shell/PathHelpers.h"
#include "designer/shell/RecentFiles.h"
#include "platform/com/DateValue.h"
#include "tests/support/ComErrorTesting.h"

#include <gtest/gtest.h>

using namespace Halvane;
using namespace Halvane::General;
using TestSupport::errorOf;

TEST(PathHelpers, SplitAtTheLastSeparatorOfEitherForm)
{
    const struct {
        const char *path;
        const char *folder; // nullptr: no folder (error 5)
        const char *file;
    } cases[] = {
        {"C:\\a.mjf", "C:\\", "a.mjf"},
        {"C:\\Jobs\\a.mjf", "C:\\Jobs", "a.mjf"},
        {"ab\\c", "ab", "c"},
        {"/home/ana/jobs/a.mjf", "/home/ana/jobs", "a.mjf"},
        {"/a.mjf", "/", "a.mjf"},
        {"jobs\\sub/a.mjf", "jobs\\sub", "a.mjf"},
        {"a.mjf", nullptr, "a.mjf"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path);
        const QString path = QString::fromUtf8(c.path);
        EXPECT_EQ(GetPathFileName(path), QString::fromUtf8(c.file));
        if (c.folder) {
            EXPECT_EQ(GetPathFolder(path), QString::fromUtf8(c.folder));
        } else {
            const Com::ComError error = errorOf([&] { GetPathFolder(path); });
            EXPECT_EQ(error.number(), 5);
            EXPECT_TRUE(error.source().endsWith(QLatin1String(" General.GetPathFolder() ")));
        }
    }
}

TEST(RecentFiles, FourMostRecentFirstOneEntryPerPathWhateverItsCase)
{
    RecentFiles list;
    // Five adds into a list that holds four drop the oldest, /j/1.mjf, and put the newest first.
    for (const char *path : {"/j/1.mjf", "/j/2.mjf", "/j/3.mjf", "/j/4.mjf", "/j/5.mjf"})
        list.AddMRUItem(QString::fromLatin1(path));
    EXPECT_EQ(list.Entries(), QStringList({QStringLiteral("/j/5.mjf"), QStringLiteral("/j/4.mjf"),
                                           QStringLiteral("/j/3.mjf"), QStringLiteral("/j/2.mjf")}));

    // A path that differs only in case replaces the old entry instead of adding one; it moves to
    // the front with the new spelling.
    list.AddMRUItem(QStringLiteral("/J/3.MJF"));
    EXPECT_EQ(list.Entries(), QStringList({QStringLiteral("/J/3.MJF"), QStringLiteral("/j/5.mjf"),
                                           QStringLiteral("/j/4.mjf"), QStringLiteral("/j/2.mjf")}));
    // Positions count from zero: after the move the list is /J/3.MJF, /j/5.mjf, /j/4.mjf,
    // /j/2.mjf, so /j/4.mjf sits at 2. The duplicate check ignores case, while GetIndexFormMRU
    // does not and gives -1 for the upper-case extension.
    EXPECT_EQ(list.CheckForDuplicateMRU(QStringLiteral("/j/4.MJF")), 2);
    EXPECT_EQ(list.GetIndexFormMRU(QStringLiteral("/j/4.MJF")), -1);
    EXPECT_EQ(list.GetIndexFormMRU(QStringLiteral("/j/4.mjf")), 2);
}

TEST(RecentFiles, LongFoldersAreShortened)
{
    const struct {
        const char *path;
        const char *shown;
    } cases[] = {
        {"C:\\Documents and Settings\\a.mjf", "C:\\Documents and Settings\\a.mjf"}, // a folder of 25
        {"C:\\Documents and Settings2\\a.mjf", "C:\\...\\a.mjf"},                  // and of 26
        {"C:\\Documents and Settings\\jobs\\a.mjf", "C:\\...\\a.mjf"},
        {"C:\\Jobs\\a.mjf", "C:\\Jobs\\a.mjf"},
        {"/home/ana/projects/designer/jobs/a.mjf", "/ho.../a.mjf"},
        {"a.mjf", "a.mjf"},
    };
    // A folder part longer than 25 characters is cut to its first three characters plus "...".
    // C:\Documents and Settings has 25 characters and stays; one more character gives
    // C:\...\a.mjf. The long POSIX folder becomes /ho... before /a.mjf, and a bare name has no
    // folder to cut.
    for (const auto &c : cases)
        EXPECT_EQ(ShortenPath(QString::fromUtf8(c.path)), QString::fromUtf8(c.shown)) << c.path;
}

TEST(CommandLine, TheWholeLineIsOnePathTakenFromTheCurrentFolder)
{
    const QString here = QStringLiteral("/home/ana/jobs");
    const struct {
        QStringList arguments;
        const char *line;
    } cases[] = {
        {{}, ""},
        {{QStringLiteral("  ")}, "  "},
        {{QStringLiteral("job.mjf")}, "/home/ana/jobs/job.mjf"},
        {{QStringLiteral("sub/my"), QStringLiteral("job.mjf")}, "/home/ana/jobs/sub/my job.mjf"},
        {{QStringLiteral("../job.mjf")}, "/home/ana/jobs/../job.mjf"},
        {{QStringLiteral("/tmp/job.mjf")}, "/tmp/job.mjf"},
        {{QStringLiteral("\"job.mjf\"")}, "/home/ana/jobs/\"job.mjf\""},
    };
    // The arguments are joined with single blanks into one path, and a relative one is put under
    // the current folder with '/', so "sub/my" and "job.mjf" give .../sub/my job.mjf. Nothing is
    // normalised or unquoted: ".." and quote marks stay, and an absolute path is kept. No
    // arguments give an empty line, and a blank argument stays blank without the folder.
    for (const auto &c : cases)
        EXPECT_EQ(commandLineOf(c.arguments, here), QString::fromUtf8(c.line)) << c.line;
}

TEST(DateTimeParts, TheDesignersLabelsJoinTheTrail)
{
    QString date = QStringLiteral("kept");
    QString time = QStringLiteral("kept");
    // Text that is not a date raises error 13 labelled with SplitDateTime, and both outputs keep
    // their previous values.
    const Com::ComError error = errorOf([&] { SplitDateTime(QStringLiteral("31/31/31 x"), date, time); });
    EXPECT_EQ(error.number(), 13);
    EXPECT_TRUE(error.source().endsWith(QLatin1String(" General.SplitDateTime() ")));
    EXPECT_EQ(date, QStringLiteral("kept"));
    EXPECT_EQ(time, QStringLiteral("kept"));
    EXPECT_TRUE(errorOf([] { MergeDateTime(QStringLiteral("a"), QString()); })
                    .source()
                    .endsWith(QLatin1String(" General.MergeDateTime() ")));

    const QDateTime noon(QDate(2024, 3, 5), QTime(12, 0));
    // A value in the general date form splits into a day string and a time string, here 45356 and
    // 5, and merging those two gives noon again.
    SplitDateTime(Com::generalDate(Com::dateValue(noon)), date, time);
    EXPECT_EQ(date, QStringLiteral("45356"));
    EXPECT_EQ(time, QStringLiteral("5"));
    EXPECT_EQ(Com::dateTimeOf(MergeDateTime(date, time)), noon);
}
