#include "platform/outside/ErrorLogEntry.h"
#include "platform/outside/ErrorLogger.h"
#include "tests/support/ChildCode.h"
#include "tests/support/Unprivileged.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <string>
#include <utility>
#include <vector>
#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

using Outside::ErrorLogger;

namespace {

// The step of this program's work on a shared log at which another program takes its whole turn:
// the first call, once the turn is set, that
enum class Step {
    None,
    // writes the log, whose disk then fills half-way through that write;
    Write,
    // syncs the log, which then fails;
    Sync,
    // locks the log, or, before any lock, removes or renames one of its names ("<log>", "<log>.old");
    Lock,
    // removes or renames one of its names.
    Move,
};

std::atomic<Step> turnAt{Step::None};
std::atomic<bool> logFull{false};
QByteArray sharedLog;
std::function<int()> otherTurn;
int otherExit = -1;

bool setAt(std::initializer_list<Step> steps)
{
    return std::ranges::find(steps, turnAt.load()) != steps.end();
}

bool isSharedLog(int fd)
{
    char link[PATH_MAX] = {};
    const std::string fdPath = "/proc/self/fd/" + std::to_string(fd);
    const ssize_t length = ::readlink(fdPath.c_str(), link, sizeof link - 1);
    return length > 0 && QByteArray(link, length) == sharedLog;
}

bool namesSharedLog(const char *path)
{
    return path == sharedLog || path == sharedLog + ".old";
}

void takeTurn()
{
    turnAt = Step::None;
    otherExit = TestSupport::inOtherProgram(otherTurn);
}

// Another program's turn at `step` of this one's work on the log `log`, for as long as it lives.
class Turn {
public:
    Turn(const QString &log, Step step, std::function<int()> other)
    {
        sharedLog = QFile::encodeName(log);
        otherTurn = std::move(other);
        otherExit = -1;
        turnAt = step;
    }
    ~Turn()
    {
        turnAt = Step::None;
        logFull = false;
    }
    Turn(const Turn &) = delete;
    Turn &operator=(const Turn &) = delete;

    // The other program's exit code; -1 when its turn never came or it did not end by itself.
    int otherEnded() const { return otherExit; }
};

} // namespace

extern "C" ssize_t write(int fd, const void *data, size_t length)
{
    static const auto real = reinterpret_cast<ssize_t (*)(int, const void *, size_t)>(::dlsym(RTLD_NEXT, "write"));
    if (setAt({Step::Write}) && isSharedLog(fd)) {
        takeTurn();
        logFull = true;
        return real(fd, data, length / 2);
    }
    if (logFull && isSharedLog(fd)) {
        errno = ENOSPC;
        return -1;
    }
    return real(fd, data, length);
}

extern "C" int fdatasync(int fd)
{
    static const auto real = reinterpret_cast<int (*)(int)>(::dlsym(RTLD_NEXT, "fdatasync"));
    if (setAt({Step::Sync}) && isSharedLog(fd)) {
        takeTurn();
        errno = EIO;
        return -1;
    }
    return real(fd);
}

extern "C" int flock(int fd, int operation)
{
    static const auto real = reinterpret_cast<int (*)(int, int)>(::dlsym(RTLD_NEXT, "flock"));
    if (setAt({Step::Lock}) && isSharedLog(fd))
        takeTurn();
    return real(fd, operation);
}

extern "C" int rename(const char *from, const char *to)
{
    static const auto real = reinterpret_cast<int (*)(const char *, const char *)>(::dlsym(RTLD_NEXT, "rename"));
    if (setAt({Step::Lock, Step::Move}) && namesSharedLog(from))
        takeTurn();
    return real(from, to);
}

extern "C" int unlink(const char *path)
{
    static const auto real = reinterpret_cast<int (*)(const char *)>(::dlsym(RTLD_NEXT, "unlink"));
    if (setAt({Step::Lock, Step::Move}) && namesSharedLog(path))
        takeTurn();
    return real(path);
}

namespace {

// The designer's limit, far above the logs of these tests.
constexpr double Roomy = 1000000.0;

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The descriptions of the whole entries of a log, as a reader finds them: an entry is its six
// lines, from " -- ERROR --" to the line of dashes; anything else (a torn entry) is passed over.
std::vector<std::string> wholeEntries(const QByteArray &log)
{
    const QList<QByteArray> lines = log.split('\n');
    const QByteArray description = "\tDESCRIPTION: ";
    std::vector<std::string> found;
    for (qsizetype i = 0; i + 5 < lines.size(); ++i) {
        if (lines[i] == " -- ERROR --\r" && lines[i + 1].startsWith("\tDATE   : ")
            && lines[i + 2].startsWith("\tNUMBER : ") && lines[i + 3].startsWith("\tSOURCE : ")
            && lines[i + 4].startsWith(description) && lines[i + 5] == QByteArray(60, '-') + '\r')
            found.push_back(lines[i + 4].mid(description.size()).chopped(1).toStdString());
    }
    return found;
}

// What another program does on the log of `base`: records `description` durably; 0 once on disk.
std::function<int()> recording(const QString &base, const QString &description, double maxBytes = Roomy)
{
    return [=] {
        return ErrorLogger().RecordDurably(description, QStringLiteral(" s "), base, maxBytes) ? 0 : 1;
    };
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
    EXPECT_TRUE(logger.RecordDurably(QStringLiteral("job 7 is recorded in no file"), QStringLiteral(" s "), base,
                                     1000000.0));
    EXPECT_EQ(readAll(base + QStringLiteral(".Log")).count("job 7 is recorded in no file"), 1);

    // Neither the log nor the system folder's can be made: the system's reason.
    const QByteArray home = qgetenv("ILBRAND_HOME");
    qputenv("ILBRAND_HOME", dir.filePath(QStringLiteral("file-not-folder")).toUtf8());
    QFile(dir.filePath(QStringLiteral("file-not-folder"))).open(QIODevice::WriteOnly);
    const QString unmade = dir.filePath(QStringLiteral("missing/folder/Halvane"));
    const Fs::Outcome unwritten =
        logger.RecordDurably(QStringLiteral("job 8"), QStringLiteral(" s "), unmade, 1000000.0);
    EXPECT_FALSE(unwritten);
    EXPECT_EQ(unwritten.reason(), QStringLiteral("No such file or directory"));
    qputenv("ILBRAND_HOME", home);
}

// Another program appends and syncs its entry while this one's append is under way, which then
// fails: the other's entry stays, since the log is only ever added to, and this one's goes to the
// system folder's log. A reader of whole entries passes over what the failure left, and finds the
// next entry whole.
TEST(ErrorLogger, AFailedAppendKeepsTheEntryAnotherProgramAppendedMeanwhile)
{
    const struct {
        const char *what;
        Step failing;
        std::vector<std::string> whole;
    } cases[] = {
        {"its sync fails", Step::Sync, {"before", "this", "other", "next"}},
        {"its disk fills half-way through its write", Step::Write, {"before", "other", "next"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString base = QFileInfo(dir.path()).canonicalFilePath() + QStringLiteral("/Shared");
        const QString log = base + QStringLiteral(".Log");
        const QString fallback = QDir(qEnvironmentVariable("ILBRAND_HOME")).filePath(QStringLiteral("Shared.Log"));
        ErrorLogger logger;
        ASSERT_TRUE(logger.RecordDurably(QStringLiteral("before"), QStringLiteral(" s "), base, Roomy));
        {
            const Turn turn(log, c.failing, recording(base, QStringLiteral("other")));
            EXPECT_TRUE(logger.RecordDurably(QStringLiteral("this"), QStringLiteral(" s "), base, Roomy));
            EXPECT_EQ(turn.otherEnded(), 0);
        }
        ASSERT_TRUE(logger.RecordDurably(QStringLiteral("next"), QStringLiteral(" s "), base, Roomy));
        EXPECT_EQ(wholeEntries(readAll(log)), c.whole);
        EXPECT_EQ(wholeEntries(readAll(fallback)), std::vector<std::string>{"this"});
        QFile::remove(fallback);
    }
}

// Two programs move the full log aside at once, the other one doing it all while this one is at
// the step named: every entry of the full log and both new ones stay, in the log or in
// "<log>.old"; only the older "<log>.old" gives way, as the limit wants.
TEST(ErrorLogger, TwoProgramsMovingAFullLogAsideAtOnceKeepEveryEntry)
{
    const struct {
        const char *what;
        Step at;
    } cases[] = {
        {"this one has the log open, not yet locked", Step::Lock},
        {"this one found it full and is moving it", Step::Move},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString base = QFileInfo(dir.path()).canonicalFilePath() + QStringLiteral("/Shared");
        const QString log = base + QStringLiteral(".Log");
        const QString old = log + QStringLiteral(".old");
        ASSERT_TRUE(Outside::appendErrorLog(old, 0, QStringLiteral(" s "), QString(), QStringLiteral("older")));
        ErrorLogger logger;
        for (const QString &entry : {QStringLiteral("full 1"), QStringLiteral("full 2")})
            ASSERT_TRUE(logger.RecordDurably(entry, QStringLiteral(" s "), base, Roomy));
        const double full = double(QFileInfo(log).size());
        {
            const Turn turn(log, c.at, recording(base, QStringLiteral("other"), full));
            EXPECT_TRUE(logger.RecordDurably(QStringLiteral("this"), QStringLiteral(" s "), base, full));
            EXPECT_EQ(turn.otherEnded(), 0);
        }
        std::vector<std::string> kept = wholeEntries(readAll(old));
        std::ranges::copy(wholeEntries(readAll(log)), std::back_inserter(kept));
        std::ranges::sort(kept);
        EXPECT_EQ(kept, std::vector<std::string>({"full 1", "full 2", "other", "this"}));
    }
}

// A log this user may write but not read (so that its end cannot be looked at) still takes entries.
TEST(ErrorLogger, ALogThisUserMayOnlyWriteTakesEntries)
{
    QTemporaryDir dir;
    const QString base = dir.filePath(QStringLiteral("Shared"));
    const QByteArray log = QFile::encodeName(base + QStringLiteral(".Log"));
    ASSERT_EQ(recording(base, QStringLiteral("first"))(), 0);
    ASSERT_TRUE(TestSupport::handOver(dir.path()));
    ASSERT_EQ(::chmod(log.constData(), 0222), 0);
    EXPECT_EQ(TestSupport::runUnprivileged(recording(base, QStringLiteral("second"))), 0);
    ASSERT_EQ(::chmod(log.constData(), 0644), 0);
    EXPECT_EQ(wholeEntries(readAll(QFile::decodeName(log))), std::vector<std::string>({"first", "second"}));
}
