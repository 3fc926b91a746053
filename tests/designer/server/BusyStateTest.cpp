#include "designer/server/BusyState.h"

#include <QApplication>
#include <QProgressBar>
#include <QTest>
#include <QTimer>

class BusyStateTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void entersLeavesAndWrapsTheBar();
};

void BusyStateTest::entersLeavesAndWrapsTheBar()
{
    QWidget window;
    auto *progress = new QProgressBar(&window);
    auto *timer = new QTimer(&window);
    window.show();
    {
        Halvane::BusyState busy(&window, progress, timer);
        QVERIFY(progress->isHidden());
        busy.enter();
        busy.enter(); // a second enter pushes no second pointer
        QVERIFY(!window.isEnabled());
        QVERIFY(progress->isVisible());
        QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        // Past 100 the bar starts again from 1; without that it would stay at its maximum.
        progress->setValue(100);
        QTRY_VERIFY_WITH_TIMEOUT(progress->value() != 100, 30000);
        QVERIFY(progress->value() >= 1 && progress->value() < 100);
        busy.leave();
        QVERIFY(window.isEnabled());
        QVERIFY(progress->isHidden());
        QCOMPARE(progress->value(), 0);
        QVERIFY(!timer->isActive());
        QCOMPARE(QApplication::overrideCursor(), nullptr);
        busy.enter();
    }
    // Gone while busy: the pointer and window are given back.
    QCOMPARE(QApplication::overrideCursor(), nullptr);
    QVERIFY(window.isEnabled());
}

QTEST_MAIN(BusyStateTest)
#include "BusyStateTest.moc"
