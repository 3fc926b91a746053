#pragma once

#include "platform/xml/Dom.h"

#include <QString>
#include <functional>

QT_BEGIN_NAMESPACE
class QAbstractItemModel;
QT_END_NAMESPACE

// The editors' module procedures. They keep nothing between calls. The list procedures work
// on a list's item model (a combo box's `model()`): an item's text is its display text, its
// item data the Qt::UserRole value. The drawing procedures of the borderless dialogs live with
// the dialogs.
namespace Olmeret::General {

// Empties the list, then adds the seven week days Monday to Sunday, named in the language of
// the system's regional settings, with their week-day numbers (2, 3, 4, 5, 6, 7, 1) as data.
void FillComboDays(QAbstractItemModel &box);
// Empties the list, then adds January to December, named as the system names them, with the
// month numbers 1 to 12 as data.
void FillComboMonths(QAbstractItemModel &box);
// The row of the first item whose data is `value`; -1 when none is.
qint32 GetIndexForItemData(const QAbstractItemModel &box, qint32 value);

// The date value of a stored date and time pair: the date text plus the time text's digits
// as a fraction (leading zeros count: "2" and "05" give 2.05). An empty text counts as "0".
// 13 for a text that is no number, 6 when the result is beyond a double.
double MergeDateTime(const QString &date, const QString &time);

// A new node of that DOM type (1 element, 4 CDATA section) named by the name without the
// blanks around it, belonging to no tree; its document lives as long as the node.
Xml::Node GetNewNode(qint32 type, const QString &name);

// The root element, live, of the template file `folder` "/" `name` ".xml" (the path joined as
// it stands and normalised by GetValidPath); each call loads its own document. A missing or
// malformed file raises the parser's code with "DOM : " and its reason. There is no default
// folder.
Xml::Node GetPattern(const QString &name, const QString &folder);

// The path with its separators normalised by the suite's path rule.
QString GetValidPath(const QString &path);

// Splits a date text (as Com::cvDate reads it) into the stored pair of texts; on error (13 for
// no date, 6 out of range) the parts are left as they were.
void SplitDateTime(const QString &dateTime, QString &date, QString &time);

// Completes a multilingual description from the configured languages and chooses the language
// to show first. `owner` holds the description's `Languages` (entries `Language` with
// `LanguageId`, `Default`, `Description`); `configured` is the settings' `Languages`;
// `newEntry` gives a fresh entry template for each language to add.
// 1. A default mark on a language that is not configured (and has an id) is dropped: every
//    entry's Default becomes "0".
// 2. Each configured language without an entry gets one, appended in the configured order: the
//    template with the id in a CDATA section and an empty CDATA description; its Default is
//    the template's.
// 3. The language shown is the description's first marked language when it is configured;
//    otherwise the configured default. When the description marks none, the configured
//    default is marked "1" and shown.
// Settings that mark no default never fail: the description's marked language when
// configured, else the first configured language, is shown and nothing is marked. Returns the
// language to show; "" when there is no configured language.
QString MergeLanguages(const Xml::Node &owner, const Xml::Node &configured,
                       const std::function<Xml::Node()> &newEntry);

} // namespace Olmeret::General
