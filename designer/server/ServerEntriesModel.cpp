/*
 * Builds the rows of a server contents grid from job and catalog records and serves them to a Qt
 * view as a flat table. fromJob and fromCatalog fill the shared fields through one helper, and
 * setEntries swaps in the whole list under a model reset. data() answers each column and role from
 * the stored entry plus the model's pictures, organizations text and cut note. setChecked,
 * setAllChecked, setPictures, setShowOrgText and setCutNote emit dataChanged over only the column
 * and role they affect, so views refresh without a reset.
 */
#include "designer/server/ServerEntriesModel.h"

#include "designer/shell/DateTimeParts.h"
#include "platform/com/DateValue.h"
#include "platform/com/ShownText.h"
#include "sync/client/cSyncCatalog.h"
#include "sync/client/cSyncJob.h"
#include "sync/client/cSyncUser.h"

namespace Halvane {

namespace {

// Works for any record type with GetDefaultDescription, GetLastUpdate, GetLastUpdateTime and
// GetUserProperties; the caller passes the kind flag and id because the id getter differs between
// jobs and catalogs.
template <class Record>
ServerEntry entryOf(const Record &record, bool catalog, qint32 id)
{
    ServerEntry entry;
    entry.catalog = catalog;
    entry.id = id;
    entry.description = record.GetDefaultDescription();
    // The record keeps date and time as separate values, so they are merged into one value before
    // conversion to QDateTime.
    entry.lastUpdate = Com::dateTimeOf(General::MergeDateTime(record.GetLastUpdate(), record.GetLastUpdateTime()));
    // A record without user properties leaves the user text empty.
    if (const std::shared_ptr<Gorstel::cSyncUser> user = record.GetUserProperties())
        entry.user = user->GetCompleteUserName();
    return entry;
}

} // namespace

ServerEntry ServerEntry::fromJob(const Gorstel::cSyncJob &job)
{
    return entryOf(job, false, job.GetJobId());
}

ServerEntry ServerEntry::fromCatalog(const Gorstel::cSyncCatalog &catalog)
{
    // When the catalog yields no organizations node, entry.organizations stays a default node;
    // jobs never get one.
    ServerEntry entry = entryOf(catalog, true, catalog.GetCatalogId());
    if (const Xml::Node organizations = catalog.GetOrganizations())
        entry.organizations = organizations.cloneNode(true);
    return entry;
}

// One heading per Column value, in enum order: seven strings for ColumnCount, which is 7.
// m_cutNote keeps the platform default until setCutNote replaces it.
ServerEntriesModel::ServerEntriesModel(QObject *parent)
    : QAbstractTableModel(parent)
    , m_headings({QStringLiteral("Select"), QStringLiteral("ID"), QStringLiteral("Description"),
                  QStringLiteral("Last Update"), QStringLiteral("User"), QStringLiteral("Organizations"),
                  QStringLiteral("NodoOrg")})
    , m_cutNote(Com::defaultCutNote())
{
}

int ServerEntriesModel::rowCount(const QModelIndex &parent) const
{
    // A flat table: any valid parent has no rows or columns beneath it.
    return parent.isValid() ? 0 : int(m_entries.size());
}

int ServerEntriesModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant ServerEntriesModel::data(const QModelIndex &index, int role) const
{
    // Rejects rows past the end, for example an index kept by a view from before a setEntries
    // reset.
    if (!index.isValid() || index.row() >= m_entries.size())
        return {};
    const ServerEntry &entry = m_entries.at(index.row());
    // The NodoOrg column has a heading but falls to default, so its cells are empty in every role.
    switch (index.column()) {
    case Select:
        if (role == Qt::CheckStateRole)
            return entry.checked ? Qt::Checked : Qt::Unchecked;
        if (role == Qt::DecorationRole)
            return m_pictures.value(entry.catalog ? QStringLiteral("CatalogBmp") : QStringLiteral("JobBmp"));
        break;
    case Id:
        if (role == Qt::DisplayRole)
            return entry.id;
        break;
    case Description:
        if (role == Qt::DisplayRole)
            return Com::shownLine(entry.description, m_cutNote);
        break;
    case LastUpdate:
        if (role == Qt::DisplayRole)
            return entry.lastUpdate;
        if (role == Qt::DecorationRole)
            return m_pictures.value(QStringLiteral("Date"));
        break;
    case User:
        if (role == Qt::DisplayRole)
            return entry.user;
        if (role == Qt::DecorationRole)
            return m_pictures.value(QStringLiteral("User"));
        break;
    case Organizations:
        // Job rows are empty in this column for every role.
        if (!entry.catalog)
            break;
        if (role == Qt::DisplayRole)
            return m_showOrg;
        if (role == Qt::DecorationRole)
            return m_pictures.value(QStringLiteral("Organization"));
        break;
    default:
        break;
    }
    return {};
}

bool ServerEntriesModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // Only the check state of the Select column is editable; every other edit returns false.
    if (!index.isValid() || index.column() != Select || role != Qt::CheckStateRole)
        return false;
    // Any value but Qt::Checked, including partially checked, unchecks the row. Returns true even
    // when setChecked ignores the row as out of range or unchanged.
    setChecked(index.row(), value.toInt() == Qt::Checked);
    return true;
}

Qt::ItemFlags ServerEntriesModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    const Qt::ItemFlags shown = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Only Select cells are user-checkable; no cell is editable.
    return index.column() == Select ? shown | Qt::ItemIsUserCheckable : shown;
}

QVariant ServerEntriesModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Only horizontal display text comes from m_headings; vertical headers and other roles go to
    // the base class.
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < ColumnCount)
        return m_headings.at(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

bool ServerEntriesModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant &value, int role)
{
    // Accepts only horizontal EditRole changes within range; the new text is then what headerData
    // returns for DisplayRole.
    if (orientation != Qt::Horizontal || role != Qt::EditRole || section < 0 || section >= ColumnCount)
        return false;
    m_headings[section] = value.toString();
    emit headerDataChanged(orientation, section, section);
    return true;
}

void ServerEntriesModel::setEntries(QList<ServerEntry> entries)
{
    // A full reset rather than row inserts; the check states arrive with the entries themselves.
    beginResetModel();
    m_entries = std::move(entries);
    endResetModel();
}

void ServerEntriesModel::clear()
{
    setEntries({});
}

void ServerEntriesModel::setChecked(int row, bool checked)
{
    // Out-of-range rows and unchanged states emit no signal.
    if (row < 0 || row >= m_entries.size() || m_entries[row].checked == checked)
        return;
    m_entries[row].checked = checked;
    const QModelIndex cell = index(row, Select);
    emit dataChanged(cell, cell, {Qt::CheckStateRole});
}

void ServerEntriesModel::setAllChecked(bool checked)
{
    // Emits one range covering the Select cell of every row, including rows already in the
    // requested state.
    for (ServerEntry &entry : m_entries)
        entry.checked = checked;
    if (!m_entries.isEmpty())
        emit dataChanged(index(0, Select), index(int(m_entries.size()) - 1, Select), {Qt::CheckStateRole});
}

int ServerEntriesModel::nextChecked(int row) const
{
    // qMax starts the search at row 0 for -1 or any lower row. For example nextChecked(-1) tests
    // from row 0 and nextChecked(2) from row 3, so a caller can step through checked rows until -1
    // comes back.
    for (int next = qMax(row + 1, 0); next < m_entries.size(); ++next) {
        if (m_entries.at(next).checked)
            return next;
    }
    return -1;
}

void ServerEntriesModel::setPictures(QHash<QString, QIcon> pictures)
{
    m_pictures = std::move(pictures);
    // Pictures appear in several columns, so the signal spans every column for DecorationRole.
    if (!m_entries.isEmpty())
        emit dataChanged(index(0, 0), index(int(m_entries.size()) - 1, ColumnCount - 1), {Qt::DecorationRole});
}

void ServerEntriesModel::setShowOrgText(const QString &text)
{
    m_showOrg = text;
    // The text is stored even with no rows; a later setEntries shows it.
    if (!m_entries.isEmpty())
        emit dataChanged(index(0, Organizations), index(int(m_entries.size()) - 1, Organizations), {Qt::DisplayRole});
}

void ServerEntriesModel::setCutNote(const QString &note)
{
    m_cutNote = note;
    // The note is part of each shown description, so the whole Description column is redrawn.
    if (!m_entries.isEmpty())
        emit dataChanged(index(0, Description), index(int(m_entries.size()) - 1, Description), {Qt::DisplayRole});
}

} // namespace Halvane
