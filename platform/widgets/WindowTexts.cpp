/*
 * Fills a window's captions from a language lookup keyed by objectName. applyTexts walks
 * windowControls and passes each text found to setCaption, which picks the property to set by the
 * control's kind. readTexts fills plain variables, and plainCaption strips accelerator marks.
 * sectionTexts binds a lookup to one section: it holds the language source by reference and copies
 * the section name, so only the source has to outlive the lookup.
 */
#include "platform/widgets/WindowTexts.h"

#include "platform/outside/LanguageManager.h"
#include "platform/outside/LanguageStep.h"
#include "platform/widgets/WindowControls.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QWidget>

namespace Widgets {

TextLookup sectionTexts(const Outside::LanguageManager &texts, const QString &section)
{
    // The section is captured by value, so a temporary section string passed in is fine.
    return [&texts, section](const QString &key) { return texts.FindText(section, key); };
}

TextLookup sectionTexts(const Outside::LanguageStep &step, const QString &section)
{
    return [&step, section](const QString &key) { return step.text(section, key); };
}

namespace {

// The page of a tab widget: its parent is the tab widget's stack.
QTabWidget *tabsOfPage(const QWidget *page)
{
    // Any widget whose grandparent is a QTabWidget passes this test. setCaption therefore confirms
    // with indexOf that the widget really is one of the pages.
    const QWidget *stack = page->parentWidget();
    return stack ? qobject_cast<QTabWidget *>(stack->parentWidget()) : nullptr;
}

bool showsOnlyPicture(const QAbstractButton *button)
{
    // Check and radio buttons always take the text as their caption, even when their text is
    // empty.
    if (qobject_cast<const QCheckBox *>(button) || qobject_cast<const QRadioButton *>(button))
        return false;
    if (button->text().isEmpty())
        return true;
    const auto *tool = qobject_cast<const QToolButton *>(button);
    // A tool button with text counts as picture-only when it has the icon-only style and an icon.
    // Without an icon it would show nothing, so it keeps the text as its caption.
    return tool && tool->toolButtonStyle() == Qt::ToolButtonIconOnly && !tool->icon().isNull();
}

void setCaption(QObject *control, const QString &text)
{
    // Actions are tested first because every branch below static_casts to QWidget. windowControls
    // yields only widgets and QAction-derived objects, so anything that is not an action is a
    // widget here.
    if (auto *action = qobject_cast<QAction *>(control)) {
        action->setText(text);
    } else if (QTabWidget *tabs = tabsOfPage(static_cast<QWidget *>(control));
               tabs && tabs->indexOf(static_cast<QWidget *>(control)) >= 0) {
        // The tab-page test comes before the label and group box tests, so a page that is itself a
        // group box gets the tab's text, not its title.
        tabs->setTabText(tabs->indexOf(static_cast<QWidget *>(control)), text);
    } else if (auto *label = qobject_cast<QLabel *>(control)) {
        label->setText(text);
    } else if (auto *frame = qobject_cast<QGroupBox *>(control)) {
        frame->setTitle(text);
    } else if (auto *button = qobject_cast<QAbstractButton *>(control)) {
        // A picture button has no caption to show: its text is its tip, and the name it is
        // read out by when it has one.
        if (showsOnlyPicture(button)) {
            button->setToolTip(text);
            // The accessible name is replaced only when one was already set; otherwise it is left
            // empty.
            if (!button->accessibleName().isEmpty())
                button->setAccessibleName(text);
        } else {
            button->setText(text);
        }
    }
}

} // namespace

void applyTexts(QWidget *root, const TextLookup &lookup, const std::optional<QString> &titlePrefix)
{
    if (titlePrefix) {
        // The title changes only when a prefix is given and "Caption" is found. For example, the
        // prefix "Designer - " with the text "Options" gives the title "Designer - Options".
        if (const std::optional<QString> text = lookup(QStringLiteral("Caption")))
            root->setWindowTitle(*titlePrefix + *text);
    }
    for (QObject *control : windowControls(root)) {
        // Unnamed controls are not in the list, so no empty key is looked up here.
        if (const std::optional<QString> text = lookup(control->objectName()))
            setCaption(control, *text);
    }
}

void readTexts(const TextLookup &lookup, std::initializer_list<std::pair<QStringView, QString *>> targets)
{
    for (const auto &[key, target] : targets) {
        // The found text is moved into the variable. A missing key leaves the variable's value as
        // it was.
        if (std::optional<QString> text = lookup(key.toString()))
            *target = std::move(*text);
    }
}

QString plainCaption(const QString &caption)
{
    QString plain;
    plain.reserve(caption.size());
    // Each '&' that has a following character is dropped and that character is kept. For "a && b",
    // at index 2 the loop skips to index 3 and appends '&', giving "a & b". A trailing lone '&'
    // stays.
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption.at(i) == QLatin1Char('&') && i + 1 < caption.size())
            ++i;
        plain.append(caption.at(i));
    }
    return plain;
}

} // namespace Widgets
