#include "tests/support/KeyboardReach.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QMap>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>
#include <functional>

namespace TestSupport {

namespace {

QString nameOf(const QWidget *widget)
{
    return widget->objectName().isEmpty() ? QString::fromLatin1(widget->metaObject()->className())
                                          : widget->objectName();
}

// Runs `look` once for every page of every tab set of the window, with that page shown; the
// tab sets are left as they were. `look` gets a name of what is shown.
void onEveryPage(QWidget *window, const std::function<void(const QString &)> &look)
{
    const QList<QTabWidget *> tabSets = window->findChildren<QTabWidget *>();
    QList<int> before;
    for (QTabWidget *tabs : tabSets)
        before.append(tabs->currentIndex());
    look(QStringLiteral("as opened"));
    for (QTabWidget *tabs : tabSets) {
        for (int page = 0; page < tabs->count(); ++page) {
            if (!tabs->isTabVisible(page) || !tabs->isTabEnabled(page))
                continue;
            // The pages that hold this tab set are shown first.
            for (QWidget *inner = tabs; inner && inner != window; inner = inner->parentWidget()) {
                if (auto *stack = qobject_cast<QStackedWidget *>(inner->parentWidget()))
                    stack->setCurrentWidget(inner);
            }
            tabs->setCurrentIndex(page);
            QCoreApplication::processEvents();
            if (tabs->isVisible())
                look(nameOf(tabs) + QLatin1Char('/') + tabs->tabText(page));
        }
    }
    for (qsizetype i = 0; i < tabSets.size(); ++i)
        tabSets[i]->setCurrentIndex(before[i]);
}

bool keepsTab(const QWidget *widget)
{
    if (const auto *plain = qobject_cast<const QPlainTextEdit *>(widget))
        return !plain->tabChangesFocus() && !plain->isReadOnly();
    if (const auto *rich = qobject_cast<const QTextEdit *>(widget))
        return !rich->tabChangesFocus() && !rich->isReadOnly();
    return false;
}

QList<QWidget *> tabStops(QWidget *window)
{
    QList<QWidget *> stops;
    for (QWidget *widget : window->findChildren<QWidget *>()) {
        if (widget->isVisible() && widget->isEnabled() && (widget->focusPolicy() & Qt::TabFocus) == Qt::TabFocus
            && !widget->focusProxy() && !widget->isWindow())
            stops.append(widget);
    }
    return stops;
}

// The controls that Tab (or Shift+Tab) reaches from `start` until the focus comes back to it or
// stops in a box that keeps Tab. A control may keep the focus for a few presses, as a date box
// does from section to section; one that keeps it for good ends the walk at the step limit.
QList<QWidget *> walk(QWidget *start, bool forward)
{
    QList<QWidget *> reached;
    start->setFocus(Qt::TabFocusReason);
    const qsizetype limit = 2 * start->window()->findChildren<QWidget *>().size() + 16;
    QWidget *current = start;
    for (qsizetype step = 0; step < limit; ++step) {
        if (!reached.contains(current))
            reached.append(current);
        if (forward && keepsTab(current))
            break;
        QTest::keyClick(current, Qt::Key_Tab, forward ? Qt::NoModifier : Qt::ShiftModifier);
        QWidget *next = QApplication::focusWidget();
        if (!next || next == start)
            break;
        current = next;
    }
    start->setFocus(Qt::TabFocusReason);
    return reached;
}

// The letter after the one single '&' of a caption; nothing for none.
QChar mnemonic(const QString &caption)
{
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption.at(i) != QLatin1Char('&'))
            continue;
        if (caption.at(i + 1) != QLatin1Char('&'))
            return caption.at(i + 1).toUpper();
        ++i;
    }
    return {};
}

} // namespace

QStringList unreachedByTab(QWidget *window)
{
    QStringList unreached;
    QWidget *const opened = QApplication::focusWidget();
    if (!opened || !window->isAncestorOf(opened))
        return {QStringLiteral("the focus, which is not in the window")};
    onEveryPage(window, [&](const QString &page) {
        // A page shown anew takes the focus from a control it hid.
        QWidget *start = QApplication::focusWidget();
        if (!start || !window->isAncestorOf(start) || !start->isVisible())
            start = opened;
        // A box that keeps Tab ends the way forward; Shift+Tab leaves it.
        const QList<QWidget *> reached = walk(start, true) + walk(start, false);
        for (QWidget *stop : tabStops(window)) {
            if (!reached.contains(stop))
                unreached.append(nameOf(stop) + QStringLiteral(" (") + page + QLatin1Char(')'));
        }
    });
    unreached.removeDuplicates();
    return unreached;
}

QStringList mnemonicClashes(QWidget *window)
{
    QStringList clashes;
    onEveryPage(window, [&](const QString &page) {
        QMap<QChar, QStringList> captions;
        const auto take = [&](const QString &caption) {
            if (const QChar letter = mnemonic(caption); !letter.isNull())
                captions[letter].append(caption);
        };
        for (QWidget *widget : window->findChildren<QWidget *>()) {
            if (!widget->isVisible())
                continue;
            if (const auto *button = qobject_cast<QAbstractButton *>(widget)) {
                const auto *tool = qobject_cast<const QToolButton *>(button);
                if (!tool || tool->toolButtonStyle() != Qt::ToolButtonIconOnly)
                    take(button->text());
            } else if (const auto *label = qobject_cast<QLabel *>(widget); label && label->buddy()) {
                take(label->text());
            } else if (const auto *frame = qobject_cast<QGroupBox *>(widget)) {
                take(frame->title());
            } else if (const auto *bar = qobject_cast<QTabBar *>(widget)) {
                for (int tab = 0; tab < bar->count(); ++tab)
                    take(bar->tabText(tab));
            }
        }
        for (auto it = captions.cbegin(); it != captions.cend(); ++it) {
            if (it->size() > 1)
                clashes.append(page + QStringLiteral(": ") + it.key() + QStringLiteral(" in ") + it->join(QStringLiteral(", ")));
        }
    });
    clashes.removeDuplicates();
    return clashes;
}

QStringList keyboardFaults(QWidget *window)
{
    QApplication::setActiveWindow(window->window());
    if (!QTest::qWaitFor([window] { return window->isAncestorOf(QApplication::focusWidget()); }))
        return {QStringLiteral("the focus, which is not in the window")};
    QStringList faults;
    for (const QString &control : unreachedByTab(window))
        faults.append(QStringLiteral("unreached: ") + control);
    for (const QString &clash : mnemonicClashes(window))
        faults.append(QStringLiteral("clash: ") + clash);
    return faults;
}

void addInterfaceLanguages()
{
    QTest::addColumn<QString>("language");
    QTest::newRow("ENG") << QStringLiteral("ENG");
    QTest::newRow("ESP") << QStringLiteral("ESP");
}

} // namespace TestSupport
