#include "platform/com/ProgramStart.h"
#include "platform/fs/AtomicWrite.h"
#include "tests/support/FileContent.h"
#include "tests/support/Unprivileged.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

// A program of the suite that saves past its file-size limit lives on, whether the save stages a
// file beside the job or, in a folder that takes no new file, writes it in place, where the copy
// of the old content, longer than the limit too, meets the limit first. The start every program
// makes ignores SIGXFSZ, so the write fails with EFBIG and the save is refused with that reason:
// the job byte for byte as it was, its modification time too, nothing staged left beside it, no
// recovery copy kept. The save runs in a child that starts as the programs do, as the user whom
// root's check runs as, so that the folder's refusal holds for root too.
TEST(SaveSizeLimit, ASavePastTheLimitIsRefusedWithItsReasonAndTheProgramLivesOn)
{
    ASSERT_TRUE(TestSupport::unprivilegedUser()) << "no user \"nobody\" for root to drop to";
    const struct {
        const char *name;
        mode_t folderMode;
    } cases[] = {{"staged beside the job", 0755}, {"written in place", 0555}};
    const QByteArray old = "<Job><Description>" + QByteArray(9000, 'o') + "</Description></Job>";
    const QByteArray content = "<Job><Description>" + QByteArray(8000, 'n') + "</Description></Job>";
    const timespec longAgo{1000000000, 0};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
        const QString root = QFileInfo(dir.path()).canonicalFilePath();
        const QString home = root + QStringLiteral("/home");
        const QString folder = root + QStringLiteral("/jobs");
        const QString file = folder + QStringLiteral("/job.mjf");
        const QString said = home + QStringLiteral("/said");
        ASSERT_TRUE(QDir().mkdir(home) && QDir().mkdir(folder) && TestSupport::writeFile(file, old));
        const timespec times[2] = {longAgo, longAgo};
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(file).constData(), times, 0), 0);
        ASSERT_TRUE(TestSupport::handOver(home) && TestSupport::handOver(folder));
        ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), c.folderMode), 0);

        // 0: refused, its reason in `said`; 1: saved, or the reason not kept; -1: killed.
        const int code = TestSupport::runUnprivileged([&] {
            qputenv("ILBRAND_HOME", QFile::encodeName(home));
            Com::startProgram();
            const rlimit limit{4096, 4096};
            if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
                return 1;
            const Fs::WriteResult result =
                Fs::writeAtomically(file, [&](QIODevice &out) { return out.write(content) == content.size(); }, Fs::Expected::confirmed());
            return !result && TestSupport::writeFile(said, result.reason().toUtf8()) ? 0 : 1;
        });
        const QStringList beside = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
        ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0755), 0);
        EXPECT_EQ(code, 0) << "-1: the save ended the program";
        const QString reason = QString::fromUtf8(TestSupport::fileContent(said));
        EXPECT_TRUE(reason.endsWith(QString::fromLocal8Bit(std::strerror(EFBIG)))) << reason.toStdString();
        EXPECT_EQ(TestSupport::fileContent(file), old);
        struct stat after {};
        ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &after), 0);
        EXPECT_EQ(after.st_mtim.tv_sec, longAgo.tv_sec);
        EXPECT_EQ(beside.join(QLatin1Char(' ')).toStdString(), "job.mjf");
        const QStringList kept = QDir(home + QStringLiteral("/Recovery")).entryList(QDir::Files | QDir::System);
        EXPECT_EQ(kept.join(QLatin1Char(' ')).toStdString(), "");
    }
}
