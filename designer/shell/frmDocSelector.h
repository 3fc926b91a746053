#pragma once

#include "platform/widgets/BorderlessDialog.h"
#include "platform/xml/Dom.h"

#include <QHash>
#include <QIcon>
#include <QList>
#include <memory>

class QFrame;
class QPushButton;
class QTableWidget;

namespace Castowe {
class cCatalogDisk;
class cJobDisk;
} // namespace Castowe

namespace Halvane {

// The dialog of the New command: every installed job type and every catalog type in one grid,
// one to choose. After exec(): Cancelado, then TypeDocument ("Job" or "Catalog") and the chosen
// entry.
class frmDocSelector : public Widgets::BorderlessDialog {
    Q_OBJECT
public:
    explicit frmDocSelector(QWidget *parent = nullptr);

    // "Job" or "Catalog" after OK; empty until then.
    const QString &TypeDocument() const { return m_typeDocument; }
    // The chosen job type, detached from the job types list.
    std::shared_ptr<Castowe::cJobDisk> GetSelectedJob() const;
    // The chosen catalog type, detached from the settings.
    std::shared_ptr<Castowe::cCatalogDisk> GetSelectedCatalog() const;

    void ChangeLanguage();
    void ChangeSettings();
    // Fills the grid from the job types list and the catalog types of the settings.
    void FillItems();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Form_Load();
    void Form_Activate();
    void cmdOk_Click();
    void cmdCancel_Click();
    void dtJobs_RowColChange();
    // Adds a row for an entry of a types list, with its icon or the built-in picture.
    void addRow(const Xml::Node &entry, const QString &iconElement, const QString &builtIn);

    QString m_typeDocument;
    Xml::Node m_selectedJob;
    Xml::Node m_selectedCatalog;
    bool m_firstActivation = true;
    // Cell 3 of each row: the entry's element.
    QList<Xml::Node> m_rowData;
    // The pictures of the rows, by key.
    QHash<QString, QIcon> imgIconos;

    QFrame *PanelTemplates;
    QTableWidget *dtJobs;
    QPushButton *cmdOk;
    QPushButton *cmdCancel;
};

} // namespace Halvane
