// Preloaded into a program whose start-up a benchmark times: the process ends with status 0 once
// the frame in which the widget that marks the end of its start-up first paints is drawn whole
// (its window's other widgets included, which Qt paints after a parent in the same frame).
// ILB_EXIT_ON_PAINT names that widget: "window" for the first main window, else the object name
// of a widget (the designer's hosted job control is "Embedded").
#include <QCoreApplication>
#include <QEvent>
#include <QMainWindow>
#include <QMetaObject>
#include <QWidget>

#include <unistd.h>

namespace {

class ExitOnPaint : public QObject {
public:
    explicit ExitOnPaint(QString marker) : m_marker(std::move(marker)) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_seen && marks(watched)) {
            m_seen = true;
            // Not a wait: the exit is queued behind the event being handled, so it runs as soon
            // as the paint of the whole frame that event started has returned.
            QMetaObject::invokeMethod(QCoreApplication::instance(), [] { ::_exit(0); }, Qt::QueuedConnection);
        }
        return false;
    }

private:
    bool marks(QObject *watched) const
    {
        if (m_marker == QLatin1String("window"))
            return qobject_cast<QMainWindow *>(watched) != nullptr;
        for (QObject *object = watched; object; object = object->parent()) {
            if (object->objectName() == m_marker)
                return true;
        }
        return false;
    }

    QString m_marker;
    bool m_seen = false;
};

void install()
{
    const QString marker = qEnvironmentVariable("ILB_EXIT_ON_PAINT");
    if (!marker.isEmpty())
        QCoreApplication::instance()->installEventFilter(new ExitOnPaint(marker));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(install)
