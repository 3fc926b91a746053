/*
 * Checks that the notifier's signals reach connected receivers during the call itself, in call
 * order and with their arguments, including a receiver that emits again while handling and a
 * DocDestroy receiver that shrinks the list a loop walks. The second test shows that emissions
 * made with no connection are dropped, not queued: pending events processed after connecting
 * deliver nothing, and a disconnected receiver hears no later calls while other connections still
 * do.
 */
#include "platform/outside/ApplicationNotifier.h"

#include <QCoreApplication>
#include <QStringList>
#include <gtest/gtest.h>

using Outside::ApplicationNotifier;

// Every operation reaches the receiver with its arguments before it returns, in the order of
// the calls, also when a receiver calls the notifier again while it handles an event.
TEST(ApplicationNotifier, DeliversEveryOperationSynchronously)
{
    ApplicationNotifier notifier;
    QStringList received;
    // Two document keys that the DocDestroy receiver removes one by one, so the close-all loop
    // below has something to drain.
    QStringList documents{QStringLiteral("K|1"), QStringLiteral("K|2")};
    // Every receiver writes through this one list, so the order of entries is the order of
    // delivery that the final comparison checks.
    auto note = [&](const QString &what) { received.append(what); };
    // Turns a bool into "true" or "false" so that, for example, ChangeLanguage(true) is recorded
    // as "ChangeLanguage true".
    auto flag = [](bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); };

    QObject::connect(&notifier, &ApplicationNotifier::ChangeLanguage, [&](bool c) { note(QStringLiteral("ChangeLanguage ") + flag(c)); });
    QObject::connect(&notifier, &ApplicationNotifier::ChangeLanguageNow, [&] { note(QStringLiteral("ChangeLanguageNow")); });
    QObject::connect(&notifier, &ApplicationNotifier::ChangeSkin, [&](bool c) { note(QStringLiteral("ChangeSkin ") + flag(c)); });
    QObject::connect(&notifier, &ApplicationNotifier::ChangeSkinNow, [&] { note(QStringLiteral("ChangeSkinNow")); });
    QObject::connect(&notifier, &ApplicationNotifier::ChangeStatusProfileWindow,
                     [&](bool v) { note(QStringLiteral("ChangeStatusProfileWindow ") + flag(v)); });
    QObject::connect(&notifier, &ApplicationNotifier::DisconnectByError, [&] { note(QStringLiteral("DisconnectByError")); });
    QObject::connect(&notifier, &ApplicationNotifier::DocActivate, [&](const QString &k) { note(QStringLiteral("DocActivate ") + k); });
    QObject::connect(&notifier, &ApplicationNotifier::DocChangeCaption, [&](const QString &o, const QString &n) {
        note(QStringLiteral("DocChangeCaption ") + o + QStringLiteral(" -> ") + n);
    });
    QObject::connect(&notifier, &ApplicationNotifier::DocDestroy, [&](const QString &k) {
        note(QStringLiteral("DocDestroy ") + k);
        // The loop that calls DocDestroy(documents.first()) only ends because this removal runs
        // before the call returns; if delivery were deferred, the list would never empty and the
        // loop would spin forever.
        documents.removeAll(k);
    });
    QObject::connect(&notifier, &ApplicationNotifier::OpenJob, [&](const QString &p) { note(QStringLiteral("OpenJob ") + p); });
    QObject::connect(&notifier, &ApplicationNotifier::SyncJob, [&] {
        note(QStringLiteral("SyncJob"));
        // Emitting from inside a receiver: the expected list puts "DocActivate K|2" straight after
        // "SyncJob", so the nested emission must be delivered before the outer SyncJob call
        // returns.
        notifier.DocActivate(QStringLiteral("K|2")); // a receiver that reports again
    });

    // The calls run in the same order as the expected list, so any reordering or any delayed
    // delivery shows up as a mismatch.
    notifier.ChangeLanguage(true);
    notifier.ChangeLanguageNow();
    notifier.ChangeSkin(false);
    notifier.ChangeSkinNow();
    notifier.ChangeStatusProfileWindow(true);
    notifier.DisconnectByError();
    notifier.DocActivate(QStringLiteral("K|1"));
    notifier.DocChangeCaption(QStringLiteral("a.mjf"), QStringLiteral("b.mjf"));
    // The close-all loop relies on the destroyed document having left the collection.
    while (!documents.isEmpty())
        notifier.DocDestroy(documents.first());
    notifier.OpenJob(QStringLiteral("/jobs/x.mjf"));
    notifier.SyncJob();

    const QStringList expected{
        QStringLiteral("ChangeLanguage true"),
        QStringLiteral("ChangeLanguageNow"),
        QStringLiteral("ChangeSkin false"),
        QStringLiteral("ChangeSkinNow"),
        QStringLiteral("ChangeStatusProfileWindow true"),
        QStringLiteral("DisconnectByError"),
        QStringLiteral("DocActivate K|1"),
        QStringLiteral("DocChangeCaption a.mjf -> b.mjf"),
        QStringLiteral("DocDestroy K|1"),
        QStringLiteral("DocDestroy K|2"),
        QStringLiteral("OpenJob /jobs/x.mjf"),
        QStringLiteral("SyncJob"),
        QStringLiteral("DocActivate K|2"),
    };
    // QStringList equality compares entries in order and length, so a missing, extra or swapped
    // delivery fails here.
    EXPECT_EQ(received, expected);
}

// Without a receiver a call is lost, not kept: a receiver connected later hears only the calls
// made from then on, also once pending events have been delivered, and none after it leaves.
TEST(ApplicationNotifier, WithoutReceiverACallIsLost)
{
    // These three calls are made before anything is connected to the notifier.
    ApplicationNotifier notifier;
    notifier.DocDestroy(QStringLiteral("K|1"));
    notifier.ChangeSkin(true);
    notifier.SyncJob();

    QStringList received;
    // The handle is kept so this one connection can be removed later while the ChangeSkin one
    // stays.
    const QMetaObject::Connection destroyed = QObject::connect(
        &notifier, &ApplicationNotifier::DocDestroy, [&](const QString &k) { received.append(QStringLiteral("DocDestroy ") + k); });
    QObject::connect(&notifier, &ApplicationNotifier::ChangeSkin,
                     [&](bool c) { received.append(c ? QStringLiteral("ChangeSkin true") : QStringLiteral("ChangeSkin false")); });
    // If the earlier calls had been queued, they would arrive here; an empty list shows they were
    // dropped.
    QCoreApplication::processEvents();
    EXPECT_TRUE(received.isEmpty()) << received.join(QLatin1Char(',')).toStdString();

    notifier.DocDestroy(QStringLiteral("K|2"));
    // Only the DocDestroy receiver leaves; K|3 must go unheard, while ChangeSkin(false) is still
    // delivered.
    QObject::disconnect(destroyed);
    notifier.DocDestroy(QStringLiteral("K|3"));
    notifier.ChangeSkin(false);
    QCoreApplication::processEvents();
    EXPECT_EQ(received, (QStringList{QStringLiteral("DocDestroy K|2"), QStringLiteral("ChangeSkin false")}));
}
