#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class QEventLoop;
class QProgressBar;
class QTimer;
class QWidget;

namespace Halvane {

// The busy look a server dialog takes around each server request: the window disabled with the
// hourglass pointer, and its progress bar shown from 0 and advanced by its timer, 1 a tick every
// 25 ms, a value past 100 becoming 1. The request runs on the user-interface thread, so the bar
// moves only when events are handled. The control that had the focus gets it back with the
// enabled window, for a user of the keyboard. Leaving is safe when not busy; the destructor leaves.
class BusyState {
public:
    BusyState(QWidget *window, QProgressBar *progress, QTimer *timer);
    ~BusyState();
    BusyState(const BusyState &) = delete;
    BusyState &operator=(const BusyState &) = delete;

    // The window and pointer alone (the dialogs' EnabledMouse): true gives the enabled window and
    // the normal pointer back, false disables the window and shows the hourglass.
    void setMouse(bool enabled);
    // Enters the whole busy state: the look above, the bar at 0 and shown, the timer on.
    void enter();
    // Leaves it: the timer off, the look back, the bar hidden at 0.
    void leave();
    bool busy() const { return m_busy; }

    // Waits, events running, until `ready` (asked every 50 ms) is true or the wait is cancelled;
    // meanwhile the bar shows `why` (on one line, its tip the whole text), and the window takes
    // the keyboard and the mouse again for its cancelling control alone: `blocked` stay disabled.
    // Whether `ready` came true.
    bool waitFor(const QString &why, const std::function<bool()> &ready, const QList<QWidget *> &blocked,
                 QWidget *cancel);
    bool waiting() const { return m_wait != nullptr; }
    // Ends the wait, as not ready.
    void cancelWait();

private:
    void tick();

    QPointer<QWidget> m_window;
    QPointer<QProgressBar> m_progress;
    QPointer<QTimer> m_timer;
    QPointer<QWidget> m_focused;
    QMetaObject::Connection m_ticks;
    bool m_hourglass = false;
    bool m_busy = false;
    QEventLoop *m_wait = nullptr;
};

} // namespace Halvane
