/*
 * Tests a SlotGuard, made from a label and a reporter, which runs a piece of work and returns true
 * when it ends without an exception. When the work throws, the reporter gets exactly one call with
 * a ComError and the guard's label, and the guard returns false. A ComError passes on as raised.
 * std::bad_alloc becomes 7 "Out of memory", std::out_of_range becomes 9, and any other exception
 * becomes 440, each carrying the exception's text and an empty source. A reporter that throws in
 * turn still leaves the guard returning false.
 */
#include "platform/com/SlotGuard.h"

#include <QList>
#include <gtest/gtest.h>
#include <new>
#include <stdexcept>

using Com::ComError;
using Com::SlotGuard;

namespace {

// One reporter call's arguments, kept by value so they can be compared after the guard is gone.
struct Reported {
    qint32 number;
    QString description;
    QString source;
    QString label;
};

// A guard whose reporter notes what it is given.
SlotGuard notingGuard(QList<Reported> &reports)
{
    // The label keeps its leading and trailing blanks; the report must carry it exactly so, as the
    // cases check.
    return SlotGuard(QStringLiteral("  frmX.cmdGo_Click() "), [&reports](const ComError &error, const QString &label) {
        reports.append({error.number(), error.description(), error.source(), label});
    });
}

} // namespace

TEST(SlotGuard, WorkWithoutErrorReportsNothing)
{
    QList<Reported> reports;
    int runs = 0;
    EXPECT_TRUE(notingGuard(reports)([&] { ++runs; }));
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(reports.isEmpty());
}

TEST(SlotGuard, EveryErrorReachesTheReporterAsAnAutomationError)
{
    const struct {
        const char *name;
        std::function<void()> work;
        qint32 number;
        QString description;
        QString source;
    } cases[] = {
        {"ComError as raised",
         [] { throw ComError(53, QStringLiteral("File not found"), QStringLiteral("Lib cA.B() ")); }, 53,
         QStringLiteral("File not found"), QStringLiteral("Lib cA.B() ")},
        {"out of memory", [] { throw std::bad_alloc(); }, 7, QStringLiteral("Out of memory"), QString()},
        {"out of range", [] { throw std::out_of_range("index 4"); }, 9, QStringLiteral("index 4"), QString()},
        {"other", [] { throw std::runtime_error("disk gone"); }, 440, QStringLiteral("disk gone"), QString()},
    };
    for (const auto &c : cases) {
        QList<Reported> reports;
        // Each case builds a fresh guard and report list, so the single report checked next
        // belongs to this case alone.
        EXPECT_FALSE(notingGuard(reports)(c.work)) << c.name;
        ASSERT_EQ(reports.size(), 1) << c.name;
        EXPECT_EQ(reports[0].number, c.number) << c.name;
        EXPECT_EQ(reports[0].description, c.description) << c.name;
        EXPECT_EQ(reports[0].source, c.source) << c.name;
        EXPECT_EQ(reports[0].label, QStringLiteral("  frmX.cmdGo_Click() ")) << c.name;
    }
}

TEST(SlotGuard, AFailingReporterEndsTheReport)
{
    const SlotGuard guard(QStringLiteral(" X.Y() "), [](const ComError &, const QString &) {
        throw std::runtime_error("no disk for the log");
    });
    // Passes only if the reporter's own exception stays inside the guard call; an escaping one
    // would fail the expectation.
    EXPECT_FALSE(guard([] { throw ComError(5, QStringLiteral("Invalid procedure call or argument")); }));
}
