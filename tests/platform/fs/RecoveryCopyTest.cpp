#include "platform/fs/RecoveryCopy.h"
#include "tests/platform/fs/SyncedFiles.h"
#include "tests/support/FileContent.h"
#include "tests/support/Unprivileged.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <string>

using namespace FsTesting;

namespace {

// The names in `folder`, one space between two.
std::string entriesOf(const QString &folder)
{
    return QDir(folder)
        .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)
        .join(QLatin1Char(' '))
        .toStdString();
}

// A copy of `file` laid as a save that never ended leaves it, linked to the file or not.
bool leaveCopy(const QString &file, const QByteArray &old, bool linked)
{
    const QString base = Fs::recoveryFolder() + QStringLiteral("/job.mjf.k3j9x2a7q0");
    return QDir().mkpath(Fs::recoveryFolder()) && TestSupport::writeFile(base + QStringLiteral(".recovery"), old)
           && (!linked || QFile::link(file, base + QStringLiteral(".origin")));
}

void forgetSyncs()
{
    std::lock_guard lock(syncedMutex);
    synced.clear();
}

bool lastSyncedIs(const QString &folder)
{
    std::lock_guard lock(syncedMutex);
    return !synced.empty() && synced.back().folder && synced.back().path == QFileInfo(folder).canonicalFilePath();
}

} // namespace

// A copy goes link first, then the copy, and its folder is synced once both are gone, whoever
// removes it: its save once the file is whole, or a start that finds it never completed or its
// file holding the same bytes again. A power loss then never brings back a linked copy of a
// whole file, which the next start would name as the old content of a damaged one.
TEST(RecoveryCopy, ARemovedCopyIsGoneForGoodWithItsLink)
{
    QTemporaryDir jobs;
    const QString file = QFileInfo(jobs.path()).canonicalFilePath() + QStringLiteral("/job.mjf");
    ASSERT_TRUE(TestSupport::writeFile(file, "<Job>new</Job>"));
    {
        SCOPED_TRACE("by its save, the file whole");
        Fs::RecoveryCopy copy;
        ASSERT_TRUE(copy.keep(file, "<Job>old</Job>"));
        forgetSyncs();
        const Fs::Outcome removed = copy.remove();
        EXPECT_TRUE(removed) << removed.reason().toStdString();
        EXPECT_EQ(entriesOf(Fs::recoveryFolder()), "");
        EXPECT_TRUE(lastSyncedIs(Fs::recoveryFolder()));
    }
    const struct {
        const char *name;
        QByteArray old;
        bool linked;
    } cases[] = {
        {"by a start, never completed", "<Job>o", false},
        {"by a start, its file holding the same bytes", "<Job>new</Job>", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(leaveCopy(file, c.old, c.linked));
        forgetSyncs();
        EXPECT_TRUE(Fs::leftRecoveryCopies().isEmpty());
        EXPECT_EQ(entriesOf(Fs::recoveryFolder()), "");
        EXPECT_TRUE(lastSyncedIs(Fs::recoveryFolder()));
    }
}

// A removal the system refuses is said, not passed over: the save that removes its copy learns
// which copy is left, linked, and why, since the next start will name that copy. The folder
// refuses as the user, whom root's check runs as.
TEST(RecoveryCopy, ACopyThatCannotBeRemovedIsSaid)
{
    ASSERT_TRUE(TestSupport::unprivilegedUser()) << "no user \"nobody\" for root to drop to";
    QTemporaryDir dir;
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    const QString root = QFileInfo(dir.path()).canonicalFilePath();
    const QString home = root + QStringLiteral("/home");
    const QString recovery = home + QStringLiteral("/Recovery");
    const QString file = root + QStringLiteral("/job.mjf");
    const QString said = home + QStringLiteral("/said");
    ASSERT_TRUE(TestSupport::writeFile(file, "<Job>new</Job>"));
    ASSERT_TRUE(QDir().mkdir(home) && TestSupport::handOver(home));

    const int code = TestSupport::runUnprivileged([&] {
        qputenv("ILBRAND_HOME", QFile::encodeName(home));
        Fs::RecoveryCopy copy;
        if (!copy.keep(file, "<Job>old</Job>") || ::chmod(QFile::encodeName(recovery).constData(), 0555) != 0)
            return 1;
        const Fs::Outcome removed = copy.remove();
        return ::chmod(QFile::encodeName(recovery).constData(), 0700) == 0
                       && TestSupport::writeFile(said, removed.reason().toUtf8())
                   ? 0
                   : 1;
    });
    ASSERT_EQ(code, 0);
    const QString reason = QString::fromUtf8(TestSupport::fileContent(said));
    const QStringList left = QDir(recovery).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
    ASSERT_EQ(left.size(), 2) << entriesOf(recovery);
    const QString copy = recovery + QLatin1Char('/') + left.filter(QStringLiteral(".recovery")).value(0);
    EXPECT_EQ(reason.toStdString(), QStringLiteral("the copy of its old content \"%1\" could not be removed: %2")
                                        .arg(copy, QString::fromLocal8Bit(std::strerror(EACCES)))
                                        .toStdString());
    EXPECT_EQ(TestSupport::fileContent(copy), "<Job>old</Job>");
}
