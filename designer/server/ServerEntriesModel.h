#pragma once

#include "platform/xml/Dom.h"

#include <QAbstractTableModel>
#include <QDateTime>
#include <QHash>
#include <QIcon>
#include <QList>
#include <QString>
#include <memory>

namespace Gorstel {
class cSyncCatalog;
class cSyncJob;
} // namespace Gorstel

namespace Halvane {

// One job or catalog that the server holds, as the server contents window lists it.
struct ServerEntry {
    bool catalog = false;
    bool checked = false;
    qint32 id = 0;
    QString description;
    QDateTime lastUpdate;
    QString user;
    // A catalog's organizations: a deep copy of its record's element, for the organizations view.
    Xml::Node organizations;

    static ServerEntry fromJob(const Gorstel::cSyncJob &job);
    static ServerEntry fromCatalog(const Gorstel::cSyncCatalog &catalog);
};

// The rows of the server contents grid, in the order of the server's reply. Only the check cell
// of column 0 can be changed; the pictures come from the window's image list by key. A
// description too long to lay out is shown cut after a note; entry() keeps it whole.
class ServerEntriesModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Select, Id, Description, LastUpdate, User, Organizations, NodoOrg, ColumnCount };
    explicit ServerEntriesModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant &value,
                       int role = Qt::EditRole) override;

    // Replaces every row at once (the view draws the list when it is complete).
    void setEntries(QList<ServerEntry> entries);
    void clear();
    const ServerEntry &entry(int row) const { return m_entries.at(row); }

    bool isChecked(int row) const { return m_entries.at(row).checked; }
    void setChecked(int row, bool checked);
    void setAllChecked(bool checked);
    // The first checked row after `row` (-1 searches from the top), or -1 when there is none.
    int nextChecked(int row) const;

    void setPictures(QHash<QString, QIcon> pictures);
    // The text of a catalog's organizations cell.
    void setShowOrgText(const QString &text);
    // The note before a cut description; "%1" is its length in characters.
    void setCutNote(const QString &note);

private:
    QList<ServerEntry> m_entries;
    QStringList m_headings;
    QHash<QString, QIcon> m_pictures;
    QString m_showOrg;
    QString m_cutNote;
};

} // namespace Halvane
