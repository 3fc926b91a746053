/*
 * Lists the jobs or catalogs held by the server behind the shared synchronization object, and lets
 * the user delete them, copy them locally or view a catalog's organizations. The combo picks the
 * kind, and Refresh fetches that kind into ServerEntriesModel, which dtData shows. Rows are
 * checked through the Select column, a click on its heading, or Space. Delete and LocalCopy walk
 * the checked rows in grid order. Each server call runs under BusyState (progress bar, timer,
 * disabled mouse), and every path that enters it also calls leaveBusy. The combo is filled on the
 * first show; changing the kind empties the grid until the next refresh.
 */
#include "designer/server/frmManage.h"

#include "designer/server/CellButtonDelegate.h"
#include "designer/server/LocalCopies.h"
#include "designer/server/ServerEntriesModel.h"
#include "designer/server/ServerReports.h"
#include "designer/server/frmDisplayProfilesOrgs.h"
#include "designer/shell/AppTitle.h"
#include "designer/shell/ErrorReport.h"
#include "designer/shell/ExistFile.h"
#include "designer/shell/LanguageStep.h"
#include "designer/shell/Main.h"
#include "designer/shell/Pictures.h"
#include "designer/shell/SkinWindow.h"
#include "platform/com/Trail.h"
#include "platform/outside/Prompts.h"
#include "platform/widgets/WindowSkin.h"
#include "platform/widgets/WindowTexts.h"
#include "settings/cSkin.h"
#include "sync/client/cSyncCatalog.h"
#include "sync/client/cSyncCatalogs.h"
#include "sync/client/cSyncJob.h"
#include "sync/client/cSyncJobs.h"
#include "sync/client/cSynchronize.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace Halvane {

namespace {

const QString Section = QStringLiteral("frmManage");
// These keys are the combo items' data; selectedKind returns them, and listing, deleting and
// copying branch on them.
const QString JobKey = QStringLiteral("JOB");
const QString CatalogKey = QStringLiteral("CATALOG");
// The edge in pixels of the server and title pictures.
constexpr int TitlePictureSize = 24;

// A flat, icon-only button; with no text, the tip doubles as the accessible name.
QPushButton *toolButton(const char *name, const QString &tip, const QString &picture)
{
    auto *button = new QPushButton;
    button->setObjectName(QLatin1String(name));
    button->setToolTip(tip);
    button->setAccessibleName(tip);
    button->setIcon(Pictures::picture(picture));
    button->setIconSize(QSize(22, 22));
    button->setFlat(true);
    return button;
}

} // namespace

// sync must not be null: Form_Load reads its URL, and every listing, delete and copy goes through
// it.
frmManage::frmManage(std::shared_ptr<Gorstel::cSynchronize> sync, QWidget *parent)
    : BorderlessDialog(parent)
    , m_oSyncro(std::move(sync))
    , m_entries(new ServerEntriesModel(this))
    , imgServer(new QLabel)
    , lblServer(new QLabel)
    , cmbItems(new QComboBox)
    , imgTitle(new QLabel)
    , lblTitle(new QLabel)
    , panelToolbar(new QFrame)
    , cmdLocalCopy(toolButton("cmdLocalCopy", QStringLiteral("Local Copy"), QStringLiteral("ServerLocalCopy")))
    , cmdDelete(toolButton("cmdDelete", QStringLiteral("Delete"), QStringLiteral("ServerDelete")))
    , cmdRefresh(toolButton("cmdRefresh", QStringLiteral("Refresh"), QStringLiteral("ServerRefresh")))
    , PanelGrilla(new QFrame)
    , dtData(new QTableView)
    , panelProgress(new QProgressBar)
    , cmdClose(new QPushButton(QStringLiteral("&Close")))
    , tmrSyncro(new QTimer(this))
{
    setObjectName(QStringLiteral("frmManage"));
    setWindowTitle(QStringLiteral(" Manage Jobs and Catalogs"));
    imgServer->setObjectName(QStringLiteral("imgServer"));
    lblServer->setObjectName(QStringLiteral("lblServer"));
    cmbItems->setObjectName(QStringLiteral("cmbItems"));
    imgTitle->setObjectName(QStringLiteral("imgTitle"));
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    panelToolbar->setObjectName(QStringLiteral("panelToolbar"));
    PanelGrilla->setObjectName(QStringLiteral("PanelGrilla"));
    dtData->setObjectName(QStringLiteral("dtData"));
    panelProgress->setObjectName(QStringLiteral("panelProgress"));
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    tmrSyncro->setObjectName(QStringLiteral("tmrSyncro"));
    // The Ico and Bmp keys load the same picture under two names; the model gets the whole set
    // below.
    for (const auto &[key, picture] : {std::pair{"CatalogIco", "Catalog"}, std::pair{"JobIco", "Job"},
                                       std::pair{"CatalogBmp", "Catalog"}, std::pair{"JobBmp", "Job"},
                                       std::pair{"User", "User"}, std::pair{"Date", "Date"},
                                       std::pair{"Organization", "Organization"}})
        imgIconos.insert(QLatin1String(key), Pictures::picture(QLatin1String(picture)));
    m_entries->setPictures(imgIconos);

    imgServer->setPixmap(Pictures::picture(QStringLiteral("Server")).pixmap(TitlePictureSize, TitlePictureSize));
    QFont bold = lblTitle->font();
    bold.setBold(true);
    lblTitle->setFont(bold);
    lblServer->setAutoFillBackground(true);
    lblTitle->setAutoFillBackground(true);
    PanelGrilla->setAutoFillBackground(true);
    panelToolbar->setAutoFillBackground(true);
    cmbItems->setIconSize(QSize(16, 16));
    cmbItems->setMinimumContentsLength(12);

    dtData->setModel(m_entries);
    dtData->setSelectionBehavior(QAbstractItemView::SelectRows);
    dtData->setSelectionMode(QAbstractItemView::SingleSelection);
    dtData->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dtData->setWordWrap(false);
    dtData->verticalHeader()->hide();
    // Rows are the font's height plus 8 pixels tall.
    dtData->verticalHeader()->setDefaultSectionSize(dtData->fontMetrics().height() + 8);
    // Named for the skin, which colours the headings.
    dtData->horizontalHeader()->setObjectName(QStringLiteral("dtDataHeadings"));
    dtData->horizontalHeader()->setSectionsClickable(true);
    dtData->horizontalHeader()->setHighlightSections(false);
    dtData->horizontalHeader()->setStretchLastSection(false);
    // Description takes whatever width the fixed-width columns leave.
    dtData->horizontalHeader()->setSectionResizeMode(ServerEntriesModel::Description, QHeaderView::Stretch);
    dtData->setColumnWidth(ServerEntriesModel::Select, 70);
    dtData->setColumnWidth(ServerEntriesModel::Id, 60);
    dtData->setColumnWidth(ServerEntriesModel::LastUpdate, 185);
    dtData->setColumnWidth(ServerEntriesModel::User, 150);
    dtData->setColumnWidth(ServerEntriesModel::Organizations, 130);
    // The organizations element of a catalog row stays out of sight.
    dtData->setColumnHidden(ServerEntriesModel::NodoOrg, true);
    // Draws a "..." button in each Organizations cell; its clicks reach dtData_ClickCellButton
    // through the connection further down.
    auto *buttons = new CellButtonDelegate(QStringLiteral("..."), dtData);
    dtData->setItemDelegateForColumn(ServerEntriesModel::Organizations, buttons);
    // Lets eventFilter handle Space and Enter on the grid.
    dtData->installEventFilter(this);

    panelProgress->setRange(0, 100);
    panelProgress->setTextVisible(true);
    cmdClose->setAutoDefault(true);
    // The busy state shares the progress bar and timer; FillData and Delete enter it, and
    // leaveBusy ends it.
    m_busy = std::make_unique<BusyState>(this, panelProgress, tmrSyncro);

    auto *server = new QHBoxLayout;
    server->addWidget(imgServer);
    server->addWidget(lblServer, 1);
    server->addWidget(cmbItems);
    auto *tools = new QHBoxLayout(panelToolbar);
    tools->setContentsMargins(2, 2, 2, 2);
    tools->setSpacing(2);
    tools->addWidget(cmdLocalCopy);
    tools->addWidget(cmdDelete);
    tools->addWidget(cmdRefresh);
    auto *title = new QHBoxLayout;
    title->addWidget(imgTitle);
    title->addWidget(lblTitle, 1);
    title->addWidget(panelToolbar);
    auto *grid = new QVBoxLayout(PanelGrilla);
    grid->setContentsMargins(4, 4, 4, 4);
    grid->addWidget(dtData);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(panelProgress, 1);
    bottom->addStretch();
    bottom->addWidget(cmdClose);
    auto *layout = new QVBoxLayout(clientArea());
    layout->setContentsMargins(8, 6, 8, 8);
    layout->setSpacing(6);
    layout->addLayout(server);
    layout->addLayout(title);
    layout->addWidget(PanelGrilla, 1);
    layout->addLayout(bottom);
    resize(760, 460);
    setTabOrder(cmbItems, cmdLocalCopy);
    setTabOrder(cmdLocalCopy, cmdDelete);
    setTabOrder(cmdDelete, cmdRefresh);
    setTabOrder(cmdRefresh, dtData);
    setTabOrder(dtData, cmdClose);

    // Any change of kind goes through cmbItems_Click; FillCombo blocks this signal while it
    // rebuilds the list.
    connect(cmbItems, &QComboBox::currentIndexChanged, this, &frmManage::cmbItems_Click);
    connect(cmdRefresh, &QPushButton::clicked, this, &frmManage::cmdRefresh_Click);
    connect(cmdDelete, &QPushButton::clicked, this, &frmManage::Delete);
    connect(cmdLocalCopy, &QPushButton::clicked, this, &frmManage::LocalCopy);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::accept);
    // Only the Select heading does anything: it toggles every row's check.
    connect(dtData->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
        if (column == ServerEntriesModel::Select)
            CheckItems();
    });
    connect(buttons, &CellButtonDelegate::buttonClicked, this,
            [this](const QModelIndex &index) { dtData_ClickCellButton(index.row(), index.column()); });
    Form_Load();
}

frmManage::~frmManage() = default;

void frmManage::Form_Load()
{
    // Each step has its own guard, so a failure in one does not skip the later ones.
    const auto step = [this](auto &&work) {
        General::guard(QStringLiteral(" frmManage.Form_Load() "), false, windowTitle())(work);
    };
    step([&] { ChangeSettings(); });
    step([&] { ChangeLanguage(); });
    // Arms Form_Activate so the first show fills the combo.
    m_firstActivation = true;
    // Shows the caption, a space and the URL, e.g. caption "Server:" and URL U give "Server: U".
    step([&] { lblServer->setText(m_texts.mActiveConnectionCaption + QLatin1Char(' ') + m_oSyncro->Url()); });
    // Set after ChangeLanguage so the progress text is the translated one.
    panelProgress->setFormat(QLatin1Char(' ') + m_texts.MsgProgress);
}

void frmManage::showEvent(QShowEvent *event)
{
    BorderlessDialog::showEvent(event);
    Form_Activate();
}

void frmManage::Form_Activate()
{
    // Only the first show fills the combo; the flag is cleared even when filling fails, so it is
    // not retried.
    if (!m_firstActivation)
        return;
    General::guard(QStringLiteral(" frmManage.Form_Activate() "), true, windowTitle())(
        [&] { FillCombo(); });
    m_firstActivation = false;
}

void frmManage::ChangeLanguage()
{
    Com::trail(u" frmManage.ChangeLanguage() ", [&] {
        const auto language = General::CurrentLanguage();
        if (!language)
            return;
        const Widgets::TextLookup texts = Widgets::sectionTexts(*language, Section);
        Widgets::applyTexts(this, texts, QStringLiteral(" "));
        Widgets::readTexts(texts, {{u"mActiveConnectionCaption", &m_texts.mActiveConnectionCaption},
                                   {u"mJob", &m_texts.mJob},
                                   {u"mCatalog", &m_texts.mCatalog},
                                   {u"MsgDelete", &m_texts.MsgDelete},
                                   {u"MsgMustSelectForLocalCopy", &m_texts.MsgMustSelectForLocalCopy},
                                   {u"MsgMustSelectToDelete", &m_texts.MsgMustSelectToDelete},
                                   {u"MsgProgress", &m_texts.MsgProgress},
                                   {u"MsgShowOrg", &m_texts.MsgShowOrg},
                                   {u"MsgNotExistInDatabase", &m_texts.MsgNotExistInDatabase},
                                   {u"MsgDocSaveFileExist", &m_texts.MsgDocSaveFileExist}});
        m_entries->setShowOrgText(m_texts.MsgShowOrg);
        // The model's cut note is replaced only when the section has MsgTextCut.
        if (const auto cut = texts(QStringLiteral("MsgTextCut")))
            m_entries->setCutNote(*cut);
        // Headings are keyed by column number, "dtDataHeading0", "dtDataHeading1" and so on; a
        // missing key leaves that column's heading unchanged.
        for (int column = 0; column < m_entries->columnCount(); ++column) {
            if (const auto found = texts(QStringLiteral("dtDataHeading%1").arg(column)))
                m_entries->setHeaderData(column, Qt::Horizontal, *found);
        }
    });
}

void frmManage::ChangeSettings()
{
    using Ilbrand::cSkin;
    using Widgets::Paint;
    General::skinWindow(this, QStringLiteral(" frmManage.ChangeSettings() "), windowTitle(),
                        {{Paint::Fore, &cSkin::GetColorFont, {u"cmdClose", u"lblServer", u"lblTitle",
                                                              u"dtDataHeadings"}},
                         {Paint::Back, &cSkin::GetFormBackColor, {u"", u"panelProgress"}},
                         {Paint::Back, &cSkin::GetToolbarBackColor, {u"panelToolbar", u"cmdLocalCopy", u"cmdRefresh",
                                                                     u"cmdDelete"}},
                         {Paint::Back, &cSkin::GetTabBackColor, {u"dtDataHeadings", u"lblServer", u"lblTitle",
                                                                 u"PanelGrilla"}},
                         {Paint::Back, &cSkin::GetButtonBackColor, {u"cmdClose"}}});
}

void frmManage::FillCombo()
{
    Com::trail(u" frmManage.FillCombo() ", [&] {
        {
            // Blocked so that clearing and adding items do not run cmbItems_Click several times,
            // once of them with an empty combo; it runs once, explicitly, after the block.
            const QSignalBlocker quiet(cmbItems);
            cmbItems->clear();
            cmbItems->addItem(imgIconos.value(QStringLiteral("JobIco")), m_texts.mJob, JobKey);
            cmbItems->addItem(imgIconos.value(QStringLiteral("CatalogIco")), m_texts.mCatalog, CatalogKey);
            // Jobs are the kind shown first.
            cmbItems->setCurrentIndex(0);
        }
        cmbItems_Click();
    });
}

QString frmManage::selectedKind() const
{
    // Empty when the combo has no current item, which the callers treat as no kind.
    return cmbItems->currentData().toString();
}

void frmManage::cmbItems_Click()
{
    // One guard wraps two separate calls, so a failure while clearing still updates the title.
    const Com::SlotGuard guard = General::guard(QStringLiteral(" frmManage.cmbItems_Click() "), true);
    // The grid empties on every change of kind; rows come back only through Refresh.
    guard([&] { m_entries->clear(); });
    guard([&] {
        const QString kind = selectedKind();
        // With no kind, the title keeps its previous picture and text.
        if (kind.isEmpty())
            return;
        const bool catalog = kind == CatalogKey;
        imgTitle->setPixmap(imgIconos.value(catalog ? QStringLiteral("CatalogIco") : QStringLiteral("JobIco"))
                                .pixmap(TitlePictureSize, TitlePictureSize));
        lblTitle->setText(cmbItems->currentText());
        // The Organizations column is shown only for catalogs, which also enables the Enter key in
        // eventFilter.
        dtData->setColumnHidden(ServerEntriesModel::Organizations, !catalog);
    });
}

void frmManage::cmdRefresh_Click()
{
    General::guard(QStringLiteral(" frmManage.cmdRefresh_Click() "), true)([&] { FillData(); });
}

void frmManage::FillData()
{
    Com::trail(u" frmManage.FillData() ", [&] {
        // The busy look starts here; the scope guard below ends it on every path.
        m_busy->enter();
        dtData->setEnabled(false);
        m_entries->clear();
        // Painting stays off while the model is cleared and refilled, and comes back on in the
        // scope guard.
        dtData->setUpdatesEnabled(false);
        bool listed = false;
        {
            // The busy look ends before any box, also when listing raises.
            const auto finish = qScopeGuard([this] {
                dtData->setUpdatesEnabled(true);
                leaveBusy();
            });
            QList<ServerEntry> rows;
            // False only when the synchronization object reports errors; an unknown kind lists
            // nothing and still counts as listed.
            listed = listEntries(selectedKind(), rows);
            // The grid takes the whole list at once and draws it when it is complete.
            if (listed)
                m_entries->setEntries(std::move(rows));
        }
        if (!listed) {
            // The grid stays empty and disabled until a refresh goes through.
            ServerReports::syncFailure(*m_oSyncro, QStringLiteral(" frmManage.FillData() "), windowTitle());
            return;
        }
        // The grid is enabled again only after a listing that succeeded.
        dtData->setEnabled(true);
    });
}

// Checks the object's errors right after the call and before reading its result. A null collection
// gives an empty list that still counts as a success.
bool frmManage::listEntries(const QString &kind, QList<ServerEntry> &rows)
{
    if (kind == JobKey) {
        const std::shared_ptr<Gorstel::cSyncJobs> jobs = m_oSyncro->GetAllJobs();
        if (m_oSyncro->ExistsErrors())
            return false;
        if (jobs) {
            for (const auto &job : jobs->GetJobsAsCollection())
                rows.append(ServerEntry::fromJob(*job));
        }
    } else if (kind == CatalogKey) {
        const std::shared_ptr<Gorstel::cSyncCatalogs> catalogs = m_oSyncro->GetAllCatalogs();
        if (m_oSyncro->ExistsErrors())
            return false;
        if (catalogs) {
            for (const auto &catalog : catalogs->GetCatalogsAsCollection())
                rows.append(ServerEntry::fromCatalog(*catalog));
        }
    }
    return true;
}

void frmManage::CheckItems()
{
    General::guard(QStringLiteral(" frmManage.CheckItems() "), true)([&] {
        // The flag records the last heading click, not the rows' state, so after rows are checked
        // by hand a click may check everything again rather than clear it.
        m_checkAll = !m_checkAll;
        m_entries->setAllChecked(m_checkAll);
    });
}

void frmManage::Delete()
{
    General::guard(QStringLiteral(" frmManage.Delete() "), true)([&] {
        // Every way out leaves the busy look, before an error's box too.
        const auto end = qScopeGuard([this] { leaveBusy(); });
        const QString kind = selectedKind();
        if (kind != JobKey && kind != CatalogKey)
            return;
        Outside::Prompts &prompts = Outside::Prompts::current();
        // nextChecked(-1) gives the first checked row, or a negative value when none is checked;
        // passing a row gives the next checked one after it.
        int row = m_entries->nextChecked(-1);
        if (row < 0) {
            prompts.MsgBox(m_texts.MsgMustSelectToDelete, Outside::vbInformation + Outside::vbOKOnly,
                           General::AppTitle());
            return;
        }
        // No is the default button, so Enter alone does not delete.
        if (prompts.MsgBox(m_texts.MsgDelete, Outside::vbYesNo + Outside::vbDefaultButton2 + Outside::vbQuestion,
                           General::AppTitle())
            != Outside::vbYes)
            return;
        m_busy->enter();
        for (; row >= 0; row = m_entries->nextChecked(row)) {
            // Ids are read from the model, which stays unchanged until the FillData below.
            const qint32 id = m_entries->entry(row).id;
            if (kind == JobKey)
                m_oSyncro->JobDelete(id);
            else
                m_oSyncro->CatalogDelete(id);
            // Deleting stops at the first error; entries deleted before it stay deleted.
            if (m_oSyncro->ExistsErrors()) {
                // The rest stays on the server; the list shows what it holds now.
                leaveBusy();
                ServerReports::syncFailure(*m_oSyncro, QStringLiteral(" frmManage.Delete() "), windowTitle());
                break;
            }
        }
        // Refetches both after success and after a stop, so the grid matches the server; a failing
        // fetch is reported again.
        FillData();
    });
}

void frmManage::LocalCopy()
{
    QList<LocalCopyRow> checked;
    // Collects the id and description of each checked row, in grid order; an empty list is passed
    // on as it is.
    for (int row = m_entries->nextChecked(-1); row >= 0; row = m_entries->nextChecked(row))
        checked.append({m_entries->entry(row).id, m_entries->entry(row).description});
    // LocalCopies gets the texts for its messages, a check for whether a document path exists, and
    // a way to end the busy look.
    LocalCopies copies(m_oSyncro,
                       {m_texts.MsgMustSelectForLocalCopy, m_texts.MsgNotExistInDatabase, m_texts.MsgDocSaveFileExist,
                        windowTitle()},
                       // Without the designer's application object no document is open.
                       [](const QString &path) { return General::App() && General::ExistFile(path); },
                       [this] { leaveBusy(); });
    copies.LocalCopy(selectedKind(), checked);
}

void frmManage::EnabledMouse(bool enabled)
{
    Com::trail(u" frmManage.EnabledMouse() ", [&] {
        m_busy->setMouse(enabled);
        // Paints at once, so the busy or normal look shows without waiting for the event loop.
        repaint();
    });
}

void frmManage::leaveBusy()
{
    m_busy->leave();
}

void frmManage::dtData_ClickCellButton(int row, int column)
{
    General::guard(QStringLiteral(" frmManage.dtData_ClickCellButton() "), true, windowTitle())([&] {
        // Any column but Organizations, and any row out of range, is ignored, whether it comes
        // from the delegate or from the Enter key.
        if (row < 0 || column != ServerEntriesModel::Organizations || row >= m_entries->rowCount())
            return;
        const ServerEntry &entry = m_entries->entry(row);
        // Job rows have no organizations to show.
        if (!entry.catalog)
            return;
        // A modal viewer that is destroyed when the guarded call returns.
        frmDisplayProfilesOrgs view(this);
        view.setONodoOrgs(entry.organizations);
        view.exec();
    });
    // Focus goes back to the grid after the viewer closes, also when the guard caught an error.
    dtData->setFocus();
}

bool frmManage::eventFilter(QObject *watched, QEvent *event)
{
    // Only key presses on the grid are handled here.
    if (watched == dtData && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const QModelIndex current = dtData->currentIndex();
        // Space with no modifier toggles the current row's check and is consumed, so the view does
        // not act on it as well.
        if (key->key() == Qt::Key_Space && key->modifiers() == Qt::NoModifier && current.isValid()) {
            m_entries->setChecked(current.row(), !m_entries->isChecked(current.row()));
            return true;
        }
        // The keyboard's way to the organizations cell's button.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && current.isValid()
            && !dtData->isColumnHidden(ServerEntriesModel::Organizations)) {
            // Enter is consumed here too; on a job row it does nothing.
            dtData_ClickCellButton(current.row(), ServerEntriesModel::Organizations);
            return true;
        }
    }
    // Every other event takes the dialog's usual path.
    return BorderlessDialog::eventFilter(watched, event);
}

} // namespace Halvane
