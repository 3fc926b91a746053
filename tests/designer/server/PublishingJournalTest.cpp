// The journal of publications under way to a server, in the system folder.
#include "designer/server/PublishingJournal.h"
#include "tests/designer/server/RecordHolder.h"
#include "tests/support/TempSystemFolder.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <functional>
#include <optional>

using Halvane::PublishingJournal;

namespace {

// The journal file is the only file in the system folder's Publishing folder. Any other count
// gives an empty name, whose QFileInfo size reads 0.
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

// Every entry shares the same kind, id 7, description and record, so only the pending path, source
// and token tell them apart.
PublishingJournal::Entry entry(const QString &pending, const QString &source, const QString &token)
{
    return {pending, source, token, QStringLiteral("job"), 7, QStringLiteral("Pump"), QStringLiteral("print")};
}

} // namespace

TEST(PublishingJournalTest, EntriesAreOpenUntilClosedByTheirOwnTokenThenTheJournalIsEmptied)
{
    const TestSupport::TempSystemFolder home;
    const PublishingJournal journal(QStringLiteral("http://server/a"));
    EXPECT_TRUE(journal.openEntries()->isEmpty());
    // Odd names (a tab, a line break) stay whole.
    ASSERT_TRUE(journal.open(entry(QStringLiteral("/f/.a\t1.ilbpending"), QStringLiteral("/f/A\nB.mjf"), QStringLiteral("t1"))));
    // Two entries for the same pending file, told apart only by their tokens t2 and t3; both are
    // open at once.
    ASSERT_TRUE(journal.open(entry(QStringLiteral("/f/.b.ilbpending"), QStringLiteral("/f/B.mjf"), QStringLiteral("t2"))));
    ASSERT_TRUE(journal.open(entry(QStringLiteral("/f/.b.ilbpending"), QStringLiteral("/f/B.mjf"), QStringLiteral("t3"))));
    // openEntries keeps the order entries were opened in, so first() is the entry for .a, with its
    // tab and line break read back whole.
    const PublishingJournal::Entry first = journal.openEntries()->first();
    EXPECT_EQ(first.source, QStringLiteral("/f/A\nB.mjf"));
    // What names its server entry when its files are gone.
    EXPECT_EQ(first.kind, QStringLiteral("job"));
    EXPECT_EQ(first.id, 7);
    EXPECT_EQ(first.description, QStringLiteral("Pump"));
    EXPECT_EQ(first.record, QStringLiteral("print"));
    // Another server's journal is its own.
    EXPECT_TRUE(PublishingJournal(QStringLiteral("http://server/b")).openEntries()->isEmpty());

    // Closing one entry of a pending file leaves the others of that file open.
    EXPECT_TRUE(journal.close({QStringLiteral("t2")}));
    // The .b pending file is still listed once, through t3; closing t2 did not close it.
    EXPECT_EQ(pendingOf(*journal.openEntries()),
              (QStringList{QStringLiteral("/f/.a\t1.ilbpending"), QStringLiteral("/f/.b.ilbpending")}));
    // One close can take several tokens; once none is left open the journal file is cut to zero
    // bytes.
    EXPECT_TRUE(journal.close({QStringLiteral("t1"), QStringLiteral("t3")}));
    EXPECT_TRUE(journal.openEntries()->isEmpty());
    EXPECT_EQ(QFileInfo(journalFile(home)).size(), 0);
}

TEST(PublishingJournalTest, AJournalAnEarlierBuildLeftIsRead)
{
    const TestSupport::TempSystemFolder home;
    const PublishingJournal journal(QStringLiteral("http://server/a"));
    // The journal's folder is created only on its first write, so the test makes it before laying
    // the old file there by hand.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(journal.path()).absolutePath()));
    QFile file(journal.path());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // These are lines with four fields: an op, a percent-encoded pending path and source, and a
    // token. A "=" line closes by pending path, so .gone is closed before the new entry is added.
    file.write("+\t%2Ff%2F.old.ilbpending\t%2Ff%2FOld.mjf\told\n"
               "+\t%2Ff%2F.gone.ilbpending\t%2Ff%2FGone.mjf\tgone\n"
               "=\t%2Ff%2F.gone.ilbpending\n");
    file.close();
    ASSERT_TRUE(journal.open(entry(QStringLiteral("/f/.new.ilbpending"), QStringLiteral("/f/New.mjf"), QStringLiteral("new"))));
    const QList<PublishingJournal::Entry> open = *journal.openEntries();
    EXPECT_EQ(pendingOf(open), (QStringList{QStringLiteral("/f/.old.ilbpending"), QStringLiteral("/f/.new.ilbpending")}));
    EXPECT_EQ(open.first().source, QStringLiteral("/f/Old.mjf"));
    // A line without an id reads as 0; the entry opened by this build keeps its 7.
    EXPECT_EQ(open.first().id, 0);
    EXPECT_EQ(open.last().id, 7);
    EXPECT_TRUE(journal.close({QStringLiteral("old"), QStringLiteral("new")}));
    EXPECT_TRUE(journal.openEntries()->isEmpty());
}

TEST(PublishingJournalTest, ALockHeldElsewhereIsWaitedForThroughTheWaitGiven)
{
    const TestSupport::TempSystemFolder home;
    QStringList holders;
    // A wait is given the holder's description and a probe that takes the lock. This one records
    // the description, returns false to give up when `until` is false, and otherwise spins on the
    // probe until it succeeds.
    const auto waitFor = [&](const std::function<bool()> &until) {
        return [&holders, until](const QString &holder, const std::function<bool()> &locked) {
            holders.append(holder);
            if (!until())
                return false;
            while (!locked()) {
            }
            return true;
        };
    };
    const PublishingJournal plain(QStringLiteral("http://server/a"));
    ASSERT_TRUE(plain.open(entry(QStringLiteral("/f/.a.ilbpending"), QStringLiteral("/f/A.mjf"), QStringLiteral("t1"))));
    // RecordHolder takes the journal's lock from a process whose pid it reports, so the reader
    // must wait for it.
    RecordHolder other(plain.path());
    ASSERT_TRUE(other.holding());
    const PublishingJournal cancelled(QStringLiteral("http://server/a"), waitFor([] { return false; }));
    // Giving up is neither a failure nor an empty journal: givenUp() tells it apart.
    EXPECT_TRUE(cancelled.openEntries().givenUp());
    ASSERT_EQ(holders.size(), 1);
    EXPECT_TRUE(holders.first().startsWith(QStringLiteral("PID %1").arg(other.pid()))) << qPrintable(holders.first());
    // This wait releases the holder first and then spins until the lock comes, so the read goes on
    // and finds t1; the wait is called exactly once more.
    const PublishingJournal waiting(QStringLiteral("http://server/a"), waitFor([&] {
        other.release();
        return true;
    }));
    EXPECT_EQ(waiting.openEntries()->size(), 1);
    EXPECT_EQ(holders.size(), 2);
}
// The wait asks again by name: it ends however the holder lets the journal go, also when the
// holder renamed or removed it and lives on, keeping that file's lock.
TEST(PublishingJournalTest, AWaitForTheJournalEndsHoweverItsHolderLetsItGo)
{
    struct End {
        QString name;
        std::optional<RecordHolder::Ending> how;
        RecordHolder::Afterwards afterwards = RecordHolder::Afterwards::Exits;
    };
    QList<End> ends;
    // Each way of ending is run twice, once with the holder exiting and once living on.
    for (const auto &ending : RecordHolder::Endings) {
        ends.append({QLatin1String(ending.name), ending.how});
        ends.append({QLatin1String(ending.name) + QStringLiteral(", and lives on"), ending.how,
                     RecordHolder::Afterwards::LivesOn});
    }
    ends.append({QStringLiteral("is killed"), std::nullopt});
    for (const End &end : ends) {
        SCOPED_TRACE(end.name.toStdString());
        const TestSupport::TempSystemFolder home;
        const PublishingJournal plain(QStringLiteral("http://server/a"));
        ASSERT_TRUE(plain.open(entry(QStringLiteral("/f/.a.ilbpending"), QStringLiteral("/f/A.mjf"), QStringLiteral("t1"))));
        RecordHolder other(plain.path());
        ASSERT_TRUE(other.holding());
        bool ended = false;
        const PublishingJournal waiting(QStringLiteral("http://server/a"),
                                        [&](const QString &, const std::function<bool()> &done) {
                                            // With no Ending, the holder is let go through
                                            // release().
                                            if (end.how) {
                                                EXPECT_TRUE(other.end(*end.how, home.filePath(QStringLiteral("elsewhere")),
                                                                      end.afterwards));
                                            } else {
                                                other.release();
                                            }
                                            // The probe is asked again for up to 5 s, and the wait
                                            // reports whether the lock came, so a wait that never
                                            // ends fails the open.
                                            const QDeadlineTimer deadline(5000);
                                            while (!ended && !deadline.hasExpired())
                                                ended = done();
                                            return ended;
                                        });
        ASSERT_TRUE(waiting.open(entry(QStringLiteral("/f/.b.ilbpending"), QStringLiteral("/f/B.mjf"), QStringLiteral("t2"))));
        EXPECT_TRUE(ended);
        // Only letting go, or release(), leaves the file holding t1 at the journal's name. The
        // other endings move or remove it, so the journal read by name holds t2 alone.
        const bool kept = !end.how || *end.how == RecordHolder::Ending::LetGo;
        EXPECT_EQ(pendingOf(*waiting.openEntries()),
                  kept ? (QStringList{QStringLiteral("/f/.a.ilbpending"), QStringLiteral("/f/.b.ilbpending")})
                       : QStringList{QStringLiteral("/f/.b.ilbpending")});
    }
}

TEST(PublishingJournalTest, AnEntryLeftOpenKeepsTheJournalSmallAndALineCutShortIsNone)
{
    const TestSupport::TempSystemFolder home;
    const PublishingJournal journal(QStringLiteral("http://server/a"));
    ASSERT_TRUE(journal.open(entry(QStringLiteral("/f/.left.ilbpending"), QStringLiteral("/f/Left.mjf"), QStringLiteral("left"))));
    qint64 largest = 0;
    // A thousand open-and-close pairs while "left" stays open: the journal is never emptied, yet
    // its size must stay under 16 KiB.
    for (int i = 0; i < 1000; ++i) {
        const QString token = QString::number(i);
        ASSERT_TRUE(journal.open(entry(QStringLiteral("/f/.j.ilbpending"), QStringLiteral("/f/J.mjf"), token)));
        EXPECT_TRUE(journal.close({token}));
        largest = qMax(largest, QFileInfo(journalFile(home)).size());
    }
    EXPECT_LT(largest, 16 * 1024);
    EXPECT_EQ(pendingOf(*journal.openEntries()), QStringList{QStringLiteral("/f/.left.ilbpending")});

    QFile file(journalFile(home));
    ASSERT_TRUE(file.open(QIODevice::Append));
    // A line with too few fields and no line end, as a write stopped midway would leave; reading
    // it yields no entry.
    file.write("+\t%2Ff%2F.cut.ilbpending\t%2Ff");
    file.close();
    EXPECT_EQ(pendingOf(*journal.openEntries()), QStringList{QStringLiteral("/f/.left.ilbpending")});
    // The next line is whole all the same.
    ASSERT_TRUE(journal.open(entry(QStringLiteral("/f/.next.ilbpending"), QStringLiteral("/f/Next.mjf"), QStringLiteral("next"))));
    EXPECT_EQ(pendingOf(*journal.openEntries()),
              (QStringList{QStringLiteral("/f/.left.ilbpending"), QStringLiteral("/f/.next.ilbpending")}));

    // A line that lacks only its end is one once a close ends it: it keeps the journal from
    // being emptied when the close names the last entry open before it.
    EXPECT_TRUE(journal.close({QStringLiteral("next")}));
    ASSERT_TRUE(file.open(QIODevice::Append));
    // Every field is present; only the line end is missing.
    file.write("+\t%2Ff%2F.whole.ilbpending\t%2Ff%2FWhole.mjf\twhole\tjob\t7\tPump\tprint");
    file.close();
    // value() is true here because "left" was open. The whole line appended above is ended by this
    // close and keeps .whole open.
    EXPECT_TRUE(journal.closeNamed(QStringLiteral("left"), [] {}).value());
    EXPECT_EQ(pendingOf(*journal.openEntries()), QStringList{QStringLiteral("/f/.whole.ilbpending")});
}

// A journal that cannot be opened (a folder stands at its name, as it would for root too) is a
// failure that names the system's reason, never a journal with nothing open nor one closed; no
// journal at all holds nothing and closes nothing.
TEST(PublishingJournalTest, AJournalThatCannotBeOpenedFailsNamingTheReason)
{
    const TestSupport::TempSystemFolder home;
    const PublishingJournal journal(QStringLiteral("http://server/a"));
    // With no journal file at all, reading gives nothing open and closing succeeds.
    EXPECT_TRUE(journal.openEntries()->isEmpty());
    EXPECT_TRUE(journal.close({QStringLiteral("t1")}));
    // closeNamed reports false for a token that is not open, and its callback must not run.
    EXPECT_FALSE(journal.closeNamed(QStringLiteral("t1"), [] { ADD_FAILURE() << "named with no journal"; }).value());

    ASSERT_TRUE(QDir().mkpath(journal.path()));
    const QString reason = QStringLiteral("the journal of publications \"%1\" could not be opened: ").arg(journal.path());
    // Each failure must be a plain failure, not a wait given up. Its reason must carry the
    // journal's path and a non-empty system reason after the colon.
    const auto expectFailed = [&](const Fs::Outcome &outcome, const char *what) {
        SCOPED_TRACE(what);
        EXPECT_FALSE(outcome);
        EXPECT_FALSE(outcome.givenUp());
        EXPECT_TRUE(outcome.reason().startsWith(reason)) << qPrintable(outcome.reason());
        EXPECT_FALSE(outcome.reason().endsWith(QLatin1String(": "))) << qPrintable(outcome.reason());
    };
    expectFailed(journal.openEntries().outcome(), "openEntries");
    expectFailed(journal.close({QStringLiteral("t1")}), "close");
    bool named = false;
    expectFailed(journal.closeNamed(QStringLiteral("t1"), [&] { named = true; }).outcome(), "closeNamed");
    EXPECT_FALSE(named);
    // Opening an entry fails as well, but with a "was not written" reason instead of "could not be
    // opened".
    const Fs::Outcome opened = journal.open(entry(QStringLiteral("/f/.a.ilbpending"), QStringLiteral("/f/A.mjf"),
                                                  QStringLiteral("t1")));
    EXPECT_FALSE(opened);
    EXPECT_TRUE(opened.reason().startsWith(QStringLiteral("the journal of publications \"%1\" was not written: ")
                                               .arg(journal.path())))
        << qPrintable(opened.reason());
}
