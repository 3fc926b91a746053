#include "tests/support/QueuedWork.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QtCore/qtestsupport_core.h>
#include <memory>

namespace TestSupport {

bool runQueuedWork(int timeout)
{
    // Shared, since a marker that did not run in time may still run later.
    auto reached = std::make_shared<bool>(false);
    QMetaObject::invokeMethod(QCoreApplication::instance(), [reached] { *reached = true; }, Qt::QueuedConnection);
    return QTest::qWaitFor([reached] { return *reached; }, timeout);
}

} // namespace TestSupport
