// Preloaded into a program whose start-up a benchmark times: the process ends, at once and with
// status 0, when the widget that marks the end of its start-up first paints. ILB_EXIT_ON_PAINT
// names that widget: "window" for the first main window, else the object name of a widget (the
// designer's hosted job control is "Embedded").
#include <QCoreApplication>
#include <QEvent>
#include <QMainWindow>
#include <QWidget>

#include <unistd.h>

namespace {

class ExitOnPaint : public QObject {
public:
    explicit ExitOnPaint(QString marker) : m_marker(std::move(marker)) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && marks(watched))
            ::_exit(0);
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
};

void install()
{
    const QString marker = qEnvironmentVariable("ILB_EXIT_ON_PAINT");
    if (!marker.isEmpty())
        QCoreApplication::instance()->installEventFilter(new ExitOnPaint(marker));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(install)
