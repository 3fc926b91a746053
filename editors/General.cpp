/*
 * Stateless helpers for the editors. They fill and search list models by item data, convert stored
 * date pairs, make detached nodes, load template files and merge a description's languages with
 * the configured ones. Most of them run their work inside Com::trail with their own label, so an
 * error raised inside carries that label. MergeLanguages reads and marks entries through
 * LanguageEntries and reaches the parts of each new entry through ElementValues.
 */
#include "editors/General.h"

#include "editors/ElementValues.h"
#include "editors/Errors.h"
#include "editors/LanguageEntries.h"
#include "platform/com/Convert.h"
#include "platform/com/DateValue.h"
#include "platform/com/Trail.h"
#include "platform/fs/FileSystem.h"

#include <QAbstractItemModel>
#include <QLocale>

namespace Olmeret::General {

namespace {

// Replaces every item of the list by the given (text, data) pairs.
void fillList(QAbstractItemModel &box, const QList<std::pair<QString, qint32>> &items)
{
    // Removing every row first makes a second fill replace the items instead of adding to them.
    // rowCount is read again in the loop, so each pair goes to the end.
    box.removeRows(0, box.rowCount());
    for (const auto &[text, data] : items) {
        const int row = box.rowCount();
        box.insertRow(row);
        const QModelIndex index = box.index(row, 0);
        box.setData(index, text, Qt::DisplayRole);
        box.setData(index, data, Qt::UserRole);
    }
}

} // namespace

void FillComboDays(QAbstractItemModel &box)
{
    const QLocale system = QLocale::system();
    // With qtDay % 7 + 1, Monday (1) gets 2, Saturday (6) gets 7 and Sunday (7) gets 1.
    QList<std::pair<QString, qint32>> days;
    // Qt counts Monday as 1 and Sunday as 7; the stored numbers count Sunday as 1.
    for (int qtDay = 1; qtDay <= 7; ++qtDay)
        days.append({system.standaloneDayName(qtDay, QLocale::LongFormat), qtDay % 7 + 1});
    fillList(box, days);
}

void FillComboMonths(QAbstractItemModel &box)
{
    const QLocale system = QLocale::system();
    QList<std::pair<QString, qint32>> months;
    for (int month = 1; month <= 12; ++month)
        months.append({system.standaloneMonthName(month, QLocale::LongFormat), month});
    fillList(box, months);
}

qint32 GetIndexForItemData(const QAbstractItemModel &box, qint32 value)
{
    for (int row = 0; row < box.rowCount(); ++row) {
        bool isNumber = false;
        // The isNumber check skips items whose data does not convert to an int, so they cannot
        // match a value of 0.
        const qint32 data = box.data(box.index(row, 0), Qt::UserRole).toInt(&isNumber);
        if (isNumber && data == value)
            return row;
    }
    return -1;
}

double MergeDateTime(const QString &date, const QString &time)
{
    return Com::trail(u" General.MergeDateTime() ", [&] {
        return Com::mergeDateValue(date, time, errorSource);
    });
}

Xml::Node GetNewNode(qint32 type, const QString &name)
{
    return Com::trail(u" General.GetNewNode() ", [&] {
        Xml::Document document;
        return document.createNode(type, Com::vbTrim(name));
    });
}

Xml::Node GetPattern(const QString &name, const QString &folder)
{
    return Com::trail(u" General.GetPattern() ", [&] {
        Xml::Document document;
        // The file name is the folder, a slash, the name and .xml: folder "T" with name "Language"
        // gives "T/Language.xml" before normalising.
        if (!document.load(GetValidPath(folder + QLatin1Char('/') + name + QStringLiteral(".xml")))) {
            const Xml::ParseError &error = document.parseError();
            // A failed load throws with the parser's own error code, so the caller sees that
            // number rather than 91.
            throw Com::ComError(error.errorCode, QStringLiteral("DOM : ") + error.reason, errorSource);
        }
        return document.documentElement();
    });
}

QString GetValidPath(const QString &path)
{
    return Com::trail(u" General.GetValidPath() ", [&] { return Fs::validPath(path); });
}

void SplitDateTime(const QString &dateTime, QString &date, QString &time)
{
    Com::trail(u" General.SplitDateTime() ", [&] {
        // The parts are assigned only after splitDateValue returns, so an error leaves date and
        // time untouched.
        QString days;
        QString digits;
        Com::splitDateValue(Com::cvDate(dateTime, errorSource), days, digits);
        date = days;
        time = digits;
    });
}

QString MergeLanguages(const Xml::Node &owner, const Xml::Node &configured,
                       const std::function<Xml::Node()> &newEntry)
{
    return Com::trail(u" General.MergeLanguages() ", [&] {
        const QString listPath = QStringLiteral("Languages");
        // Missing settings fail here with 91, before anything in owner is changed.
        const QList<Xml::Node> configuredEntries = LanguageEntries::all(required(configured));
        const auto isConfigured = [&](const QString &id) {
            return !LanguageEntries::find(configured, id).isNull();
        };

        // The id of a marked entry; "" when it has none.
        const auto markedId = [](const Xml::Node &marked) {
            const Xml::Node id = marked.selectSingleNode(QStringLiteral("LanguageId"));
            return id.isNull() ? QString() : id.text();
        };

        // Step 1 looks only at the first marked entry. When that entry's id is set but not
        // configured, every Default in the list is cleared, including any later marks.
        if (const Xml::Node marked =
                LanguageEntries::firstMarked(required(owner).selectSingleNode(listPath))) {
            const QString id = markedId(marked);
            if (!id.isEmpty() && !isConfigured(id))
                LanguageEntries::clearDefaults(owner.selectSingleNode(listPath));
        }

        for (const Xml::Node &language : configuredEntries) {
            const QString id = LanguageEntries::idOf(language);
            // An entry already present for an id is left untouched, so repeated calls add nothing
            // twice.
            if (LanguageEntries::find(owner.selectSingleNode(listPath), id))
                continue;
            // Each new entry is a fresh template. The id and an empty description are appended as
            // CDATA children, and a deep copy of the entry goes into the owner's list.
            const Xml::Node entry = required(newEntry());
            Xml::Node idSection = GetNewNode(static_cast<qint32>(Xml::NodeType::CData), QString());
            idSection.setText(id);
            ElementValues::need(entry, QStringLiteral("LanguageId")).appendChild(idSection);
            ElementValues::need(entry, QStringLiteral("Description"))
                .appendChild(GetNewNode(static_cast<qint32>(Xml::NodeType::CData), QString()));
            ElementValues::need(owner, listPath).appendChild(entry.cloneNode(true));
        }

        const Xml::Node configuredDefault = LanguageEntries::firstMarked(configured);
        // The list is looked up again after step 2, so the checks below see the appended entries.
        const Xml::Node list = owner.selectSingleNode(listPath);
        if (const Xml::Node marked = LanguageEntries::firstMarked(list)) {
            const QString id = markedId(marked);
            // When the marked id is not configured, control falls through to the configured
            // default or the first configured language, and nothing is marked.
            if (isConfigured(id))
                return id;
        } else if (configuredDefault) {
            const QString id = LanguageEntries::idOf(configuredDefault);
            // Here the description marked nothing, so the configured default becomes its only
            // mark.
            LanguageEntries::markDefault(list, id);
            return id;
        }
        if (configuredDefault)
            return LanguageEntries::idOf(configuredDefault);
        // Settings that mark no default language: show the first one, mark nothing.
        return configuredEntries.isEmpty() ? QString() : LanguageEntries::idOf(configuredEntries.first());
    });
}

} // namespace Olmeret::General
