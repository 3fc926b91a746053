/*
 * Shows where the open job or catalog stands on the connected server, and lets the user publish
 * it, update it, remove its server record and, for a catalog, choose which organizations get which
 * profiles. oSyncro, oDocument, oNotifier and TypeDocument must be set before the first show. At
 * that show Form_Load copies them into m_publishing, and Form_Activate settles a stopped
 * publication and then fills the tree for the document's kind. The toolbar handlers forward to
 * m_publishing, which calls back through the lambdas given to it. Nodes keyed JOB or CATALOG keep
 * the server id in TagRole, and ChangeButtonStatus enables Update and Delete from that id.
 */
#include "designer/server/frmSynchronization.h"

#include "designer/server/frmSyncOrganizations.h"

#include "designer/shell/AppTitle.h"
#include "designer/shell/DateTimeParts.h"
#include "designer/shell/ErrorReport.h"
#include "designer/shell/LanguageStep.h"
#include "designer/shell/Pictures.h"
#include "designer/shell/SkinWindow.h"
#include "designer/shell/cDocument.h"
#include "model/cCatalog.h"
#include "model/cCatalogOrganization.h"
#include "model/cCatalogOrganizations.h"
#include "model/cCatalogServer.h"
#include "model/cCatalogServers.h"
#include "model/cJob.h"
#include "model/cJobCatalog.h"
#include "model/cJobServer.h"
#include "model/cJobServers.h"
#include "model/cJobsCatalog.h"
#include "model/cProfile.h"
#include "model/cProfiles.h"
#include "model/cUser.h"
#include "platform/com/DateValue.h"
#include "platform/com/RuntimeError.h"
#include "platform/com/ShownText.h"
#include "platform/com/Trail.h"
#include "platform/outside/Prompts.h"
#include "platform/widgets/WindowSkin.h"
#include "platform/widgets/WindowTexts.h"
#include "settings/cSkin.h"
#include "sync/client/cSynchronize.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <tuple>

namespace Halvane {

namespace {

// KeyRole marks the JOB and CATALOG nodes so nodeOfKey can find them. TagRole holds their server
// id, which is 0 while the document has no record on this server.
constexpr int KeyRole = Qt::UserRole;
constexpr int TagRole = Qt::UserRole + 1;
// Columns of dtJobs, in the order of its header labels. markedJobs reads the id back from
// JobCatalogIdColumn as text.
constexpr int MustSyncColumn = 0;
constexpr int DescriptionColumn = 1;
constexpr int JobPathColumn = 2;
constexpr int JobCatalogIdColumn = 3;
// Text colour of the description in a job row whose file is not on disk.
const QColor MissingFile(255, 0, 0);

// The values TypeDocument is compared with. They are also the object names and default titles of
// the two tab pages.
const QString Job = QStringLiteral("Job");
const QString Catalog = QStringLiteral("Catalog");

// A flat tool button with a fixed size that shows one picture.
QToolButton *pictureButton(const QString &name, const QString &picture)
{
    auto *button = new QToolButton;
    button->setObjectName(name);
    button->setIcon(Pictures::picture(picture));
    button->setIconSize(QSize(18, 18));
    button->setFixedSize(24, 24);
    button->setAutoRaise(true);
    return button;
}

QTreeWidget *recordTree(const QString &name)
{
    auto *tree = new QTreeWidget;
    tree->setObjectName(name);
    tree->setHeaderHidden(true);
    tree->setColumnCount(1);
    return tree;
}

// Searches only the top-level nodes. A tree without the key, such as one not yet filled, throws
// ErrSubscript into the caller's trail or guard.
QTreeWidgetItem *nodeOfKey(QTreeWidget *tree, const QString &key)
{
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        if (tree->topLevelItem(i)->data(0, KeyRole).toString() == key)
            return tree->topLevelItem(i);
    }
    throw Com::runtimeError(Com::ErrSubscript, QStringLiteral("Halvane"));
}

} // namespace

frmSynchronization::frmSynchronization(QWidget *parent)
    : BorderlessDialog(parent)
    , m_publishing(PublishingHost{
          [this](bool busy) {
              // The host's busy callback uses the dialog's own busy state, so publishing and
              // filling show the same bar and pointer.
              if (busy)
                  m_busy.enter();
              else
                  m_busy.leave();
          },
          [this] {
              // After a publication, the host fills the tree of the current kind again, which also
              // updates the buttons through ChangeButtonStatus.
              if (TypeDocument == Job)
                  FillDataJob();
              else
                  FillDataCatalog();
          },
          [this] {
              // A save the user declined (No to writing over another program's text, no file
              // chosen) is no error, nor one that said why in its own box: the entry is published
              // and its file records it all the same.
              std::ignore = oDocument->DocSave(false);
          },
          [this] { return chkSyncJobs->isChecked(); },
          [this] { return markedJobs(); },
          [this](const QString &file, const QString &holder, const std::function<bool()> &held) {
              // For example, with the default text, file "/data/report.job" and holder "desk2"
              // give " report.job is being published elsewhere (desk2).". An empty holder drops
              // the bracket. The wait is given the toolbar and tab panels and cmdClose, and while
              // it runs, cmdClose_Click and reject cancel it.
              const QString who = holder.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(holder);
              return m_busy.waitFor(QLatin1Char(' ') + MsgRecordHeldElsewhere.arg(QFileInfo(file).fileName(), who),
                                    held, {panelToolbar, panelTabs}, cmdClose);
          }})
    , panelToolbar(new QFrame)
    , cmdNew(pictureButton(QStringLiteral("cmdNew"), QStringLiteral("SyncNew")))
    , cmdUpdate(pictureButton(QStringLiteral("cmdUpdate"), QStringLiteral("SyncUpdate")))
    , cmdDeleteServer(pictureButton(QStringLiteral("cmdDeleteServer"), QStringLiteral("SyncDeleteServer")))
    , cmdProfilesOrganizations(pictureButton(QStringLiteral("cmdProfilesOrganizations"), QStringLiteral("SyncOrganizations")))
    , panelTabs(new QFrame)
    , ssTabSynchronization(new QTabWidget)
    , TreeCatalog(recordTree(QStringLiteral("TreeCatalog")))
    , chkSyncJobs(new QCheckBox(QStringLiteral("Synchronize Jobs")))
    , dtJobs(new QTableWidget(0, 4))
    , treeJob(recordTree(QStringLiteral("treeJob")))
    , cmdClose(new QPushButton(QStringLiteral("&Close")))
    , panelProgress(new QProgressBar)
    , tmrSyncro(new QTimer(this))
    , m_busy(this, panelProgress, tmrSyncro)
    , MsgTextCut(Com::defaultCutNote())
    , MsgRecordHeldElsewhere(QStringLiteral("%1 is being published elsewhere%2."))
{
    setObjectName(QStringLiteral("frmSynchronization"));
    setWindowTitle(QStringLiteral(" Synchronization"));
    // The pictures are stored under these names, which addNode's image argument uses to look them
    // up. Each is loaded as "Sync" plus the key; for example, "Date" comes from SyncDate.
    for (const char *key : {"Ok", "Date", "Job", "Catalog", "User", "Organization", "Server", "Profile"})
        imgIconos.insert(QLatin1String(key), Pictures::picture(QStringLiteral("Sync") + QLatin1String(key)));

    panelToolbar->setObjectName(QStringLiteral("panelToolbar"));
    panelToolbar->setAutoFillBackground(true);
    auto *tools = new QHBoxLayout(panelToolbar);
    tools->setContentsMargins(3, 2, 3, 2);
    tools->setSpacing(3);
    for (QToolButton *button : {cmdNew, cmdUpdate, cmdDeleteServer, cmdProfilesOrganizations})
        tools->addWidget(button);
    tools->addStretch(1);
    // Hidden at first. ChangeButtonStatus shows it for a catalog.
    cmdProfilesOrganizations->hide();

    chkSyncJobs->setObjectName(QStringLiteral("chkSyncJobs"));
    dtJobs->setObjectName(QStringLiteral("dtJobs"));
    dtJobs->setHorizontalHeaderLabels({QStringLiteral("Must Sync"), QStringLiteral("Description"),
                                       QStringLiteral("JobPath"), QStringLiteral("JobCatalogId")});
    dtJobs->verticalHeader()->hide();
    dtJobs->setSelectionMode(QAbstractItemView::SingleSelection);
    dtJobs->horizontalHeader()->setStretchLastSection(true);
    dtJobs->setColumnWidth(DescriptionColumn, 160);
    dtJobs->setColumnWidth(JobPathColumn, 200);
    // Stays disabled until the user checks chkSyncJobs, and Form_Activate disables it again when
    // it clears the box.
    dtJobs->setEnabled(false);
    // Arrows move between rows and Space marks one: Tab goes on to the next control.
    dtJobs->setTabKeyNavigation(false);
    // One line a row: a long path shows its end, where the file's name is.
    dtJobs->setWordWrap(false);
    dtJobs->setTextElideMode(Qt::ElideLeft);
    // The row height fits one line of the table's current font.
    dtJobs->verticalHeader()->setDefaultSectionSize(dtJobs->fontMetrics().height() + 6);

    auto *catalogPage = new QWidget;
    catalogPage->setObjectName(Catalog);
    auto *catalogLayout = new QVBoxLayout(catalogPage);
    catalogLayout->setContentsMargins(2, 3, 2, 2);
    catalogLayout->addWidget(TreeCatalog, 1);
    catalogLayout->addWidget(chkSyncJobs);
    catalogLayout->addWidget(dtJobs, 1);
    auto *jobPage = new QWidget;
    jobPage->setObjectName(Job);
    auto *jobLayout = new QVBoxLayout(jobPage);
    jobLayout->setContentsMargins(2, 3, 2, 2);
    jobLayout->addWidget(treeJob);
    ssTabSynchronization->setObjectName(QStringLiteral("ssTabSynchronization"));
    ssTabSynchronization->addTab(catalogPage, Catalog);
    ssTabSynchronization->addTab(jobPage, Job);
    panelTabs->setObjectName(QStringLiteral("panelTabs"));
    panelTabs->setAutoFillBackground(true);
    auto *tabs = new QVBoxLayout(panelTabs);
    tabs->setContentsMargins(4, 4, 4, 4);
    tabs->addWidget(ssTabSynchronization);

    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdClose->setAutoDefault(false);
    panelProgress->setObjectName(QStringLiteral("panelProgress"));
    panelProgress->setTextVisible(true);
    tmrSyncro->setObjectName(QStringLiteral("tmrSyncro"));
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(panelProgress, 1);
    bottom->addStretch(0);
    bottom->addWidget(cmdClose);

    auto *layout = new QVBoxLayout(clientArea());
    layout->setContentsMargins(0, 0, 0, 6);
    layout->setSpacing(4);
    layout->addWidget(panelToolbar);
    layout->addWidget(panelTabs, 1);
    auto *bottomMargins = new QVBoxLayout;
    bottomMargins->setContentsMargins(4, 0, 6, 0);
    bottomMargins->addLayout(bottom);
    layout->addLayout(bottomMargins);
    // Form_Load keeps this width but sets the height by kind: 230 for a job, and 358 for a catalog
    // with its jobs table.
    resize(486, 230);

    setTabOrder(cmdNew, cmdUpdate);
    setTabOrder(cmdUpdate, cmdDeleteServer);
    setTabOrder(cmdDeleteServer, cmdProfilesOrganizations);
    // The tab bar itself, not the tab set: the set hands its focus to the bar, and ordering the
    // set put the bar after the pages' controls, which Tab then never reached.
    setTabOrder(cmdProfilesOrganizations, ssTabSynchronization->tabBar());
    // The set itself stays in the chain after cmdClose: taking Tab there, it would hand the focus
    // to its bar, and Tab would never go round to the first tool.
    ssTabSynchronization->setFocusPolicy(Qt::NoFocus);
    setTabOrder(ssTabSynchronization->tabBar(), TreeCatalog);
    setTabOrder(TreeCatalog, chkSyncJobs);
    setTabOrder(chkSyncJobs, dtJobs);
    setTabOrder(dtJobs, treeJob);
    setTabOrder(treeJob, cmdClose);

    connect(cmdNew, &QToolButton::clicked, this, &frmSynchronization::cmdNew_Click);
    connect(cmdUpdate, &QToolButton::clicked, this, &frmSynchronization::cmdUpdate_Click);
    connect(cmdDeleteServer, &QToolButton::clicked, this, &frmSynchronization::cmdDeleteServer_Click);
    connect(cmdProfilesOrganizations, &QToolButton::clicked, this, &frmSynchronization::cmdProfilesOrganizations_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmSynchronization::cmdClose_Click);
    // clicked is emitted only on user action, not on setChecked. So Form_Activate must disable
    // dtJobs itself when it clears the box.
    connect(chkSyncJobs, &QCheckBox::clicked, this, &frmSynchronization::chkSyncJobs_Click);
}

frmSynchronization::~frmSynchronization() = default;

void frmSynchronization::setVisible(bool visible)
{
    // The inputs are set once the dialog is created: it loads when first shown, before its window
    // is made, so that the window is made at its size (BorderlessDialog::setVisible).
    if (visible && !m_loaded) {
        m_loaded = true;
        Form_Load();
    }
    BorderlessDialog::setVisible(visible);
}

void frmSynchronization::showEvent(QShowEvent *event)
{
    BorderlessDialog::showEvent(event);
    // Scheduled on every show. Form_Activate fills only on the first one.
    QTimer::singleShot(0, this, &frmSynchronization::Form_Activate);
}

void frmSynchronization::Form_Load()
{
    // Each step is guarded on its own, so a failure in one step does not skip the steps after it.
    const auto step = [](const std::function<void()> &body) {
        General::guard(QStringLiteral(" frmSynchronization.Form_Load() "), false)(body);
    };
    step([&] { ChangeSettings(); });
    step([&] { ChangeLanguage(); });
    step([&] {
        // The host receives the dialog's inputs before any fill or publication uses them.
        m_publishing.oSyncro = oSyncro;
        m_publishing.oDocument = oDocument;
        m_publishing.oNotifier = oNotifier;
        if (TypeDocument == Job) {
            resize(width(), 230);
            // std::get throws std::bad_variant_access if the document does not hold a job. The
            // step's guard takes it, and oJob is not assigned.
            m_publishing.oJob = std::get<std::shared_ptr<Castowe::cJob>>(oDocument->GetObject());
        } else if (TypeDocument == Catalog) {
            resize(width(), 358);
            m_publishing.oCatalog = std::get<std::shared_ptr<Castowe::cCatalog>>(oDocument->GetObject());
        }
    });
    // Set after the steps, whatever their outcome, so the first activation still fills.
    FirstActivation = true;
}

void frmSynchronization::Form_Activate()
{
    // Only the first activation of a job or a catalog fills. Any other TypeDocument value never
    // fills and never shows the wait pointer.
    const bool filling = FirstActivation && (TypeDocument == Job || TypeDocument == Catalog);
    if (filling) {
        panelProgress->setFormat(QLatin1Char(' ') + MsgProgress);
        // The override cursor works as a stack. This push is matched by the single restore after
        // the fill.
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    bool failed = false;
    // What a stopped publication left is settled before the records are shown; a failure there
    // is shown and leaves the dialog open.
    if (filling)
        General::guard(QStringLiteral(" frmSynchronization.Form_Activate() "), true)(
            [&] { m_publishing.SettleDocument(); });
    // failed is set before the work and cleared only at its end, so any throw in between leaves it
    // true and the dialog closes rejected. A failure in SettleDocument alone does not close it.
    General::guard(QStringLiteral(" frmSynchronization.Form_Activate() "), true)([&] {
        if (!filling)
            return;
        failed = true;
        if (TypeDocument == Catalog) {
            chkSyncJobs->setChecked(false);
            dtJobs->setEnabled(false);
            // Cleared before the fill, so a failed fill is not repeated on a later show.
            FirstActivation = false;
            FillDataCatalog();
            ChangeButtonStatus();
            const std::shared_ptr<Castowe::cCatalogServers> servers = m_publishing.oCatalog->oCatalogServers();
            // A catalog that already has a record on this server starts from the organizations in
            // that record. Otherwise the choice starts empty and the choice dialog opens at once.
            if (servers->ExistServer(oSyncro->Url())) {
                auto organizations = std::make_shared<Castowe::cCatalogOrganizations>();
                organizations->SetOrganizationsXML(
                    servers->GetServer(oSyncro->Url())->GetOrganizationsAsXML(true));
                m_publishing.oOrganizations = organizations;
            } else {
                newOrganizations();
                // The wait pointer is removed for the modal choice dialog and pushed again
                // afterwards, so the single restore after the guard still balances.
                QApplication::restoreOverrideCursor();
                cmdProfilesOrganizations_Click();
                QApplication::setOverrideCursor(Qt::WaitCursor);
            }
            // Index 0 is the catalog page and index 1 the job page, in the order addTab added
            // them.
            ssTabSynchronization->setCurrentIndex(0);
        } else {
            FirstActivation = false;
            FillDataJob();
            ChangeButtonStatus();
            ssTabSynchronization->setCurrentIndex(1);
        }
        failed = false;
    });
    if (filling)
        QApplication::restoreOverrideCursor();
    // done closes the dialog directly, without going through this class's reject, which would only
    // cancel a running wait.
    if (failed)
        done(QDialog::Rejected);
}

void frmSynchronization::ChangeButtonStatus()
{
    // Finds the record node of the current kind. nodeOfKey throws if that tree has not been filled
    // yet.
    Com::trail(u" frmSynchronization.ChangeButtonStatus() ", [&] {
        QTreeWidgetItem *node = nullptr;
        if (TypeDocument == Job) {
            cmdProfilesOrganizations->hide();
            node = nodeOfKey(treeJob, QStringLiteral("JOB"));
        } else {
            cmdProfilesOrganizations->show();
            node = nodeOfKey(TreeCatalog, QStringLiteral("CATALOG"));
        }
        // A positive id means the document has a record on this server. For example, TagRole 42
        // enables Update and Delete, and 0 disables both.
        const bool published = node->data(0, TagRole).toLongLong() > 0;
        cmdUpdate->setEnabled(published);
        cmdDeleteServer->setEnabled(published);
    });
}

void frmSynchronization::markDocumentModified()
{
    // The removal is the user's change of the document: closing it asks to save.
    oDocument->MarkModified();
}

void frmSynchronization::DeleteCurrentServer(const QString &typeDocument)
{
    const QString url = oSyncro->Url();
    if (typeDocument == Job) {
        const std::shared_ptr<Castowe::cJobServers> servers = m_publishing.oJob->oJobServers();
        // Nothing changes when the document has no record for this URL or the user does not answer
        // Yes.
        if (!servers->ExistServer(url)
            || Outside::Prompts::current().MsgBox(MsgDeleteCurrentServerJob, Outside::vbYesNo, General::AppTitle())
                != Outside::vbYes)
            return;
        // The record for this URL is removed from the document's server list. The document is then
        // marked modified, and the tree and buttons are refreshed.
        servers->DeleteServer(url);
        markDocumentModified();
        FillDataJob();
        ChangeButtonStatus();
    } else if (typeDocument == Catalog) {
        const std::shared_ptr<Castowe::cCatalogServers> servers = m_publishing.oCatalog->oCatalogServers();
        if (!servers->ExistServer(url)
            || Outside::Prompts::current().MsgBox(MsgDeleteCurrentServerCatalog, Outside::vbYesNo,
                                                  General::AppTitle())
                != Outside::vbYes)
            return;
        servers->DeleteServer(url);
        markDocumentModified();
        FillDataCatalog();
        ChangeButtonStatus();
        // With the catalog's record gone, the organization choice starts empty and the choice
        // dialog opens to pick a new one.
        newOrganizations();
        cmdProfilesOrganizations_Click();
    }
}

void frmSynchronization::EnabledMouse(bool enabled)
{
    Com::trail(u" frmSynchronization.EnabledMouse() ", [&] { m_busy.setMouse(enabled); });
}

// Keeps the busy look for the whole body and drops it whether the body returns or throws. It
// rethrows so the caller's trail still sees the failure.
void frmSynchronization::fill(const std::function<void()> &body)
{
    m_busy.enter();
    try {
        body();
    } catch (...) {
        m_busy.leave();
        throw;
    }
    m_busy.leave();
}

QTreeWidgetItem *frmSynchronization::addNode(QTreeWidget *tree, QTreeWidgetItem *parent, const QString &key,
                                             const QString &text, const QString &image)
{
    // With no parent the node is top-level in the tree; with one, it is that node's child.
    auto *node = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree);
    node->setText(0, text);
    node->setIcon(0, imgIconos.value(image));
    // Nodes without a key can never be found by nodeOfKey. Only the JOB and CATALOG nodes are
    // given one.
    if (!key.isEmpty())
        node->setData(0, KeyRole, key);
    return node;
}

QString frmSynchronization::listed(const QString &description) const
{
    // Shortens a description to one tree or table line, adding the language's cut note when it
    // cuts.
    return Com::shownLine(description, MsgTextCut);
}

QString frmSynchronization::dateText(const QString &date, const QString &time) const
{
    // The stored date and time are merged and parsed, then shown as the system's short date
    // followed by a 24-hour time such as 14:05:09.
    const QDateTime moment = Com::dateTimeOf(General::MergeDateTime(date, time));
    return QLocale::system().toString(moment.date(), QLocale::ShortFormat) + QLatin1Char(' ')
        + moment.time().toString(QStringLiteral("HH:mm:ss"));
}

void frmSynchronization::FillDataJob()
{
    Com::trail(u" frmSynchronization.FillDataJob() ", [&] {
        fill([&] {
            // Built again from nothing each time: server line, job line, last update and user, in
            // that order.
            treeJob->clear();
            const QString url = oSyncro->Url();
            addNode(treeJob, nullptr, {}, VarServer + url, QStringLiteral("Server"));
            const std::shared_ptr<Castowe::cJob> job = m_publishing.oJob;
            const std::shared_ptr<Castowe::cJobServers> servers = job->oJobServers();
            if (servers->ExistServer(url)) {
                const std::shared_ptr<Castowe::cJobServer> record = servers->GetServer(url);
                const qint32 id = record->GetJobId();
                // For example, record id 42 gives VarJob + "42 - " + the shortened description,
                // with 42 stored in TagRole.
                addNode(treeJob, nullptr, QStringLiteral("JOB"),
                        VarJob + QString::number(id) + QStringLiteral(" - ") + listed(job->GetDefaultDescription()),
                        QStringLiteral("Job"))
                    ->setData(0, TagRole, id);
                addNode(treeJob, nullptr, {}, VarLastUpdate + dateText(record->GetDate(), record->GetTime()),
                        QStringLiteral("Date"));
                addNode(treeJob, nullptr, {}, VarUser + record->GetUser()->GetCompleteUserName(),
                        QStringLiteral("User"));
            } else {
                // Unpublished: the text has no id, TagRole is 0, and the date and user lines show
                // only their labels.
                addNode(treeJob, nullptr, QStringLiteral("JOB"), VarJob + listed(job->GetDefaultDescription()),
                        QStringLiteral("Job"))
                    ->setData(0, TagRole, 0);
                addNode(treeJob, nullptr, {}, VarLastUpdate, QStringLiteral("Date"));
                addNode(treeJob, nullptr, {}, VarUser, QStringLiteral("User"));
            }
            // Runs inside the busy look. Callers check again afterwards, which only repeats the
            // same result.
            ChangeButtonStatus();
        });
    });
}

void frmSynchronization::FillDataCatalog()
{
    Com::trail(u" frmSynchronization.FillDataCatalog() ", [&] {
        fill([&] {
            TreeCatalog->clear();
            const QString url = oSyncro->Url();
            // The server line comes first. It has no key, so nodeOfKey passes over it.
            addNode(TreeCatalog, nullptr, {}, VarServer + url, QStringLiteral("Server"));
            const std::shared_ptr<Castowe::cCatalog> catalog = m_publishing.oCatalog;
            const std::shared_ptr<Castowe::cCatalogServers> servers = catalog->oCatalogServers();
            if (servers->ExistServer(url)) {
                const std::shared_ptr<Castowe::cCatalogServer> record = servers->GetServer(url);
                const qint32 id = record->GetCatalogId();
                addNode(TreeCatalog, nullptr, QStringLiteral("CATALOG"),
                        VarCatalog + QString::number(id) + QStringLiteral(" - ") + listed(catalog->GetDefaultDescription()),
                        QStringLiteral("Catalog"))
                    ->setData(0, TagRole, id);
                addNode(TreeCatalog, nullptr, {}, VarLastUpdate + dateText(record->GetDate(), record->GetTime()),
                        QStringLiteral("Date"));
                addNode(TreeCatalog, nullptr, {}, VarUser + record->GetUser()->GetCompleteUserName(),
                        QStringLiteral("User"));
                // Groups the record's organizations, each with its profiles as child nodes.
                // expandAll opens them all.
                QTreeWidgetItem *organizations =
                    addNode(TreeCatalog, nullptr, {}, VarOrganizations, QStringLiteral("Organization"));
                for (const auto &organization : record->GetOrganizationsAsCollection()) {
                    QTreeWidgetItem *node = addNode(TreeCatalog, organizations, {},
                                                    listed(organization->GetDescription()) + QStringLiteral(" - ID: ")
                                                        + organization->GetOrgId() + QStringLiteral(" - UOId: ")
                                                        + organization->GetUoId(),
                                                    QStringLiteral("Organization"));
                    for (const auto &profile : organization->GetProfilesAsCollection())
                        addNode(TreeCatalog, node, {}, profile->GetProfileId(), QStringLiteral("Profile"));
                }
                TreeCatalog->expandAll();
            } else {
                // Unpublished: no id in the text, TagRole 0, and the date, user and organizations
                // lines show only their labels.
                addNode(TreeCatalog, nullptr, QStringLiteral("CATALOG"), VarCatalog + listed(catalog->GetDefaultDescription()),
                        QStringLiteral("Catalog"))
                    ->setData(0, TagRole, 0);
                addNode(TreeCatalog, nullptr, {}, VarLastUpdate, QStringLiteral("Date"));
                addNode(TreeCatalog, nullptr, {}, VarUser, QStringLiteral("User"));
                addNode(TreeCatalog, nullptr, {}, VarOrganizations, QStringLiteral("Organization"));
            }
            // The jobs table is rebuilt with every catalog fill, so its marks start cleared again
            // after each publication.
            FillJobs();
            ChangeButtonStatus();
        });
    });
}

void frmSynchronization::FillJobs()
{
    Com::trail(u" frmSynchronization.FillJobs() ", [&] {
        // setRowCount(0) removes every row and its items before the rebuild.
        dtJobs->setRowCount(0);
        // One row for each job reference of the catalog, in the collection's order.
        for (const auto &reference : m_publishing.oCatalog->oJobsCatalog()->GetJobsAsCollection()) {
            const int row = dtJobs->rowCount();
            dtJobs->insertRow(row);
            const bool onDisk = reference->ExistInDisk();
            // A row whose job file is missing cannot be changed, so its job cannot be marked.
            const Qt::ItemFlags flags = onDisk ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::ItemIsSelectable;
            auto *mustSync = new QTableWidgetItem;
            mustSync->setFlags(onDisk ? flags | Qt::ItemIsUserCheckable : flags);
            // Every row starts unchecked, so marks do not survive a refill.
            mustSync->setCheckState(Qt::Unchecked);
            dtJobs->setItem(row, MustSyncColumn, mustSync);
            auto *description = new QTableWidgetItem(listed(reference->GetDefaultDescription()));
            if (!onDisk)
                description->setForeground(MissingFile);
            const QString cells[] = {reference->GetPath(), QString::number(reference->GetJobCatalogId())};
            dtJobs->setItem(row, DescriptionColumn, description);
            dtJobs->setItem(row, JobPathColumn, new QTableWidgetItem(cells[0]));
            dtJobs->setItem(row, JobCatalogIdColumn, new QTableWidgetItem(cells[1]));
            // All four cells of a row get the same flags, none of which is ItemIsEditable, so no
            // cell can be edited in place.
            for (int column = DescriptionColumn; column <= JobCatalogIdColumn; ++column)
                dtJobs->item(row, column)->setFlags(flags);
        }
        dtJobs->viewport()->update();
    });
}

QList<MarkedJob> frmSynchronization::markedJobs() const
{
    QList<MarkedJob> marked;
    for (int row = 0; row < dtJobs->rowCount(); ++row) {
        // Every row was given Unchecked, so a row without a check box is skipped here.
        if (dtJobs->item(row, MustSyncColumn)->checkState() != Qt::Checked)
            continue;
        bool number = false;
        // The id comes back from the cell's text. For example, "17" in a checked row gives {17,
        // its path}, while text that is not a whole number throws ErrTypeMismatch.
        const qint32 id = dtJobs->item(row, JobCatalogIdColumn)->text().toInt(&number);
        if (!number)
            throw Com::runtimeError(Com::ErrTypeMismatch, QStringLiteral("Halvane"));
        marked.append({id, dtJobs->item(row, JobPathColumn)->text()});
    }
    return marked;
}

void frmSynchronization::chkSyncJobs_Click(bool checked)
{
    // Only the table's enabled state follows the box. Marks already made stay in the table.
    General::guard(QStringLiteral(" frmSynchronization.chkSyncJobs_Click() "), true)([&] { dtJobs->setEnabled(checked); });
}

// A new, empty organizations element for the host, used when the catalog has no record on this
// server.
void frmSynchronization::newOrganizations()
{
    auto organizations = std::make_shared<Castowe::cCatalogOrganizations>();
    organizations->MakeOrganizationsXML();
    m_publishing.oOrganizations = organizations;
}

void frmSynchronization::UpdateProfilesOrganzations()
{
    Com::trail(u" frmSynchronization.UpdateProfilesOrganzations() ", [&] {
        // The choice dialog works on the host's current list. On OK it writes the choice into that
        // list and returns a copy in oOrgsResult.
        frmSyncOrganizations choice(this);
        choice.setOSyncro(oSyncro);
        choice.setOServerOrganizations(m_publishing.oOrganizations);
        choice.setOProfiles(m_publishing.oCatalog->oProfiles());
        choice.exec();
        // After a cancel, m_publishing.oOrganizations is not replaced.
        if (choice.Cancelado())
            return;
        auto organizations = std::make_shared<Castowe::cCatalogOrganizations>();
        // The host then gets a new object built from a deep copy of the result, separate from the
        // list the dialog edited.
        organizations->SetOrganizationsXML(choice.oOrgsResult().cloneNode(true));
        m_publishing.oOrganizations = organizations;
    });
}

void frmSynchronization::NewJob(bool batch)
{
    // The host does the publishing. The toolbar passes batch as false.
    m_publishing.NewJob(batch);
}

void frmSynchronization::UpdateJob(bool batch)
{
    m_publishing.UpdateJob(batch);
}

void frmSynchronization::NewCatalog()
{
    m_publishing.NewCatalog();
}

void frmSynchronization::UpdateCatalog()
{
    m_publishing.UpdateCatalog();
}

void frmSynchronization::SyncJobsCatalog()
{
    m_publishing.SyncJobsCatalog();
}

void frmSynchronization::cmdNew_Click()
{
    General::guard(QStringLiteral(" frmSynchronization.cmdNew_Click() "), true)([&] {
        // Any other TypeDocument value does nothing.
        if (TypeDocument == Job)
            NewJob(false);
        else if (TypeDocument == Catalog)
            NewCatalog();
    });
}

void frmSynchronization::cmdUpdate_Click()
{
    General::guard(QStringLiteral(" frmSynchronization.cmdUpdate_Click() "), true)([&] {
        if (TypeDocument == Job)
            UpdateJob(false);
        else if (TypeDocument == Catalog)
            UpdateCatalog();
    });
}

void frmSynchronization::cmdDeleteServer_Click()
{
    General::guard(QStringLiteral(" frmSynchronization.cmdDeleteServer_Click() "), true)(
        [&] { DeleteCurrentServer(TypeDocument); });
}

void frmSynchronization::cmdProfilesOrganizations_Click()
{
    General::guard(QStringLiteral(" frmSynchronization.cmdProfilesOrganizations_Click() "), true)(
        [&] { UpdateProfilesOrganzations(); });
}

void frmSynchronization::cmdClose_Click()
{
    General::guard(QStringLiteral(" frmSynchronization.cmdClose_Click() "), true)([&] {
        // While the dialog waits for a record held elsewhere, Close cancels the wait instead of
        // closing.
        if (m_busy.waiting())
            m_busy.cancelWait();
        else
            accept();
    });
}

// QDialog sends Escape here as well, so during a wait Escape only cancels the wait.
void frmSynchronization::reject()
{
    if (m_busy.waiting())
        m_busy.cancelWait();
    else
        BorderlessDialog::reject();
}

void frmSynchronization::ChangeLanguage()
{
    Com::trail(u" frmSynchronization.ChangeLanguage() ", [&] {
        const auto language = General::CurrentLanguage();
        // Without a language file, the built-in English texts remain.
        if (!language)
            return;
        const Widgets::TextLookup texts = Widgets::sectionTexts(*language, QStringLiteral("frmSynchronization"));
        Widgets::applyTexts(this, texts, QStringLiteral(" "));
        // Most keys fill this dialog's own fields. The others go straight into the host's messages
        // and entry names, so the texts the host shows come from the same language file.
        Widgets::readTexts(texts, {{u"msgProgress", &MsgProgress},
                                   {u"MsgNewJobWithSameDefinition", &m_publishing.MsgNewJobWithSameDefinition},
                                   {u"MsgNewCatalogWithSameDefinition", &m_publishing.MsgNewCatalogWithSameDefinition},
                                   {u"MsgPublishedFileChanged", &m_publishing.MsgPublishedFileChanged},
                                   {u"MsgPublishedFileGone", &m_publishing.MsgPublishedFileGone},
                                   {u"MsgPublishedRecordSetAside", &m_publishing.MsgPublishedRecordSetAside},
                                   {u"MsgEntryJob", &m_publishing.EntryNames.job},
                                   {u"MsgEntryJobWithoutDescription", &m_publishing.EntryNames.jobWithoutDescription},
                                   {u"MsgEntryCatalog", &m_publishing.EntryNames.catalog},
                                   {u"MsgEntryCatalogWithoutDescription",
                                    &m_publishing.EntryNames.catalogWithoutDescription},
                                   {u"MsgDeleteCurrentServerJob", &MsgDeleteCurrentServerJob},
                                   {u"MsgDeleteCurrentServerCatalog", &MsgDeleteCurrentServerCatalog},
                                   {u"VarServer", &VarServer},
                                   {u"VarLastUpdate", &VarLastUpdate},
                                   {u"VarUser", &VarUser},
                                   {u"VarOrganizations", &VarOrganizations},
                                   {u"VarCatalog", &VarCatalog},
                                   {u"VarJob", &VarJob},
                                   {u"MsgTextCut", &MsgTextCut},
                                   {u"MsgRecordHeldElsewhere", &MsgRecordHeldElsewhere}});
        for (int column = 0; column < dtJobs->columnCount(); ++column) {
            // Headings are looked up as dtJobsHeading0 to dtJobsHeading3. A missing key keeps the
            // column's current heading.
            if (const auto text = texts(QStringLiteral("dtJobsHeading%1").arg(column)))
                dtJobs->horizontalHeaderItem(column)->setText(*text);
        }
    });
}

void frmSynchronization::ChangeSettings()
{
    using Ilbrand::cSkin;
    using Widgets::Paint;
    // Each entry applies one colour of the current skin, read through the given getter, to the
    // widgets named in its list. The toolbar colour also covers its four buttons.
    General::skinWindow(this, QStringLiteral(" frmSynchronization.ChangeSettings() "),
                        {{Paint::Fore, &cSkin::GetColorFont, {u"cmdNew", u"cmdClose", u"cmdUpdate",
                                                              u"cmdDeleteServer", u"cmdProfilesOrganizations",
                                                              u"chkSyncJobs", u"dtJobs"}},
                         {Paint::Back, &cSkin::GetFormBackColor, {u"", u"panelProgress", u"chkSyncJobs", u"dtJobs"}},
                         {Paint::Back, &cSkin::GetTabBackColor, {u"panelTabs", u"ssTabSynchronization"}},
                         {Paint::Back, &cSkin::GetToolbarBackColor, {u"panelToolbar", u"cmdNew", u"cmdUpdate",
                                                                     u"cmdDeleteServer",
                                                                     u"cmdProfilesOrganizations"}},
                         {Paint::Back, &cSkin::GetButtonBackColor, {u"cmdClose"}}});
}

} // namespace Halvane
