/*
 * A chooser for the New command. It lists job types and catalog types from the settings in one
 * table, with a type, interface and description per row. m_rowData keeps a copy of each row's XML
 * entry at the same index as the row. The table is filled on the first show only. OK, a double
 * click, or Enter in the table records whether the chosen row is a catalog or a job and keeps its
 * entry. GetSelectedJob and GetSelectedCatalog then build disk objects from that entry.
 */
#include "designer/shell/frmDocSelector.h"

#include "designer/shell/ErrorReport.h"
#include "designer/shell/LanguageStep.h"
#include "designer/shell/Pictures.h"
#include "designer/shell/SkinWindow.h"
#include "model/cCatalogDisk.h"
#include "model/cJobDisk.h"
#include "platform/com/RuntimeError.h"
#include "platform/com/Trail.h"
#include "platform/fs/FileSystem.h"
#include "platform/widgets/WindowSkin.h"
#include "platform/widgets/WindowTexts.h"
#include "settings/cSettings.h"
#include "settings/cSkin.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPixmap>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace Halvane {

namespace {

// Index of the hidden fourth column. No cell is written there, because each row's entry lives in
// m_rowData at the row's index.
constexpr int JobDataColumn = 3;

// The text of an entry's child element; 91 when the entry lacks it.
QString childText(const Xml::Node &entry, const QString &name)
{
    // A missing child throws, so an entry without Type, InterfaceType, its icon element or
    // Description stops the filling of the table at that entry.
    const Xml::Node child = entry.selectSingleNode(name);
    if (!child)
        throw Com::runtimeError(Com::ErrObjectNotSet, QStringLiteral("Halvane"));
    return child.text();
}

} // namespace

frmDocSelector::frmDocSelector(QWidget *parent)
    : BorderlessDialog(parent)
    , PanelTemplates(new QFrame)
    , dtJobs(new QTableWidget(0, 4))
    , cmdOk(new QPushButton(QStringLiteral("&Ok")))
    , cmdCancel(new QPushButton(QStringLiteral("&Cancel")))
{
    setObjectName(QStringLiteral("frmDocSelector"));
    setWindowTitle(QStringLiteral("Form1"));
    PanelTemplates->setObjectName(QStringLiteral("PanelTemplates"));
    PanelTemplates->setAutoFillBackground(true);
    dtJobs->setObjectName(QStringLiteral("dtJobs"));
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    // Without auto-default, Enter in the table is not taken by a button; the event filter handles
    // it instead.
    cmdOk->setAutoDefault(false);
    cmdCancel->setAutoDefault(false);

    dtJobs->setHorizontalHeaderLabels({QStringLiteral("Type"), QStringLiteral("Interface"),
                                       QStringLiteral("Description"), QStringLiteral("JobData")});
    // The fourth column holds each row's entry for the dialog's own use.
    dtJobs->setColumnHidden(JobDataColumn, true);
    // The user picks whole rows, one at a time, and the cells cannot be edited.
    dtJobs->setSelectionBehavior(QAbstractItemView::SelectRows);
    dtJobs->setSelectionMode(QAbstractItemView::SingleSelection);
    dtJobs->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The arrows choose a row; Tab goes on to the buttons.
    dtJobs->setTabKeyNavigation(false);
    dtJobs->verticalHeader()->hide();
    dtJobs->horizontalHeader()->setStretchLastSection(true);
    dtJobs->setColumnWidth(0, 130);
    dtJobs->setColumnWidth(1, 130);
    // The filter catches Return and Enter in the table; see eventFilter.
    dtJobs->installEventFilter(this);

    auto *panel = new QVBoxLayout(PanelTemplates);
    panel->setContentsMargins(6, 6, 6, 6);
    panel->addWidget(dtJobs);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdOk);
    buttons->addWidget(cmdCancel);
    auto *layout = new QVBoxLayout(clientArea());
    layout->setContentsMargins(10, 8, 10, 10);
    layout->setSpacing(8);
    layout->addWidget(PanelTemplates, 1);
    layout->addLayout(buttons);
    resize(560, 340);
    setTabOrder(dtJobs, cmdOk);
    setTabOrder(cmdOk, cmdCancel);

    connect(cmdOk, &QPushButton::clicked, this, &frmDocSelector::cmdOk_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmDocSelector::cmdCancel_Click);
    connect(dtJobs, &QTableWidget::itemSelectionChanged, this, &frmDocSelector::dtJobs_RowColChange);
    // Only the row is taken from cellDoubleClicked; the column is ignored.
    connect(dtJobs, &QTableWidget::cellDoubleClicked, this, [this](int row) {
        General::guard(QStringLiteral(" frmDocSelector.dtJobs_DblClick() "), true)([&] {
            if (row >= 0)
                cmdOk_Click();
        });
    });
    // Form_Load only applies the skin and the texts and arms the first-activation flag. The rows
    // come later, at the first show.
    Form_Load();
}

std::shared_ptr<Castowe::cJobDisk> frmDocSelector::GetSelectedJob() const
{
    return Com::trail(u" frmDocSelector.GetSelectedJob() ", [&] {
        // Throws when no job row was confirmed with OK.
        if (!m_selectedJob)
            throw Com::runtimeError(Com::ErrObjectNotSet, QStringLiteral("Halvane"));
        auto job = std::make_shared<Castowe::cJobDisk>();
        // The job gets a deep copy of the stored entry, while the catalog below gets the stored
        // node as it is.
        job->SetJobXML(m_selectedJob.cloneNode(true));
        return job;
    });
}

std::shared_ptr<Castowe::cCatalogDisk> frmDocSelector::GetSelectedCatalog() const
{
    return Com::trail(u" frmDocSelector.GetSelectedCatalog() ", [&] {
        if (!m_selectedCatalog)
            throw Com::runtimeError(Com::ErrObjectNotSet, QStringLiteral("Halvane"));
        auto catalog = std::make_shared<Castowe::cCatalogDisk>();
        catalog->SetCatXML(m_selectedCatalog);
        return catalog;
    });
}

void frmDocSelector::Form_Load()
{
    General::guard(QStringLiteral(" frmDocSelector.Form_Load() "), false)([&] {
        m_firstActivation = true;
        ChangeSettings();
        ChangeLanguage();
    });
}

void frmDocSelector::showEvent(QShowEvent *event)
{
    BorderlessDialog::showEvent(event);
    // Runs on every show, but Form_Activate fills the table only while m_firstActivation is set.
    Form_Activate();
}

void frmDocSelector::Form_Activate()
{
    General::guard(QStringLiteral(" frmDocSelector.Form_Activate() "), true)([&] {
        if (!m_firstActivation)
            return;
        FillItems();
        m_firstActivation = false;
    });
}

void frmDocSelector::FillItems()
{
    Com::trail(u" frmDocSelector.FillItems() ", [&] {
        // The table, the row data and the icons are emptied together. This keeps m_rowData aligned
        // with the rows, and lets the icon keys of a new fill be inserted without clashing with
        // the old ones.
        dtJobs->setRowCount(0);
        m_rowData.clear();
        imgIconos.clear();
        const Ilbrand::cSettings settings;
        // A missing jobs or catalogs list is skipped, and the table then simply has fewer rows.
        if (const Xml::Node jobs = settings.GetJobs()) {
            for (const Xml::Node &entry : jobs.selectNodes(QStringLiteral("Job")))
                addRow(entry, QStringLiteral("JobIcon"), QStringLiteral("Job"));
        }
        if (const Xml::Node catalogs = settings.GetCatalogs()) {
            for (const Xml::Node &entry : catalogs.selectNodes(QStringLiteral("Catalog")))
                addRow(entry, QStringLiteral("Icon"), QStringLiteral("Catalog"));
        }
        // The first row is preselected, and OK stays disabled when the table is empty.
        if (dtJobs->rowCount() > 0)
            dtJobs->selectRow(0);
        cmdOk->setEnabled(dtJobs->rowCount() > 0);
        dtJobs->setFocus();
    });
}

void frmDocSelector::addRow(const Xml::Node &entry, const QString &iconElement, const QString &builtIn)
{
    const int row = dtJobs->rowCount();
    dtJobs->insertRow(row);
    const QString type = childText(entry, QStringLiteral("Type"));
    auto *typeCell = new QTableWidgetItem(type);
    dtJobs->setItem(row, 0, typeCell);
    const QString interfaceType = childText(entry, QStringLiteral("InterfaceType"));
    const QString icon = childText(entry, iconElement);
    // An icon path naming an existing file is loaded. An empty path or a missing file falls back
    // to the built-in picture named by builtIn, "Job" or "Catalog".
    if (!icon.isEmpty() && Fs::FileExists(icon)) {
        const QPixmap picture(icon);
        // A file that exists but cannot be read as a picture throws ErrInvalidCall with the path
        // in the message.
        if (picture.isNull())
            throw Com::ComError(Com::ErrInvalidCall, QStringLiteral("The icon %1 is no picture.").arg(icon),
                                QStringLiteral("Halvane"));
        // Type "Invoice" with interface "Web" gives the key "InvoiceWeb". A second entry with the
        // same pair and its own icon file throws ErrKeyExists.
        const QString key = type + interfaceType;
        if (imgIconos.contains(key))
            throw Com::runtimeError(Com::ErrKeyExists, QStringLiteral("Halvane"));
        imgIconos.insert(key, QIcon(picture));
        typeCell->setIcon(imgIconos.value(key));
    } else {
        typeCell->setIcon(Pictures::picture(builtIn));
    }
    dtJobs->setItem(row, 1, new QTableWidgetItem(interfaceType));
    dtJobs->setItem(row, 2, new QTableWidgetItem(childText(entry, QStringLiteral("Description"))));
    // Appended last, after all three cells are set, so the entry's index in m_rowData equals its
    // row.
    m_rowData.append(entry.cloneNode(true));
}

void frmDocSelector::dtJobs_RowColChange()
{
    // OK is enabled only while there is a current row and a non-empty selection.
    General::guard(QStringLiteral(" frmDocSelector.dtJobs_RowColChange() "), true)(
        [&] { cmdOk->setEnabled(dtJobs->currentRow() >= 0 && !dtJobs->selectedItems().isEmpty()); });
}

bool frmDocSelector::eventFilter(QObject *watched, QEvent *event)
{
    // Return and Enter in the table are consumed, so they never reach the table or the dialog.
    // They trigger OK only when a row is current. Every other event goes to the base class.
    if (watched == dtJobs && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            General::guard(QStringLiteral(" frmDocSelector.dtJobs_KeyPress() "), true)([&] {
                if (dtJobs->currentRow() >= 0)
                    cmdOk_Click();
            });
            return true;
        }
    }
    return BorderlessDialog::eventFilter(watched, event);
}

void frmDocSelector::cmdOk_Click()
{
    General::guard(QStringLiteral(" frmDocSelector.cmdOk_Click() "), false)([&] {
        const QList<QTableWidgetItem *> selected = dtJobs->selectedItems();
        // With no selection nothing happens and the dialog stays open.
        if (selected.isEmpty())
            return;
        const int row = selected.first()->row();
        // Only a type cell reading exactly "CATALOG" makes the row a catalog; any other type text,
        // in any case, is taken as a job.
        if (dtJobs->item(row, 0)->text() == QLatin1String("CATALOG")) {
            m_typeDocument = QStringLiteral("Catalog");
            m_selectedCatalog = m_rowData.at(row);
        } else {
            m_typeDocument = QStringLiteral("Job");
            m_selectedJob = m_rowData.at(row);
        }
        // Cancelado is cleared before accept, so the caller sees the choice as confirmed.
        setCancelado(false);
        accept();
    });
}

void frmDocSelector::cmdCancel_Click()
{
    // Cancel leaves TypeDocument and the selected entries unchanged.
    General::guard(QStringLiteral(" frmDocSelector.cmdCancel_Click() "), false)([&] { reject(); });
}

void frmDocSelector::ChangeLanguage()
{
    Com::trail(u" frmDocSelector.ChangeLanguage() ", [&] {
        const auto language = General::CurrentLanguage();
        if (!language)
            return;
        const Widgets::TextLookup texts = Widgets::sectionTexts(*language, QStringLiteral("frmDocSelector"));
        Widgets::applyTexts(this, texts, QStringLiteral(" "));
        for (int column = 0; column < dtJobs->columnCount(); ++column) {
            // Column 2, for example, looks up "dtJobsHeading2". A missing key leaves the English
            // heading.
            if (const auto text = texts(QStringLiteral("dtJobsHeading%1").arg(column)))
                dtJobs->horizontalHeaderItem(column)->setText(*text);
        }
    });
}

void frmDocSelector::ChangeSettings()
{
    using Ilbrand::cSkin;
    using Widgets::Paint;
    General::skinWindow(this, QStringLiteral(" frmDocSelector.ChangeSettings() "),
                        {{Paint::Fore, &cSkin::GetColorFont, {u"cmdOk", u"cmdCancel", u"dtJobs"}},
                         {Paint::Back, &cSkin::GetTabBackColor, {u"PanelTemplates", u"dtJobs"}},
                         {Paint::Back, &cSkin::GetFormBackColor, {u""}},
                         {Paint::Back, &cSkin::GetButtonBackColor, {u"cmdOk", u"cmdCancel"}}});
}

} // namespace Halvane
