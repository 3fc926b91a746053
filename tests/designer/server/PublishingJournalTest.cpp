// The journal of publications under way to a server, in the system folder.
#include "designer/server/PublishingJournal.h"
#include "tests/support/TempSystemFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using Halvane::PublishingJournal;

namespace {

QString journalFile(const TestSupport::TempSystemFolder &home)
{
    const QStringList files = QDir(home.filePath(QStringLiteral("Publishing"))).entryList(QDir::Files);
    return files.size() == 1 ? home.filePath(QStringLiteral("Publishing/") + files.first()) : QString();
}

QStringList pendingOf(const QList<PublishingJournal::Entry> &entries)
{
    QStringList pending;
    for (const PublishingJournal::Entry &entry : entries)
        pending.append(entry.pending);
    return pending;
}

} // namespace

TEST(PublishingJournalTest, EntriesAreOpenUntilClosedByTheirTokenOrTheirPendingFileThenTheJournalIsEmptied)
{
    const TestSupport::TempSystemFolder home;
    const PublishingJournal journal(QStringLiteral("http://server/a"));
    EXPECT_TRUE(journal.openEntries().isEmpty());
    // Odd names (a tab, a line break) stay whole.
    ASSERT_TRUE(journal.open({QStringLiteral("/f/.a\t1.ilbpending"), QStringLiteral("/f/A\nB.mjf"), QStringLiteral("t1")}));
    ASSERT_TRUE(journal.open({QStringLiteral("/f/.b.ilbpending"), QStringLiteral("/f/B.mjf"), QStringLiteral("t2")}));
    ASSERT_TRUE(journal.open({QStringLiteral("/f/.b.ilbpending"), QStringLiteral("/f/B.mjf"), QStringLiteral("t3")}));
    EXPECT_EQ(journal.openEntries().first().source, QStringLiteral("/f/A\nB.mjf"));
    // Another server's journal is its own.
    EXPECT_TRUE(PublishingJournal(QStringLiteral("http://server/b")).openEntries().isEmpty());

    journal.close({QStringLiteral("t2")});
    EXPECT_EQ(pendingOf(journal.openEntries()),
              (QStringList{QStringLiteral("/f/.a\t1.ilbpending"), QStringLiteral("/f/.b.ilbpending")}));
    EXPECT_TRUE(journal.isOpen(QStringLiteral("/f/.b.ilbpending")));
    journal.closeFor(QStringLiteral("/f/.b.ilbpending"));
    EXPECT_FALSE(journal.isOpen(QStringLiteral("/f/.b.ilbpending")));
    journal.close({QStringLiteral("t1")});
    EXPECT_TRUE(journal.openEntries().isEmpty());
    EXPECT_EQ(QFileInfo(journalFile(home)).size(), 0);
}

TEST(PublishingJournalTest, AnEntryLeftOpenKeepsTheJournalSmallAndALineCutShortIsNone)
{
    const TestSupport::TempSystemFolder home;
    const PublishingJournal journal(QStringLiteral("http://server/a"));
    ASSERT_TRUE(journal.open({QStringLiteral("/f/.left.ilbpending"), QStringLiteral("/f/Left.mjf"), QStringLiteral("left")}));
    qint64 largest = 0;
    for (int i = 0; i < 1000; ++i) {
        const QString token = QString::number(i);
        ASSERT_TRUE(journal.open({QStringLiteral("/f/.j.ilbpending"), QStringLiteral("/f/J.mjf"), token}));
        journal.close({token});
        largest = qMax(largest, QFileInfo(journalFile(home)).size());
    }
    EXPECT_LT(largest, 16 * 1024);
    EXPECT_EQ(pendingOf(journal.openEntries()), QStringList{QStringLiteral("/f/.left.ilbpending")});

    QFile file(journalFile(home));
    ASSERT_TRUE(file.open(QIODevice::Append));
    file.write("+\t%2Ff%2F.cut.ilbpending\t%2Ff");
    file.close();
    EXPECT_EQ(pendingOf(journal.openEntries()), QStringList{QStringLiteral("/f/.left.ilbpending")});
    // The next line is whole all the same.
    ASSERT_TRUE(journal.open({QStringLiteral("/f/.next.ilbpending"), QStringLiteral("/f/Next.mjf"), QStringLiteral("next")}));
    EXPECT_EQ(pendingOf(journal.openEntries()),
              (QStringList{QStringLiteral("/f/.left.ilbpending"), QStringLiteral("/f/.next.ilbpending")}));
}
