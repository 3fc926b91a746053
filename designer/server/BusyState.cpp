#include "designer/server/BusyState.h"

#include <QApplication>
#include <QEventLoop>
#include <QProgressBar>
#include <QTimer>
#include <QWidget>

namespace Halvane {

BusyState::BusyState(QWidget *window, QProgressBar *progress, QTimer *timer)
    : m_window(window), m_progress(progress), m_timer(timer)
{
    if (m_timer) {
        m_timer->setInterval(25);
        m_ticks = QObject::connect(m_timer, &QTimer::timeout, m_timer, [this] { tick(); });
    }
    if (m_progress) {
        m_progress->setRange(0, 100);
        m_progress->hide();
    }
}

BusyState::~BusyState()
{
    QObject::disconnect(m_ticks);
    leave();
}

void BusyState::setMouse(bool enabled)
{
    if (m_window) {
        // A disabled window loses its focus for good; the enabled one takes it back.
        if (!enabled && !m_focused)
            m_focused = m_window->focusWidget();
        m_window->setEnabled(enabled);
        if (enabled && m_focused && !m_window->focusWidget() && m_focused->isVisible() && m_focused->isEnabled())
            m_focused->setFocus();
        if (enabled)
            m_focused.clear();
    }
    // The override cursor is a stack: push and pop it only once each.
    if (!enabled && !m_hourglass) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        m_hourglass = true;
    } else if (enabled && m_hourglass) {
        QApplication::restoreOverrideCursor();
        m_hourglass = false;
    }
}

void BusyState::enter()
{
    setMouse(false);
    if (m_progress) {
        m_progress->setValue(0);
        m_progress->show();
    }
    if (m_timer)
        m_timer->start();
    m_busy = true;
}

void BusyState::leave()
{
    if (m_timer)
        m_timer->stop();
    setMouse(true);
    if (m_progress) {
        m_progress->hide();
        m_progress->setValue(0);
    }
    m_busy = false;
}

bool BusyState::waitFor(const QString &why, const std::function<bool()> &ready, const QList<QWidget *> &blocked,
                        QWidget *cancel)
{
    // The bar shows the text on one line, cut at its end when it is too long (the holder named
    // last is what goes first), and the whole of it as its tip.
    QString format;
    if (m_progress) {
        format = m_progress->format();
        const int room = m_progress->contentsRect().width() - m_progress->fontMetrics().averageCharWidth() * 2;
        m_progress->setFormat(m_progress->fontMetrics().elidedText(why, Qt::ElideRight, room).replace(
            QLatin1Char('%'), QStringLiteral("%%")));
        m_progress->setToolTip(why);
    }
    for (QWidget *widget : blocked)
        widget->setEnabled(false);
    if (m_window)
        m_window->setEnabled(true);
    if (cancel)
        cancel->setFocus();
    QEventLoop wait;
    QTimer ask;
    ask.setInterval(50);
    QObject::connect(&ask, &QTimer::timeout, &wait, [&] {
        if (ready())
            wait.exit(1);
    });
    ask.start();
    m_wait = &wait;
    const bool got = wait.exec() == 1;
    m_wait = nullptr;
    if (m_progress) {
        m_progress->setFormat(format);
        m_progress->setToolTip(QString());
    }
    if (m_window)
        m_window->setEnabled(!m_busy);
    for (QWidget *widget : blocked)
        widget->setEnabled(true);
    return got;
}

void BusyState::cancelWait()
{
    if (m_wait)
        m_wait->exit(0);
}

void BusyState::tick()
{
    if (!m_progress)
        return;
    const int next = m_progress->value() + 1;
    m_progress->setValue(next > 100 ? 1 : next);
}

} // namespace Halvane
