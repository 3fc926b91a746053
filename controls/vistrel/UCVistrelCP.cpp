/*
 * The job panel of the Vistrel control shows a business process's activities in a grid with three
 * flag columns, lets the user load or delete the process, and opens an activity's view page.
 * fillWindow reads the model m_oVistrel into the widgets, and ValidateOwn writes them back into
 * it. Each flag change in between is also appended to m_mszModify, which completeData or
 * completeDataNode attach to the exchange and then clear. m_bProcessReplaced is set by LoadProcess
 * and DeleteDefinition and cleared when a model is opened or created; while it is set, that list
 * stays out of the exchange. m_bGridFilling and m_bSettingCells keep the control's own writes to
 * boxes and cells from counting as user changes.
 */
#include "controls/vistrel/UCVistrelCP.h"

#include "controls/vistrel/ActivityGrid.h"
#include "controls/vistrel/ActivityPage.h"
#include "controls/vistrel/ChangeList.h"
#include "controls/vistrel/ProcessVersion.h"
#include "controls/vistrel/Values.h"
#include "controls/vistrel/frmVistrelAct.h"
#include "platform/com/Convert.h"
#include "platform/com/ShownText.h"
#include "platform/com/Trail.h"
#include "platform/outside/LanguageStep.h"
#include "platform/outside/Prompts.h"
#include "platform/toolbar/ToolBar.h"
#include "platform/widgets/PictureSet.h"
#include "platform/widgets/SkinColours.h"
#include "platform/widgets/ToolBarView.h"
#include "platform/widgets/WindowSkin.h"
#include "platform/widgets/WindowTexts.h"

#include <QCheckBox>
#include <QDir>
#include <QIcon>
#include <QScopeGuard>
#include <QSignalBlocker>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <array>
#include <utility>

namespace Wrenfal {

namespace {

// Title of every prompt raised through ask and of the panel's error guards.
const QString caption = QStringLiteral("Job - Vistrel Control Panel");
// Section of the language file from which ChangeLanguage reads the form's texts.
const QString section = QStringLiteral("frmJob");

// The three flag columns are consecutive, so column - ColTraceTime indexes a flag triple
// (ColActivityTime gives 1), and ColumnCount is the number of columns.
enum Column { ColActId, ColActivity, ColType, ColTraceTime, ColActivityTime, ColCountInstances, ColumnCount };
// The role of an activity cell that holds its whole description.
constexpr int WholeText = Qt::UserRole;

// The helper module of this control library.
Controls::General &general()
{
    // Made on the first call and shared by every panel; its profile title heads the box that
    // ShowActivityView shows for an error.
    static Controls::General module(Controls::ControlProfile{QStringLiteral("Wrenfal"), Controls::commonSkinGetters()});
    return module;
}

QIcon picture(const QString &key)
{
    // One picture set, built on first use and shared by all callers.
    static Widgets::PictureSet pictures(QStringLiteral("wrenfal"));
    return pictures.picture(key);
}

// Tool ids in toolbar order: buildWindow pairs them index by index with its captions, and
// setToolPictures uses each id as a picture key.
const QStringList toolIds{QStringLiteral("ID_GeneralProperties"), QStringLiteral("ID_ScheduleProperties"),
                          QStringLiteral("ID_Documentation")};

// Enter on a grid row opens the activity view, as a double-click does.
class RowKeys : public QObject {
public:
    // Parented to the grid, so the filter is deleted along with the grid.
    RowKeys(QTableWidget *grid, std::function<void(int)> open) : QObject(grid), m_grid(grid), m_open(std::move(open)) {}

    // Return and Enter are consumed only when a row is current, so the grid does not also act on
    // the key; every other event passes on.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<QKeyEvent *>(event)->key();
        if ((key != Qt::Key_Return && key != Qt::Key_Enter) || m_grid->currentRow() < 0)
            return false;
        m_open(m_grid->currentRow());
        return true;
    }

private:
    QTableWidget *m_grid;
    std::function<void(int)> m_open;
};

} // namespace

// MsgTextCut starts as the default note, so descriptions can already be cut before any language
// text has been read.
UCVistrelCP::UCVistrelCP(QWidget *parent)
    : NodeExchangeControlBase(general(),
                             {.className = QStringLiteral("UCVistrelCP"),
                              .caption = caption,
                              .identity = {QStringLiteral("VISTREL"), QStringLiteral("CONTROLPANEL"), QStringLiteral("VISTREL")},
                              .modelElement = QStringLiteral("VistrelControlPanel"),
                              .initDataLabel = QStringLiteral(" UCVistrelCP.InitDataToProcess() "),
                              .setDataTrail = false,
                              .validateTrail = true},
                             parent),
      MsgTextCut(Com::defaultCutNote())
{
    // buildWindow creates every widget this class points to, so the other members can rely on them
    // existing.
    buildWindow();
}

UCVistrelCP::~UCVistrelCP() = default;

void UCVistrelCP::buildWindow()
{
    setObjectName(QStringLiteral("UCVistrelCP"));

    // The tool model owns the bars and tools; the view built from it supplies the widget placed in
    // the layout.
    m_toolModel = std::make_shared<Toolbar::ToolBar>();
    const std::shared_ptr<Toolbar::Bar> bar = m_toolModel->AddBar(QStringLiteral("ssToolBarJob"));
    const QStringList toolCaptions{QStringLiteral("&General Properties"), QStringLiteral("&Schedule Properties"),
                                   QStringLiteral("&Documentation")};
    // Each tool is added to the model's tool list and to the bar, so ChangeLanguage's loop over
    // the model reaches every toolbar caption.
    for (int i = 0; i < toolIds.size(); ++i)
        bar->Tools().Add(m_toolModel->Tools().Add(toolIds.at(i), Toolbar::ToolKind::Button, toolCaptions.at(i)));
    m_toolView = new Widgets::ToolBarView(m_toolModel, this);
    // The bar is fetched by the name it was added under; ApplySkin paints it under that same name.
    ssToolBarJob = m_toolView->bar(QStringLiteral("ssToolBarJob"));
    ssToolBarJob->setObjectName(QStringLiteral("ssToolBarJob"));
    setToolBarLook(m_toolView, ssToolBarJob);
    bindTools(m_toolView);

    ssTabDatos = new QTabWidget(this);
    ssTabDatos->setObjectName(QStringLiteral("ssTabDatos"));
    auto *page = new QWidget(ssTabDatos);
    page->setObjectName(QStringLiteral("General"));
    ssTabDatos->addTab(page, QStringLiteral("General"));

    fraProcess = new QGroupBox(QStringLiteral("Process"), page);
    fraProcess->setObjectName(QStringLiteral("fraProcess"));
    txtDescription = new QLineEdit(fraProcess);
    txtDescription->setObjectName(QStringLiteral("txtDescription"));
    // Read-only: the description comes only from the loaded process.
    txtDescription->setReadOnly(true);
    cmdLoadProcess = new QToolButton(fraProcess);
    cmdLoadProcess->setObjectName(QStringLiteral("cmdLoadProcess"));
    cmdLoadProcess->setToolTip(QStringLiteral("Load Process"));
    cmdLoadProcess->setIcon(picture(QStringLiteral("LoadProcess")));
    cmdDeleteDefinition = new QToolButton(fraProcess);
    cmdDeleteDefinition->setObjectName(QStringLiteral("cmdDeleteDefinition"));
    cmdDeleteDefinition->setToolTip(QStringLiteral("Delete Process"));
    cmdDeleteDefinition->setIcon(picture(QStringLiteral("DeleteProcess")));

    // The Activity column is the one that stretches.
    dtActivities = new ActivityGrid(ColumnCount, ColActivity, fraProcess);
    dtActivities->setObjectName(QStringLiteral("dtActivities"));
    dtActivities->setHorizontalHeaderLabels({QStringLiteral("ActId"), QStringLiteral("Activity"), QStringLiteral("Type"),
                                             QStringLiteral("Trace Time"), QStringLiteral("Activity Time"),
                                             QStringLiteral("Count Instances")});
    dtActivities->setSelectionBehavior(QAbstractItemView::SelectRows);
    dtActivities->setSelectionMode(QAbstractItemView::SingleSelection);
    // No cell is edited by typing; the flag cells change only through their check boxes, which
    // still emit itemChanged.
    dtActivities->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dtActivities->verticalHeader()->hide();
    // Tab leaves the grid instead of moving from cell to cell, so the focus order set below holds.
    dtActivities->setTabKeyNavigation(false);

    chkTraceTime = new QCheckBox(QStringLiteral("Trace Time"), fraProcess);
    chkTraceTime->setObjectName(QStringLiteral("chkTraceTime"));
    chkActivirtyTime = new QCheckBox(QStringLiteral("Activity Time"), fraProcess);
    chkActivirtyTime->setObjectName(QStringLiteral("chkActivirtyTime"));
    chkInstanceCount = new QCheckBox(QStringLiteral("Count Instance by Activity"), fraProcess);
    chkInstanceCount->setObjectName(QStringLiteral("chkInstanceCount"));

    fraStatus = new QGroupBox(QStringLiteral("Status"), page);
    fraStatus->setObjectName(QStringLiteral("fraStatus"));
    chkActive = new QCheckBox(QStringLiteral("Active"), fraStatus);
    chkActive->setObjectName(QStringLiteral("chkActive"));
    fraUpdate = new QGroupBox(QStringLiteral("Refresh"), page);
    fraUpdate->setObjectName(QStringLiteral("fraUpdate"));
    chkUpdate = new QCheckBox(QStringLiteral("OnLine"), fraUpdate);
    chkUpdate->setObjectName(QStringLiteral("chkUpdate"));

    // Layouts take the place of arranging by hand on every resize.
    auto *processTop = new QHBoxLayout;
    processTop->addWidget(txtDescription, 1);
    processTop->addWidget(cmdLoadProcess);
    processTop->addWidget(cmdDeleteDefinition);
    auto *allBoxes = new QHBoxLayout;
    allBoxes->addWidget(chkTraceTime);
    allBoxes->addWidget(chkActivirtyTime);
    allBoxes->addWidget(chkInstanceCount);
    allBoxes->addStretch();
    // The grid takes all spare height in the process box, and the process box takes all spare
    // height of the page.
    auto *process = new QVBoxLayout(fraProcess);
    process->addLayout(processTop);
    process->addWidget(dtActivities, 1);
    process->addLayout(allBoxes);
    (new QVBoxLayout(fraStatus))->addWidget(chkActive);
    (new QVBoxLayout(fraUpdate))->addWidget(chkUpdate);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(fraStatus);
    bottom->addWidget(fraUpdate);
    bottom->addStretch();
    auto *pageLayout = new QVBoxLayout(page);
    pageLayout->addWidget(fraProcess, 1);
    pageLayout->addLayout(bottom);
    // No margin or spacing, so the toolbar sits flush on the tab widget.
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(ssToolBarJob);
    layout->addWidget(ssTabDatos, 1);

    // Focus moves from the load button through the grid and flag boxes to the status and refresh
    // boxes.
    setTabOrder(cmdLoadProcess, cmdDeleteDefinition);
    setTabOrder(cmdDeleteDefinition, dtActivities);
    setTabOrder(dtActivities, chkTraceTime);
    setTabOrder(chkTraceTime, chkActivirtyTime);
    setTabOrder(chkActivirtyTime, chkInstanceCount);
    setTabOrder(chkInstanceCount, chkActive);
    setTabOrder(chkActive, chkUpdate);

    // Every box runs its click behaviour whenever its value changes, also when the control sets it.
    const std::pair<QCheckBox *, int> allActivities[] = {
        {chkTraceTime, ColTraceTime}, {chkActivirtyTime, ColActivityTime}, {chkInstanceCount, ColCountInstances}};
    // Box and column are captured by value, since the array they come from is gone once
    // buildWindow returns.
    for (const auto &[box, column] : allActivities) {
        connect(box, &QCheckBox::toggled, this, [this, box = box, column = column] {
            guard(QStringLiteral(" frmJob.") + box->objectName() + QStringLiteral("_Click() "), caption)(
                [&] { AllActivitiesClick(box, column); });
        });
    }
    // The status and refresh boxes only mark the form modified; their values reach the model in
    // ValidateOwn.
    connect(chkActive, &QCheckBox::toggled, this, [this] { contract().FormModified(); });
    connect(chkUpdate, &QCheckBox::toggled, this, [this] { contract().FormModified(); });
    // itemChanged also fires for check-state changes; CellChanged sorts out the control's own
    // writes.
    connect(dtActivities, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *item) {
        guard(QStringLiteral(" frmJob.dtActivities_CellChange() "), caption)([&] { CellChanged(item); });
    });
    // A double-click and Enter both go to ShowRowView, which runs under its own guard.
    connect(dtActivities, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { ShowRowView(row); });
    // The filter is owned by the grid through its QObject parent.
    dtActivities->installEventFilter(new RowKeys(dtActivities, [this](int row) { ShowRowView(row); }));
    connect(cmdLoadProcess, &QToolButton::clicked, this,
            [this] { guard(QStringLiteral(" frmJob.cmdLoadProcess_Click() "), caption)([&] { LoadProcess(); }); });
    connect(cmdDeleteDefinition, &QToolButton::clicked, this, [this] {
        guard(QStringLiteral(" frmJob.cmdDeleteDefinition_Click() "), caption)([&] { DeleteDefinition(); });
    });
}

// Every prompt of the panel goes through the current prompt service with the panel's caption, and
// the pressed button's value comes back.
qint32 UCVistrelCP::ask(const QString &text, qint32 buttons) const
{
    return Outside::Prompts::current().MsgBox(text, buttons, caption);
}

// The panel

Xml::Node UCVistrelCP::modelXml() const
{
    return m_oVistrel.GetVistrelXML();
}

void UCVistrelCP::openModel(const Xml::Node &element)
{
    m_oVistrel.SetVistrelXML(element);
    // A freshly opened model holds its process as stored, so flag changes go into the exchange
    // again.
    m_bProcessReplaced = false;
}

void UCVistrelCP::createModel(const QString &pathData)
{
    m_oVistrel.Create(pathData);
    // The same holds for a newly created model.
    m_bProcessReplaced = false;
}

void UCVistrelCP::setModelProperties(const Xml::Node &properties)
{
    m_oVistrel.SetProperties(properties);
}

QString UCVistrelCP::completeData(QString exchange)
{
    // Flag changes are applied to the activities the job file stores; after the process changed
    // they would be applied to the old process and the new one would never reach the file.
    if (!m_bProcessReplaced)
        exchange = ChangeList::WithItemsChange(std::move(exchange), m_mszModify);
    // Cleared in both cases, so each list is handed over once, and a list made before the process
    // was replaced is dropped.
    m_mszModify.clear();
    return exchange;
}

Xml::Node UCVistrelCP::completeDataNode(Xml::Node exchange)
{
    // When AppendItemsChange throws, the clear below is not reached and the list is kept.
    if (!m_bProcessReplaced)
        ChangeList::AppendItemsChange(exchange, m_mszModify);
    m_mszModify.clear();
    return exchange;
}

void UCVistrelCP::setToolPictures()
{
    // Each tool's picture is looked up by its id.
    for (const QString &id : toolIds)
        m_toolView->setPicture(id, picture(id));
}

void UCVistrelCP::fillWindow(qint32)
{
    // GetActive is a number, and any nonzero value checks the box.
    chkActive->setChecked(m_oVistrel.GetActive() != 0);
    chkUpdate->setChecked(m_oVistrel.GetUpdateOnLine());
    if (m_oVistrel.ExistBPDefinition())
        showDescription();
    // The grid is filled before the all-activity boxes are set, because filling clears them. When
    // a stored value then checks a box, AllActivitiesClick sets that column in every row and adds
    // one change entry per row.
    FillActivitiesGrid();
    if (m_oVistrel.ExistBPDefinition()) {
        chkActivirtyTime->setChecked(m_oVistrel.GetAllControlActivityTime());
        chkTraceTime->setChecked(m_oVistrel.GetAllControlTraceTime());
        chkInstanceCount->setChecked(m_oVistrel.GetAllControlCountInstanceActivity());
    }
}

bool UCVistrelCP::ValidateOwn()
{
    // Both model lists are emptied and rebuilt from the grid on each validation, with one activity
    // added per row in row order.
    return guard(QStringLiteral(" UCVistrelCP.Validate() "), caption)([&] {
        m_oVistrel.SetActive(chkActive->isChecked() ? 1 : 0);
        m_oVistrel.SetUpdateOnLine(chkUpdate->isChecked());
        m_oVistrel.DeleteAllActivities();
        m_oVistrel.DeleteAllControl();
        Xml::Node pattern;
        for (int row = 0; row < dtActivities->rowCount(); ++row) {
            // Each activity starts from a fresh copy of the template, read once.
            if (pattern.isNull())
                pattern = Com::trail(u" cActivity.Create() ", [&] {
                    return Controls::General::GetPattern(QStringLiteral("Activity"), contract().sPathData());
                });
            cActivity activity;
            activity.SetActivityXML(pattern.cloneNode(true));
            // The id cell holds the number written by showActivities; cvLong turns it back into a
            // number.
            activity.setActId(Com::cvLong(dtActivities->item(row, ColActId)->text(), QStringLiteral("Wrenfal")));
            // The whole description comes from the cell's WholeText role, not from the possibly
            // cut text on show.
            activity.setActDescription(dtActivities->item(row, ColActivity)->data(WholeText).toString());
            activity.setActType(dtActivities->item(row, ColType)->text());
            activity.setTraceTime(cellChecked(row, ColTraceTime));
            activity.setActivityTime(cellChecked(row, ColActivityTime));
            activity.setCountInstanceActivity(cellChecked(row, ColCountInstances));
            m_oVistrel.AddActivity(activity);
        }
        // The all-activity control flags are derived from the activities just added, not from the
        // three boxes.
        m_oVistrel.SetAllControlActivityTime(m_oVistrel.MustSetAllActivityTime());
        m_oVistrel.SetAllControlTraceTime(m_oVistrel.MustSetAllTraceTime());
        m_oVistrel.SetAllControlCountInstanceActivity(m_oVistrel.MustSetAllCountInstances());
    });
}

// Activities grid

bool UCVistrelCP::cellChecked(int row, int column) const
{
    // A missing item counts as unchecked.
    const QTableWidgetItem *item = dtActivities->item(row, column);
    return item && item->checkState() == Qt::Checked;
}

void UCVistrelCP::setCell(int row, int column, bool checked)
{
    // The earlier value is restored instead of false, so an outer setting of the flag survives a
    // nested call.
    const bool setting = m_bSettingCells;
    m_bSettingCells = true;
    // Setting the check state emits itemChanged, which CellChanged ignores while the flag is set.
    dtActivities->item(row, column)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    m_bSettingCells = setting;
}

void UCVistrelCP::appendEntry(int row)
{
    // Entries are only ever appended: a row changed twice leaves two entries, the later one last.
    m_mszModify += ChangeList::Entry(dtActivities->item(row, ColActId)->text(), cellChecked(row, ColTraceTime),
                                     cellChecked(row, ColActivityTime), cellChecked(row, ColCountInstances));
}

UCVistrelCP::StoredFlags UCVistrelCP::storedFlagsOf(const ActivityList &stored)
{
    // Flags are held in grid column order (trace time, activity time, count instances), which is
    // how showActivities reads them by column offset.
    StoredFlags flags;
    for (const std::shared_ptr<cActivity> &activity : stored)
        flags.insert(activity->ActId(), {activity->TraceTime(), activity->ActivityTime(), activity->CountInstanceActivity()});
    return flags;
}

void UCVistrelCP::showDescription()
{
    txtDescription->setText(Com::shownLine(m_oVistrel.BusinessProcessDescription(), MsgTextCut));
}

void UCVistrelCP::FillActivitiesGrid()
{
    // Without a definition, the grid is emptied and the all-activity boxes are cleared.
    if (!m_oVistrel.ExistBPDefinition()) {
        showActivities({}, {});
        return;
    }
    // Rows come from the process definition, and their flags come from the activities the job
    // stored, matched by id.
    showActivities(m_oVistrel.GetActivitiesFromBP(contract().sPathData()), storedFlagsOf(m_oVistrel.GetActivitiesSelected()));
}

void UCVistrelCP::showActivities(const ActivityList &activities, const StoredFlags &stored)
{
    // Rows go first, and the boxes are cleared with m_bGridFilling set, so their handlers only
    // mark the form modified and write into no row.
    dtActivities->setRowCount(0);
    m_bGridFilling = true;
    chkActivirtyTime->setChecked(false);
    chkTraceTime->setChecked(false);
    chkInstanceCount->setChecked(false);
    m_bGridFilling = false;

    // The rows are the control's own writes: no cell-edit behaviour runs for them.
    const QSignalBlocker quiet(dtActivities);
    // Painting stays off while rows are added; the scope guard turns it back on on every way out,
    // including a throw from an activity getter.
    dtActivities->setUpdatesEnabled(false);
    const auto updates = qScopeGuard([&] { dtActivities->setUpdatesEnabled(true); });
    dtActivities->setRowCount(static_cast<int>(activities.size()));
    for (int row = 0; row < activities.size(); ++row) {
        const cActivity &activity = *activities.at(row);
        const qint32 id = activity.ActId();
        auto *idItem = new QTableWidgetItem(QString::number(id));
        idItem->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        const QString type = activity.ActType();
        // A type without a picture of its own is shown without one.
        // The cell shows what can be laid out and keeps the whole description.
        const QString whole = activity.ActDescription();
        auto *description = new QTableWidgetItem(picture(QStringLiteral("Type") + type), Com::shownLine(whole, MsgTextCut));
        description->setData(WholeText, whole);
        description->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        auto *typeItem = new QTableWidgetItem(type);
        typeItem->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        dtActivities->setItem(row, ColActId, idItem);
        dtActivities->setItem(row, ColActivity, description);
        dtActivities->setItem(row, ColType, typeItem);
        // An activity with no stored flags starts with all three unchecked. For example, stored
        // flags (true, false, true) for id 1 check trace time and count instances in that row.
        const std::array<bool, 3> flags = stored.value(id, {false, false, false});
        for (int column : {ColTraceTime, ColActivityTime, ColCountInstances}) {
            auto *check = new QTableWidgetItem;
            // Only the flag cells are user-checkable; no cell has ItemIsEditable.
            check->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
            check->setCheckState(flags.at(column - ColTraceTime) ? Qt::Checked : Qt::Unchecked);
            dtActivities->setItem(row, column, check);
        }
    }
    // The descriptions decide the width the grid asks for.
    dtActivities->updateGeometry();
}

void UCVistrelCP::CellChanged(QTableWidgetItem *item)
{
    // Skipped: the control's own cell writes, any change while bShowPending is true, and any
    // column before the flags.
    if (m_bSettingCells || contract().bShowPending() || item->column() < ColTraceTime)
        return;
    // One entry holds all three of the row's flags as they are now.
    appendEntry(item->row());
    contract().FormModified();
}

void UCVistrelCP::AllActivitiesClick(QCheckBox *box, int column)
{
    // While the grid is being filled, only the form is marked modified. Otherwise every row takes
    // the box's value in that column and gets its own entry, so three rows give three entries.
    if (!m_bGridFilling) {
        for (int row = 0; row < dtActivities->rowCount(); ++row) {
            setCell(row, column, box->isChecked());
            appendEntry(row);
        }
    }
    contract().FormModified();
}

void UCVistrelCP::ShowRowView(int row)
{
    // A negative row means no row is current.
    if (row < 0)
        return;
    guard(QStringLiteral(" frmJob.dtActivities_DblClick() "), caption)([&] {
        // The description goes over whole and trimmed; ShowActivityView cuts it for the page.
        ShowActivityView(Com::cvLong(dtActivities->item(row, ColActId)->text(), QStringLiteral("Wrenfal")),
                         Com::vbTrim(dtActivities->item(row, ColActivity)->data(WholeText).toString()));
    });
}

// Process loading and the activity view

void UCVistrelCP::LoadProcess()
{
    // Replacing an existing process needs a Yes, and the default button is No.
    if (m_oVistrel.ExistBPDefinition()
        && ask(MsgReplaceProcess, Outside::vbYesNo + Outside::vbQuestion + Outside::vbDefaultButton2) != Outside::vbYes)
        return;
    Outside::FileDialog dialog;
    dialog.title = QStringLiteral("Load Process");
    dialog.filter = QStringLiteral("Morvex Orsolind Files|*.mbp");
    const QStringList chosen = Outside::Prompts::current().ShowOpen(dialog);
    // A cancelled dialog gives no path or a blank one, and nothing happens.
    const QString path = chosen.isEmpty() ? QString() : chosen.first();
    if (Com::vbTrim(path).isEmpty())
        return;
    // The file is outside input: it is read without network, DTD or entities.
    Xml::Document process;
    if (!process.load(path)) {
        ask(MsgErrorLoadProcess, Outside::vbOKOnly + Outside::vbExclamation);
        return;
    }
    const Xml::Node version = process.selectSingleNode(QStringLiteral("/BPDefinition/Properties/Version"));
    if (version.isNull()) {
        ask(MsgErrorVersionNotExists, Outside::vbOKOnly + Outside::vbExclamation);
        return;
    }
    // A version below OldestProcessVersion is refused: "2.1.104" reads as 21104, which is under
    // 2001104.
    if (ProcessVersion(version.text()) < OldestProcessVersion) {
        ask(MsgErrorVersion, Outside::vbOKOnly + Outside::vbExclamation);
        return;
    }
    // A process whose activities cannot be read is refused before anything changes.
    const Xml::Node definition = process.selectSingleNode(QStringLiteral("/BPDefinition"));
    const ActivityList activities = cVistrel::GetActivitiesFromBP(definition, contract().sPathData());
    // The stored flags are taken before the old process is deleted, so activities of the new
    // process with the same ids keep their flags.
    const StoredFlags stored = storedFlagsOf(m_oVistrel.GetActivitiesSelected());
    m_oVistrel.DeleteBusinessProcessDefinition();
    m_oVistrel.DeleteAllControl();
    m_oVistrel.SetBPDefinition(definition);
    // From here on, the change list stays out of the exchange until a model is opened or created
    // again.
    m_bProcessReplaced = true;
    showDescription();
    showActivities(activities, stored);
    contract().FormModified();
}

void UCVistrelCP::DeleteDefinition()
{
    if (!m_oVistrel.ExistBPDefinition())
        return;
    // As with replacing, the default button is No.
    if (ask(MsgWarningDeleteData, Outside::vbYesNo + Outside::vbQuestion + Outside::vbDefaultButton2) != Outside::vbYes)
        return;
    // Pending: the grid's edit behaviour stays quiet while the control clears it.
    m_bSettingCells = true;
    // Cleared again on every way out, including a throw from the model.
    const auto pending = qScopeGuard([&] { m_bSettingCells = false; });
    txtDescription->clear();
    // Rows are dropped without leaving change entries.
    dtActivities->setRowCount(0);
    // Clearing the boxes runs AllActivitiesClick over zero rows, so it adds no entries.
    chkInstanceCount->setChecked(false);
    chkTraceTime->setChecked(false);
    chkActivirtyTime->setChecked(false);
    m_oVistrel.DeleteAllBusinessProcessData();
    // The change list no longer belongs in the exchange.
    m_bProcessReplaced = true;
    contract().FormModified();
}

void UCVistrelCP::ShowActivityView(qint32 ActId, const QString &Description)
{
    // A view that cannot be made: the error in a box of its own, then the message that says so.
    const Com::SlotGuard view(QStringLiteral(" frmJob.ShowActivityView() "), [this](const Com::ComError &error, const QString &) {
        // The number, description and source of the error, each on a line of its own.
        const QString cr = QStringLiteral("\r");
        Outside::Prompts::current().MsgBox(QString::number(error.number()) + cr + error.description() + cr + error.source(),
                                           Outside::vbOKOnly, general().profile().title);
        ask(MsgErrorCantNotTransform, Outside::vbOKOnly + Outside::vbInformation);
    });
    view([&] {
        Xml::Document stylesheet;
        // The stylesheet is Vistrel.xslt in the data folder; without it, only the message is
        // shown.
        if (!stylesheet.load(QDir(contract().sPathData()).filePath(QStringLiteral("Vistrel.xslt")))) {
            ask(MsgErrorLoadTransformDoc, Outside::vbOKOnly + Outside::vbCritical);
            return;
        }
        // A null node means the activity has no view data.
        const Xml::Node view = m_oVistrel.GetActivityVistrelNode(ActId);
        if (view.isNull()) {
            ask(MsgNoVistrelInformation, Outside::vbOKOnly + Outside::vbInformation);
            return;
        }
        // The page holds the description twice: one too long to lay out is shown cut.
        const QString html = ActivityPage(stylesheet, view, Com::shownLine(Description, MsgTextCut));
        // ActivityPage gives "" when the transform yields only blanks.
        if (html.isEmpty()) {
            ask(MsgNoActivityData, Outside::vbOKOnly + Outside::vbInformation);
            return;
        }
        // The file lives until this block ends, so it exists while the modal form is open and is
        // deleted once the form closes.
        const ViewFile file(contract().sPathData(), html);
        frmVistrelAct form(this);
        form.Filename = file.path();
        form.exec();
    });
}

// Texts and colours

void UCVistrelCP::ChangeLanguage(const QString &LanguageId)
{
    // trail labels any failure to make the step; a step that did not load leaves every text as it
    // is.
    const std::unique_ptr<Outside::LanguageStep> step = Com::trail(u" UCVistrelCP.ChangeLanguage() ", [&] {
        return std::make_unique<Outside::LanguageStep>(LanguageId, contract().sPathData());
    });
    if (!step->loaded())
        return;
    const Widgets::TextLookup texts = Widgets::sectionTexts(*step, section);
    // Widget texts in the section are applied first, then the message fields are read by their
    // keys.
    Widgets::applyTexts(this, texts);
    Widgets::readTexts(texts, {{u"MsgWarningDeleteData", &MsgWarningDeleteData},
                               {u"MsgReplaceProcess", &MsgReplaceProcess},
                               {u"MsgErrorVersion", &MsgErrorVersion},
                               {u"MsgErrorVersionNotExists", &MsgErrorVersionNotExists},
                               {u"MsgErrorLoadProcess", &MsgErrorLoadProcess},
                               {u"MsgErrorCantNotTransform", &MsgErrorCantNotTransform},
                               {u"MsgNoActivityData", &MsgNoActivityData},
                               {u"MsgErrorLoadTransformDoc", &MsgErrorLoadTransformDoc},
                               {u"MsgNoVistrelInformation", &MsgNoVistrelInformation},
                               {u"MsgTextCut", &MsgTextCut}});
    // Sets a text only when its key is found, so a missing key keeps the current text.
    const auto text = [&](const QString &key, auto &&set) {
        if (const std::optional<QString> found = texts(key))
            set(*found);
    };
    // Tab keys are the tab widget's name, "Tab" and the page name, for example
    // "ssTabDatosTabGeneral".
    for (int tab = 0; tab < ssTabDatos->count(); ++tab)
        text(ssTabDatos->objectName() + QStringLiteral("Tab") + ssTabDatos->widget(tab)->objectName(),
             [&](const QString &t) { ssTabDatos->setTabText(tab, t); });
    // Heading keys go by column index, for example "dtActivitiesHeading1" for the Activity column.
    for (int column = 0; column < dtActivities->columnCount(); ++column)
        text(dtActivities->objectName() + QStringLiteral("Heading") + QString::number(column),
             [&](const QString &t) { dtActivities->horizontalHeaderItem(column)->setText(t); });
    // Tool captions are looked up by tool id.
    for (const Toolbar::ToolPtr &tool : m_toolModel->Tools())
        text(tool->id(), [&](const QString &t) { tool->setCaption(t); });
}

void UCVistrelCP::ApplySkin()
{
    const std::shared_ptr<Ilbrand::cSkin> &skin = contract().oSkin();
    // Without a skin, every widget keeps its colours.
    if (!skin)
        return;
    // A colour the skin cannot give is left as it is; the others still apply.
    using G = Controls::General;
    using Widgets::Paint;
    const G &g = general();
    // The tab colour goes to the page's widgets and both buttons, the font colour to the same
    // widgets except the buttons, and the toolbar takes its own pair of colours.
    Widgets::applySkin(
        this, {{Paint::Back, g.skinColour(&G::GetFormBackColor, skin), {u""}},
               {Paint::Back, g.skinColour(&G::GetTabBackColor, skin),
                {u"ssTabDatos", u"fraProcess", u"fraStatus", u"fraUpdate", u"chkTraceTime", u"chkActivirtyTime",
                 u"chkInstanceCount", u"chkActive", u"chkUpdate", u"dtActivities", u"cmdLoadProcess",
                 u"cmdDeleteDefinition"}},
               {Paint::Fore, g.skinColour(&G::GetColorFont, skin),
                {u"ssTabDatos", u"fraProcess", u"fraStatus", u"fraUpdate", u"chkTraceTime", u"chkActivirtyTime",
                 u"chkInstanceCount", u"chkActive", u"chkUpdate", u"dtActivities"}},
               {Paint::Back, g.skinColour(&G::GetToolbarBackColor, skin), {u"ssToolBarJob"}},
               {Paint::Fore, g.skinColour(&G::GetToolbarColorFont, skin), {u"ssToolBarJob"}}});
    // The activities' cells take the tab colour as their base.
    if (const qint32 tabBack = g.colourOrNone(&G::GetTabBackColor, skin); tabBack > -1) {
        // Only a value above -1 counts as a colour; otherwise the grid's base stays as it is.
        QPalette palette = dtActivities->palette();
        palette.setColor(QPalette::Base, Widgets::colorFromLong(tabBack));
        dtActivities->setPalette(palette);
    }
}

} // namespace Wrenfal
