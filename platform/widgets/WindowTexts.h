#pragma once

#include <QString>
#include <QStringView>
#include <functional>
#include <initializer_list>
#include <optional>
#include <utility>

class QWidget;

namespace Outside {
class LanguageManager;
class LanguageStep;
}

// A window's texts from its language section, found by each control's objectName, so that a
// window writes code only for the texts that are not a control's caption (messages, column
// headings, tool-bar tools, captions built with arguments).
namespace Widgets {

// The text of a key in the window's section, or nothing when the language lacks it.
using TextLookup = std::function<std::optional<QString>(const QString &key)>;

// The lookup refers to `texts` (or `step`), which must outlive it.
TextLookup sectionTexts(const Outside::LanguageManager &texts, const QString &section);
TextLookup sectionTexts(const Outside::LanguageStep &step, const QString &section);

// Every control of the window (WindowControls.h) whose objectName has a text takes it as its
// caption: a tab page's tab text, a label's or a captioned button's text, a group box's title,
// an action's text; a button that shows only a picture takes it as its tool tip (and as its
// accessible name when it has one). A control without a text keeps its own. With
// `titlePrefix`, the text "Caption" becomes the window title after that prefix.
void applyTexts(QWidget *root, const TextLookup &lookup, const std::optional<QString> &titlePrefix = std::nullopt);

// Each key's text into its variable; a variable whose key has no text keeps its value.
void readTexts(const TextLookup &lookup, std::initializer_list<std::pair<QStringView, QString *>> targets);

// A caption without its accelerator marks ("&Save" is "Save", "a && b" is "a & b"), for a text
// that shows a control's caption without being that control.
QString plainCaption(const QString &caption);

} // namespace Widgets
