#include "designer/catalog/frmCatalog.h"

#include "designer/catalog/CatalogToolbar.h"
#include "designer/catalog/DisplayLanguages.h"
#include "designer/catalog/JobPathDelegate.h"
#include "designer/catalog/MenuKeys.h"
#include "designer/catalog/ProfileService.h"
#include "designer/catalog/frmCrearPerfiles.h"
#include "designer/catalog/frmEditText.h"
#include "designer/catalog/ProfileRules.h"
#include "designer/shell/AppTitle.h"
#include "designer/shell/ErrorReport.h"
#include "designer/shell/LanguageStep.h"
#include "designer/shell/Main.h"
#include "designer/shell/cApplication.h"
#include "designer/shell/Pictures.h"
#include "designer/shell/frmInputDialog.h"
#include "editors/cEngine.h"
#include "model/cCatalog.h"
#include "model/cJob.h"
#include "model/cJobCatalog.h"
#include "model/cJobsCatalog.h"
#include "model/cMenuItem.h"
#include "model/cMenuItems.h"
#include "model/cProfile.h"
#include "model/cProfiles.h"
#include "platform/com/RuntimeError.h"
#include "platform/com/Trail.h"
#include "platform/commands/CommandTable.h"
#include "platform/fs/FileSystem.h"
#include "platform/outside/Prompts.h"
#include "platform/toolbar/ToolBar.h"
#include "platform/widgets/SkinColours.h"
#include "platform/widgets/ToolBarView.h"
#include "settings/cSettings.h"
#include "settings/cSkin.h"
#include "sync/client/cSynchronize.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QCursor>
#include <QDrag>
#include <QMimeData>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QScopeGuard>
#include <QSplitter>
#include <QTableWidget>
#include <QToolBar>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>
#include <algorithm>

namespace Halvane {

namespace {

const QString Section = QStringLiteral("frmCatalog");
const QString TitleBuiltIn = QStringLiteral("Catalog []  ");
// What a drag of job rows carries: the name of the grid it comes from.
const QString JobsMimeType = QStringLiteral("application/x-halvane-catalog-jobs");

// Key codes and shift states of the grids' key events.
constexpr int KeyEnter = 13;
constexpr int KeyInsert = 45;
constexpr int KeyDelete = 46;
constexpr int KeyC = 67;
constexpr int ShiftCtrl = 2;
constexpr int RightButton = 2;

int keyCode(const QKeyEvent &event)
{
    switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return KeyEnter;
    case Qt::Key_Insert:
        return KeyInsert;
    case Qt::Key_Delete:
        return KeyDelete;
    default:
        return event.key() >= Qt::Key_A && event.key() <= Qt::Key_Z ? event.key() : 0;
    }
}

int nodeLevel(const QTreeWidgetItem *node)
{
    int level = 0;
    for (const QTreeWidgetItem *parent = node->parent(); parent; parent = parent->parent())
        ++level;
    return level;
}

int shiftState(Qt::KeyboardModifiers modifiers)
{
    return (modifiers & Qt::ShiftModifier ? 1 : 0) | (modifiers & Qt::ControlModifier ? 2 : 0)
        | (modifiers & Qt::AltModifier ? 4 : 0);
}

// The root of an editor's result; the element is kept when the text does not parse.
Xml::Node parsedRoot(const QString &text, const QString &what)
{
    Xml::Document document;
    if (!document.loadXML(text))
        throw Com::ComError(Com::ErrObjectNotSet, QStringLiteral("The edited ") + what
                                                      + QStringLiteral(" are not valid XML: ")
                                                      + document.parseError().reason);
    return document.documentElement().cloneNode(true);
}

QLabel *paneHeader(const QString &name, const QString &caption)
{
    auto *header = new QLabel(caption);
    header->setObjectName(name);
    header->setAutoFillBackground(true);
    header->setFrameShape(QFrame::Panel);
    header->setFrameShadow(QFrame::Raised);
    return header;
}

QWidget *pane(const QString &name, QLabel *header, QWidget *list)
{
    auto *box = new QWidget;
    box->setObjectName(name);
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(header);
    layout->addWidget(list, 1);
    return box;
}

} // namespace

frmCatalog::frmCatalog(QWidget *parent)
    : QWidget(parent)
    , m_toolbar(CatalogToolbar::make())
    , m_view(new Widgets::ToolBarView(m_toolbar, this))
    , m_commands(new Commands::CommandTable(General::guard(QStringLiteral(" frmCatalog.ssToolCatalog_ToolClick() "), true),
                                            this))
    , PanelCatalogType(new QLabel(TitleBuiltIn))
    , splitter(new QSplitter(Qt::Horizontal))
    , PanelProfiles(paneHeader(QStringLiteral("PanelProfiles"), QStringLiteral(" Profiles")))
    , PanelMenues(paneHeader(QStringLiteral("PanelMenues"), QStringLiteral(" Menues")))
    , PanelJobs(paneHeader(QStringLiteral("PanelJobs"), QStringLiteral(" Jobs")))
    , dtProfiles(new QTableWidget(0, 1))
    , TreeMenues(new QTreeWidget)
    , dtJobs(new QTableWidget(0, 4))
{
    setObjectName(QStringLiteral("frmCatalog"));
    resize(900, 560);
    m_view->setObjectName(QStringLiteral("ssToolCatalog"));
    QToolBar *band = m_view->bar(CatalogToolbar::GeneralBar);
    band->setToolButtonStyle(Qt::ToolButtonIconOnly);

    PanelCatalogType->setObjectName(QStringLiteral("PanelCatalogType"));
    PanelCatalogType->setAutoFillBackground(true);
    QFont titleFont = PanelCatalogType->font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.3);
    PanelCatalogType->setFont(titleFont);
    PanelCatalogType->setContentsMargins(6, 4, 6, 4);

    dtProfiles->setObjectName(QStringLiteral("dtProfiles"));
    dtProfiles->setHorizontalHeaderLabels({QStringLiteral("Profiles")});
    dtJobs->setObjectName(QStringLiteral("dtJobs"));
    dtJobs->setHorizontalHeaderLabels({QStringLiteral("Exist in Disk"), QStringLiteral("Description"),
                                       QStringLiteral("Id"), QStringLiteral("Path")});
    for (QTableWidget *grid : {dtProfiles, dtJobs}) {
        grid->setSelectionBehavior(QAbstractItemView::SelectRows);
        grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
        grid->verticalHeader()->hide();
        grid->horizontalHeader()->setStretchLastSection(true);
        grid->setTabKeyNavigation(false);
    }
    dtProfiles->setSelectionMode(QAbstractItemView::SingleSelection);
    dtJobs->setSelectionMode(QAbstractItemView::ExtendedSelection);
    dtJobs->setAutoFillBackground(true);
    TreeMenues->setObjectName(QStringLiteral("TreeMenues"));
    TreeMenues->setHeaderHidden(true);

    splitter->setObjectName(QStringLiteral("splitter"));
    picProfiles = pane(QStringLiteral("picProfiles"), PanelProfiles, dtProfiles);
    picMenues = pane(QStringLiteral("picMenues"), PanelMenues, TreeMenues);
    picJobs = pane(QStringLiteral("picJobs"), PanelJobs, dtJobs);
    splitter->addWidget(picProfiles);
    splitter->addWidget(picMenues);
    splitter->addWidget(picJobs);
    splitter->setSizes({200, 300, 400});
    splitter->setAutoFillBackground(true);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(band);
    layout->addWidget(PanelCatalogType);
    layout->addWidget(splitter, 1);
    setTabOrder(band, dtProfiles);
    setTabOrder(dtProfiles, TreeMenues);
    setTabOrder(TreeMenues, dtJobs);

    const std::initializer_list<std::pair<const char *, void (frmCatalog::*)()>> commands = {
        {"ID_GeneralProperties", &frmCatalog::EditGeneralProperties},
        {"ID_Documentation", &frmCatalog::EditDocumentation},
        {"ID_NewProfile", &frmCatalog::NewProfile},
        {"ID_DuplicateProfile", &frmCatalog::DuplicateProfile},
        {"ID_EditProfile", &frmCatalog::EditProfile},
        {"ID_DeleteProfile", &frmCatalog::DeleteProfile},
        {"ID_ImportProfiles", &frmCatalog::ImportProfiles},
        {"ID_RefreshJobs", &frmCatalog::RefreshJobs},
        {"ID_AddJobs", &frmCatalog::AddJobs},
        {"ID_RemoveJobs", &frmCatalog::RemoveJobs},
        {"ID_ExpandAll", &frmCatalog::ExpandAll},
        {"ID_CollapseAll", &frmCatalog::CollapseAll},
        {"ID_NewRootMenuItem", &frmCatalog::NewRootItem},
        {"ID_NewMenuItem", &frmCatalog::NewItem},
        {"ID_EditMenuItem", &frmCatalog::EditItem},
        {"ID_DeleteMenuItem", &frmCatalog::DeleteItem},
    };
    for (const auto &[id, command] : commands) {
        const QString toolId = QString::fromLatin1(id);
        m_commands->add(toolId, [this, command = command] { (this->*command)(); });
        m_commands->bind(m_toolbar->Tools().Item(toolId));
    }

    connect(m_view, &Widgets::ToolBarView::ToolClick, this, &frmCatalog::ssToolCatalog_ToolClick);
    connect(m_view, &Widgets::ToolBarView::CtlClick, this, &frmCatalog::ssToolCatalog_CtlClick);
    connect(dtProfiles, &QTableWidget::itemSelectionChanged, this, [this] {
        if (!m_selectingRow)
            dtProfiles_RowSel(selectedProfileRow());
    });
    connect(dtProfiles, &QTableWidget::cellDoubleClicked, this, [this] { dtProfiles_LfDblClick(); });
    connect(TreeMenues, &QTreeWidget::currentItemChanged, this, [this] { TreeMenues_AfterSelChange(); });
    connect(TreeMenues, &QTreeWidget::itemDoubleClicked, this, [this] { TreeMenues_LButtonDblClick(); });
    TreeMenues->setAcceptDrops(true);
    TreeMenues->viewport()->setAcceptDrops(true);
    TreeMenues->installEventFilter(this);
    TreeMenues->viewport()->installEventFilter(this);
    auto *paths = new JobPathDelegate(dtJobs);
    dtJobs->setItemDelegateForColumn(3, paths);
    connect(paths, &JobPathDelegate::ClickCellButton, this, [this](int row) {
        General::guard(QStringLiteral(" frmCatalog.dtJobs_ClickCellButton() "), true)([&] { UpdateJobPath(row); });
    });
    connect(dtJobs, &QTableWidget::itemSelectionChanged, this, [this] { dtJobs_RowSel(); });
    connect(dtJobs, &QTableWidget::cellDoubleClicked, this, [this](int row) { dtJobs_LfDblClick(row); });
    dtJobs->installEventFilter(this);
    dtJobs->viewport()->installEventFilter(this);
    dtProfiles->installEventFilter(this);
    dtProfiles->viewport()->installEventFilter(this);

    Form_Load();
}

frmCatalog::~frmCatalog() = default;

void frmCatalog::setCatalogType(const QString &type)
{
    m_CatalogType = type;
    if (m_textsRead)
        ShowTitle();
}

void frmCatalog::Form_Load()
{
    m_filling = true;
    General::guard(QStringLiteral(" frmCatalog.Form_Load() "), false)([&] {
        for (const QString &id : CatalogToolbar::buttonIds()) {
            const QIcon picture = Pictures::picture(id);
            if (!picture.isNull())
                m_view->setPicture(id, picture);
        }
        ChangeSettings();
        try {
            ChangeLanguage();
        } catch (const Com::ComError &) {
            // A language file that cannot be read leaves the built-in texts.
        }
    });
}

void frmCatalog::Form_Activate()
{
    General::guard(QStringLiteral(" frmCatalog.Form_Activate() "), true)([&] {
        if (m_filling) {
            m_languages = Ilbrand::cSettings().GetLanguages().cloneNode(true);
            m_oProfiles = m_oCatalog->oProfiles();
            m_oJobsCatalog = m_oCatalog->oJobsCatalog();
            FillLanguages();
            FillProfiles(m_oProfiles);
            FillJobs();
            if (m_Operation == 0)
                m_oCatalog->SetProperties(Olmeret::cEngine().GetNewPropertyDefinition().cloneNode(true));
            m_filling = false;
            if (dtProfiles->rowCount() > 0)
                selectProfileRow(0);
            ToolbarChangeStatus(0);
            ToolbarChangeStatus(2);
        }
        Q_EMIT ActivateForm();
    });
}

bool frmCatalog::event(QEvent *event)
{
    const bool done = QWidget::event(event);
    if (event->type() == QEvent::WindowActivate && isWindow())
        Form_Activate();
    return done;
}

void frmCatalog::Unload()
{
    m_unloading = true;
    close();
}

void frmCatalog::closeEvent(QCloseEvent *event)
{
    if (m_unloading) {
        event->accept();
        return;
    }
    Q_EMIT CloseForm();
    if (m_BaUnload != 0)
        event->ignore();
    else
        event->accept();
}

void frmCatalog::RaiseModified()
{
    Q_EMIT Modified();
}

void frmCatalog::ToolbarChangeStatus(qint16 area)
{
    Com::trail(u" frmCatalog.ToolbarChangeStatus() ", [&] {
        const QStringList tools = CatalogToolbar::areaTools(area);
        for (const QString &id : tools)
            m_toolbar->Tools().Item(id)->setEnabled(false);
        auto enable = [&](const char *id, bool condition) {
            if (condition)
                m_toolbar->Tools().Item(QString::fromLatin1(id))->setEnabled(true);
        };
        if (area == 0) {
            const bool selected = selectedProfileRow() >= 0;
            for (const char *id : {"ID_EditProfile", "ID_DuplicateProfile", "ID_DeleteProfile"})
                enable(id, selected);
        } else if (area == 1) {
            const bool current = !m_currentProfileId.isEmpty();
            const bool nodes = current && TreeMenues->topLevelItemCount() > 0;
            for (const char *id : {"ID_ExpandAll", "ID_CollapseAll", "ID_Languages"})
                enable(id, nodes);
            enable("ID_NewRootMenuItem", current);
            const QTreeWidgetItem *node = TreeMenues->currentItem();
            const QString tag = node ? node->data(0, TagRole).toString() : QString();
            enable("ID_NewMenuItem", current && tag == QLatin1String("MenuItem"));
            enable("ID_EditMenuItem", current && (tag == QLatin1String("MenuItem") || tag == QLatin1String("MenuJob")));
            enable("ID_DeleteMenuItem", current
                                            && (tag == QLatin1String("MenuItem") || tag == QLatin1String("MenuJob")
                                                || tag == QLatin1String("Job")));
        } else if (area == 2) {
            const bool selected = !dtJobs->selectedItems().isEmpty();
            enable("ID_RemoveJobs", selected);
            enable("ID_RefreshJobs", selected);
        }
    });
}

void frmCatalog::ssToolCatalog_ToolClick(const QString &id)
{
    m_commands->run(id);
}

void frmCatalog::ssToolCatalog_CtlClick(const QString &id)
{
    General::guard(QStringLiteral(" frmCatalog.ssToolCatalog_CtlClick() "), true)([&] {
        if (!m_filling && id == CatalogToolbar::LanguagesTool && !m_currentProfileId.isEmpty())
            ChangeMenuItemsDecriptionLanguage();
    });
}

void frmCatalog::EditGeneralProperties()
{
    Com::trail(u" frmCatalog.EditGeneralProperties() ", [&] {
        QString text = m_oCatalog->GetProperties().cloneNode(true).xml();
        if (!Olmeret::cEngine().EditProperties(text, true))
            return;
        m_oCatalog->SetProperties(parsedRoot(text, QStringLiteral("catalog properties")));
        RaiseModified();
    });
}

void frmCatalog::EditDocumentation()
{
    Com::trail(u" frmCatalog.EditDocumentation() ", [&] {
        QString text = m_oCatalog->GetDocumentation().cloneNode(true).xml();
        if (!Olmeret::cEngine().EditDocumentation(text))
            return;
        m_oCatalog->SetDocumentation(parsedRoot(text, QStringLiteral("catalog documentation")));
        RaiseModified();
    });
}

void frmCatalog::RefreshJobs()
{
    FillJobs();
    RaiseModified();
}

// Texts, colours and the display language.

void frmCatalog::ChangeLanguage()
{
    const std::unique_ptr<Outside::LanguageManager> texts =
        Com::trail(u" frmCatalog.ChangeLanguage() ", [] { return General::CurrentLanguage(); });
    if (!texts)
        return;
    auto read = [&](const QString &key, auto &&set) {
        if (const std::optional<QString> text = texts->FindText(Section, key))
            set(*text);
        else
            set(QString());
    };
    const std::initializer_list<std::pair<const char *, QString *>> messages = {
        {"MsgRemoveItem", &MsgRemoveItem},
        {"MsgRemoveProfile", &MsgRemoveProfile},
        {"MsgDuplicateProfile", &MsgDuplicateProfile},
        {"MsgDuplicateProfileCaption", &MsgDuplicateProfileCaption},
        {"MsgProfileExist", &MsgProfileExist},
        {"MsgEditProfile", &MsgEditProfile},
        {"MsgEditProfileCaption", &MsgEditProfileCaption},
        {"MsgNewProfile", &MsgNewProfile},
        {"MsgNewProfileCaption", &MsgNewProfileCaption},
        {"MsgRemoveJobs", &MsgRemoveJobs},
        {"MsgUpdatePathJobs", &MsgUpdatePathJobs},
        {"MsgNoUpdatePathJobsForType", &MsgNoUpdatePathJobsForType},
        {"MsgNotConnected", &MsgNotConnected},
    };
    for (const auto &[key, message] : messages)
        read(QString::fromLatin1(key), [message = message](const QString &text) { *message = text; });
    for (int column = 0; column < dtJobs->columnCount(); ++column) {
        read(QStringLiteral("dtJobsHeading") + QString::number(column), [&](const QString &text) {
            dtJobs->setHorizontalHeaderItem(column, new QTableWidgetItem(text));
        });
    }
    for (const Toolbar::ToolPtr &tool : m_toolbar->Tools()) {
        if (tool->kind() != Toolbar::ToolKind::Separator)
            read(tool->id(), [&](const QString &text) { tool->setCaption(text); });
    }
    m_textsRead = true;
    ShowTitle();
}

void frmCatalog::ShowTitle()
{
    PanelCatalogType->setText(QStringLiteral("Catalog [") + m_CatalogType + QStringLiteral("] "));
}

void frmCatalog::ChangeSettings()
{
    General::guard(QStringLiteral(" frmCatalog.ChangeSettings() "), false)([&] {
        const std::shared_ptr<Ilbrand::cSkin> skin = Ilbrand::cSettings().GetSkin();
        if (!skin)
            return;
        QToolBar *band = m_view->bar(CatalogToolbar::GeneralBar);
        Widgets::setBackColor(band, skin->GetToolbarBackColor());
        Widgets::setForeColor(band, skin->GetToolbarColorFont());
        Widgets::setForeColor(PanelCatalogType, skin->GetTitleNetColorFont());
        const qint32 splitterBack = skin->GetSplitterBackColor();
        Widgets::setBackColor(splitter, splitterBack);
        Widgets::setBackColor(PanelCatalogType, splitterBack);
        const qint32 tab = skin->GetTabBackColor();
        for (QLabel *header : {PanelProfiles, PanelMenues, PanelJobs})
            Widgets::setBackColor(header, tab);
        const qint32 form = skin->GetFormBackColor();
        Widgets::setBackColor(this, form);
        if (form >= 0) {
            QPalette palette = dtJobs->palette();
            palette.setColor(QPalette::Base, Widgets::colorFromLong(form));
            dtJobs->setPalette(palette);
        }
        const qint32 font = skin->GetColorFont();
        Widgets::setForeColor(dtJobs, font);
        for (QLabel *header : {PanelProfiles, PanelMenues, PanelJobs})
            Widgets::setForeColor(header, font);
    });
}

void frmCatalog::FillLanguages()
{
    m_filling = true;
    Com::trail(u" frmCatalog.FillLanguages() ", [&] {
        const Toolbar::ToolPtr combo = m_toolbar->Tools().Item(CatalogToolbar::LanguagesTool);
        combo->setItems({});
        combo->setText(QString());
        const DisplayLanguages languages = DisplayLanguages::read(m_languages);
        combo->setItems(languages.ids);
        if (!languages.ids.isEmpty())
            combo->setText(languages.ids.at(languages.selected));
    });
    m_filling = false;
}

void frmCatalog::ChangeMenuItemsDecriptionLanguage()
{
    Com::trail(u" frmCatalog.ChangeMenuItemsDecriptionLanguage() ", [&] {
        const QString language = m_toolbar->Tools().Item(CatalogToolbar::LanguagesTool)->text();
        const std::shared_ptr<Castowe::cProfile> profile = m_oProfiles->GetProfile(m_currentProfileId);
        for (QTreeWidgetItemIterator it(TreeMenues); *it; ++it) {
            const QString tag = (*it)->data(0, TagRole).toString();
            if (tag != QLatin1String("MenuItem") && tag != QLatin1String("MenuJob"))
                continue;
            const QString key = (*it)->data(0, KeyRole).toString();
            (*it)->setText(0, profile->GetMenuItemFromTree(key)->GetDescriptionInLanguage(language));
        }
    });
}

void frmCatalog::UpdateLanguages()
{
    Com::trail(u" frmCatalog.UpdateLanguages() ", [&] {
        const int row = selectedProfileRow();
        m_languages = Ilbrand::cSettings().GetLanguages().cloneNode(true);
        m_filling = true;
        FillLanguages();
        FillProfiles(m_oCatalog->oProfiles());
        FillJobs();
        m_filling = false;
        // Without a row selected before, the refill's first row stays the current profile.
        if (dtProfiles->rowCount() > 0 && row >= 0 && row < dtProfiles->rowCount())
            selectProfileRow(row);
        RaiseModified();
    });
}

// Profiles.

int frmCatalog::selectedProfileRow() const
{
    const QList<QTableWidgetSelectionRange> ranges = dtProfiles->selectedRanges();
    return ranges.isEmpty() ? -1 : ranges.first().topRow();
}

void frmCatalog::selectProfileRow(int row)
{
    m_selectingRow = true;
    dtProfiles->clearSelection();
    dtProfiles->setCurrentCell(row, 0, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_selectingRow = false;
    dtProfiles_RowSel(row);
}

QString frmCatalog::profileCell(int row) const
{
    const QTableWidgetItem *cell = dtProfiles->item(row, 0);
    return cell ? cell->text() : QString();
}

void frmCatalog::setProfileCell(int row, const QString &id)
{
    dtProfiles->setItem(row, 0, new QTableWidgetItem(id));
}

void frmCatalog::addProfileRow(const QString &id)
{
    const int row = dtProfiles->rowCount();
    m_selectingRow = true;
    dtProfiles->insertRow(row);
    setProfileCell(row, id);
    m_selectingRow = false;
}

void frmCatalog::FillProfiles(const std::shared_ptr<Castowe::cProfiles> &pProfiles)
{
    Com::trail(u" frmCatalog.FillProfiles() ", [&] {
        m_oProfiles = pProfiles;
        m_filling = true;
        m_selectingRow = true;
        dtProfiles->setRowCount(0);
        m_selectingRow = false;
        for (const std::shared_ptr<Castowe::cProfile> &profile : m_oProfiles->GetProfilesAsCollection())
            addProfileRow(profile->GetProfileId());
        m_filling = false;
        if (dtProfiles->rowCount() > 0)
            selectProfileRow(0);
        ToolbarChangeStatus(1);
    });
}

void frmCatalog::dtProfiles_RowSel(int row)
{
    General::guard(QStringLiteral(" frmCatalog.dtProfiles_RowSel() "), true)([&] {
        if (row < 0)
            return;
        m_currentProfileId = profileCell(row);
        FillMenuFromProfile();
        ToolbarChangeStatus(0);
    });
}

void frmCatalog::NewProfile()
{
    Com::trail(u" frmCatalog.NewProfile() ", [&] {
        QString id;
        QString title = MsgNewProfileCaption;
        if (!General::InputDialog(MsgNewProfile, id, title, ProfileIdCharacters))
            return;
        id = id.trimmed();
        if (m_oProfiles->ExistProfile(id)) {
            Outside::Prompts::current().MsgBox(MsgProfileExist, Outside::vbInformation, General::AppTitle());
            return;
        }
        auto profile = std::make_shared<Castowe::cProfile>();
        profile->Create();
        profile->SetProfileId(id);
        m_oProfiles->AddProfile(profile);
        addProfileRow(id);
        RaiseModified();
        ToolbarChangeStatus(0);
    });
}

void frmCatalog::DuplicateProfile()
{
    Com::trail(u" frmCatalog.DuplicateProfile() ", [&] {
        const int row = selectedProfileRow();
        if (row < 0)
            return;
        const QString oldId = profileCell(row);
        QString newId = oldId + QStringLiteral("2");
        QString title = MsgDuplicateProfileCaption;
        if (!General::InputDialog(MsgDuplicateProfile, newId, title, ProfileIdCharacters))
            return;
        if (m_oProfiles->ExistProfile(newId)) {
            Outside::Prompts::current().MsgBox(MsgProfileExist, Outside::vbInformation, General::AppTitle());
            return;
        }
        const std::shared_ptr<Castowe::cProfile> source = m_oProfiles->GetProfile(oldId);
        if (!source)
            throw Com::ComError(Com::ErrObjectNotSet, QStringLiteral("The catalog has no profile '") + oldId
                                                          + QStringLiteral("'."));
        auto copy = std::make_shared<Castowe::cProfile>();
        copy->SetProfileXML(source->GetXMLNode().cloneNode(true));
        copy->SetProfileId(newId);
        m_oProfiles->AddProfile(copy);
        addProfileRow(newId);
        RaiseModified();
    });
}

void frmCatalog::EditProfile()
{
    Com::trail(u" frmCatalog.EditProfile() ", [&] {
        const int row = selectedProfileRow();
        if (row < 0)
            return;
        const QString oldId = profileCell(row).trimmed();
        QString newId = oldId;
        QString title = MsgEditProfileCaption;
        if (!General::InputDialog(MsgEditProfile, newId, title, ProfileIdCharacters))
            return;
        newId = newId.trimmed();
        const bool sameProfile = newId.compare(oldId, Qt::CaseInsensitive) == 0;
        if (!sameProfile && m_oProfiles->ExistProfile(newId)) {
            Outside::Prompts::current().MsgBox(MsgProfileExist, Outside::vbInformation, General::AppTitle());
            return;
        }
        const std::shared_ptr<Castowe::cProfile> profile = m_oProfiles->GetProfile(oldId);
        if (!profile)
            throw Com::ComError(Com::ErrObjectNotSet, QStringLiteral("The catalog has no profile '") + oldId
                                                          + QStringLiteral("'."));
        // A change of letter case alone is a change of the stored id too, and must reach the file.
        const bool changed = profile->GetProfileId() != newId;
        setProfileCell(row, newId);
        profile->SetProfileId(newId);
        if (changed)
            RaiseModified();
        m_currentProfileId = newId;
    });
}

void frmCatalog::DeleteProfile()
{
    Com::trail(u" frmCatalog.DeleteProfile() ", [&] {
        const int row = selectedProfileRow();
        if (row >= 0) {
            const QString id = profileCell(row);
            const qint32 answer = Outside::Prompts::current().MsgBox(
                MsgRemoveProfile + QStringLiteral("'") + id + QStringLiteral("'?"),
                Outside::vbYesNo + Outside::vbQuestion + Outside::vbDefaultButton2, General::AppTitle());
            if (answer == Outside::vbYes) {
                m_oProfiles->DeleteProfile(id);
                m_selectingRow = true;
                dtProfiles->removeRow(row);
                m_selectingRow = false;
                RaiseModified();
            }
        }
        dtProfiles->setFocus();
        if (dtProfiles->rowCount() > 0) {
            selectProfileRow(0);
        } else {
            m_currentProfileId.clear();
            FillMenuFromProfile();
        }
        ToolbarChangeStatus(0);
    });
}

void frmCatalog::ImportProfiles()
{
    Com::trail(u" frmCatalog.ImportProfiles() ", [&] {
        std::shared_ptr<Gorstel::cSynchronize> sync = m_synchronize;
        if (!sync && General::App())
            sync = General::App()->GetSynchronize();
        if (!sync || !sync->IsConnected()) {
            Outside::Prompts::current().MsgBox(MsgNotConnected, Outside::vbInformation, windowTitle());
            return;
        }
        frmCrearPerfiles dialog;
        dialog.setConnection(ProfileService::Connection::of(*sync));
        const QString ids = dialog.Abrir(sync->Url(), sync->UsrId(), sync->Password());
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        const auto restore = qScopeGuard([] { QGuiApplication::restoreOverrideCursor(); });
        for (const QString &id : ProfileService::splitIds(ids))
            NewProfileServer(id);
    });
}

void frmCatalog::NewProfileServer(const QString &serverId)
{
    Com::trail(u" frmCatalog.NewProfileServer() ", [&] {
        const QString id = ProfileService::catalogId(serverId);
        // An id with no letter or digit names no profile a user could tell apart.
        if (id.isEmpty() || m_oProfiles->ExistProfile(id))
            return;
        auto profile = std::make_shared<Castowe::cProfile>();
        profile->Create();
        profile->SetProfileId(id);
        m_oProfiles->AddProfile(profile);
        addProfileRow(id);
        RaiseModified();
        ToolbarChangeStatus(0);
    });
}

void frmCatalog::dtProfiles_KeyDown(int keyCode, int shift)
{
    General::guard(QStringLiteral(" frmCatalog.dtProfiles_KeyDown() "), true)([&] {
        if (keyCode == KeyEnter)
            EditProfile();
        else if (keyCode == KeyInsert)
            NewProfile();
        else if (keyCode == KeyDelete)
            DeleteProfile();
        else if (keyCode == KeyC && shift == ShiftCtrl)
            DuplicateProfile();
    });
}

void frmCatalog::dtProfiles_LfDblClick()
{
    General::guard(QStringLiteral(" frmCatalog.dtProfiles_LfDblClick() "), true)([&] { EditProfile(); });
}

void frmCatalog::dtProfiles_MouseUp(int button)
{
    General::guard(QStringLiteral(" frmCatalog.dtProfiles_MouseUp() "), true)([&] {
        if (button == RightButton)
            showPopUp(CatalogToolbar::ProfilesMenu);
    });
}

void frmCatalog::showPopUp(const QString &menuId)
{
    if (QMenu *menu = m_view->menu(menuId))
        menu->popup(QCursor::pos());
}

bool frmCatalog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == dtProfiles && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const int code = keyCode(*key);
        if (code == KeyEnter || code == KeyInsert || code == KeyDelete
            || (code == KeyC && shiftState(key->modifiers()) == ShiftCtrl)) {
            dtProfiles_KeyDown(code, shiftState(key->modifiers()));
            return true;
        }
    } else if (watched == dtProfiles->viewport() && event->type() == QEvent::MouseButtonRelease) {
        if (static_cast<QMouseEvent *>(event)->button() == Qt::RightButton)
            dtProfiles_MouseUp(RightButton);
    } else if (watched == dtProfiles && event->type() == QEvent::ContextMenu
               && static_cast<QContextMenuEvent *>(event)->reason() == QContextMenuEvent::Keyboard) {
        if (QMenu *menu = m_view->menu(CatalogToolbar::ProfilesMenu))
            menu->popup(dtProfiles->mapToGlobal(dtProfiles->visualRect(dtProfiles->currentIndex()).center()));
        return true;
    }
    if (watched == dtJobs && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (keyCode(*key) == KeyDelete) {
            dtJobs_KeyDown(KeyDelete, shiftState(key->modifiers()));
            return true;
        }
    } else if (watched == dtJobs->viewport() && event->type() == QEvent::MouseButtonPress) {
        m_dragStart = static_cast<QMouseEvent *>(event)->position().toPoint();
    } else if (watched == dtJobs->viewport() && event->type() == QEvent::MouseMove) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if ((mouse->buttons() & Qt::LeftButton)
            && (mouse->position().toPoint() - m_dragStart).manhattanLength() >= QApplication::startDragDistance())
            dtJobs_MouseMove();
    } else if (watched == dtJobs->viewport() && event->type() == QEvent::MouseButtonRelease) {
        if (static_cast<QMouseEvent *>(event)->button() == Qt::RightButton)
            dtJobs_MouseUp(RightButton);
    } else if (watched == dtJobs && event->type() == QEvent::ContextMenu
               && static_cast<QContextMenuEvent *>(event)->reason() == QContextMenuEvent::Keyboard) {
        showPopUp(CatalogToolbar::JobsMenu);
        return true;
    }
    if (watched == TreeMenues && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const int code = keyCode(*key);
        if (code == KeyEnter || code == KeyDelete) {
            TreeMenues_KeyDown(code, shiftState(key->modifiers()));
            return true;
        }
    } else if (watched == TreeMenues->viewport()
               && (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove)) {
        auto *drag = static_cast<QDropEvent *>(event);
        if (carriesJobs(drag->mimeData()))
            drag->acceptProposedAction();
        else
            drag->ignore();
        return true;
    } else if (watched == TreeMenues->viewport() && event->type() == QEvent::Drop) {
        auto *drop = static_cast<QDropEvent *>(event);
        TreeMenues_DragDrop(drop->mimeData());
        drop->acceptProposedAction();
        return true;
    } else if (watched == TreeMenues->viewport() && event->type() == QEvent::MouseButtonRelease) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::RightButton)
            TreeMenues_RButtonUp(TreeMenues->itemAt(mouse->position().toPoint()));
    } else if (watched == TreeMenues && event->type() == QEvent::ContextMenu
               && static_cast<QContextMenuEvent *>(event)->reason() == QContextMenuEvent::Keyboard) {
        TreeMenues_RButtonUp(TreeMenues->currentItem());
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// The menu tree.

QString frmCatalog::displayLanguage() const
{
    return m_toolbar->Tools().Item(CatalogToolbar::LanguagesTool)->text();
}

std::shared_ptr<Castowe::cProfile> frmCatalog::currentProfile() const
{
    const std::shared_ptr<Castowe::cProfile> profile = m_oProfiles->GetProfile(m_currentProfileId);
    if (!profile)
        throw Com::ComError(Com::ErrObjectNotSet, QStringLiteral("The catalog has no profile '") + m_currentProfileId
                                                      + QStringLiteral("'."));
    return profile;
}

QTreeWidgetItem *frmCatalog::addItemNode(QTreeWidgetItem *parent, const QString &text, const QString &key)
{
    auto *node = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(TreeMenues);
    node->setText(0, text);
    node->setData(0, KeyRole, key);
    return node;
}

void frmCatalog::FillMenuFromProfile()
{
    Com::trail(u" frmCatalog.FillMenuFromProfile() ", [&] {
        TreeMenues->clear();
        const QString language = displayLanguage();
        if (!m_currentProfileId.isEmpty()) {
            const std::shared_ptr<Castowe::cProfile> profile = currentProfile();
            for (const std::shared_ptr<Castowe::cMenuItem> &item :
                 profile->GetMenuItems()->GetMenuItemsAsCollection()) {
                QTreeWidgetItem *node =
                    addItemNode(nullptr, item->GetDescriptionInLanguage(language), item->GetMenuItemKey());
                const QString type = item->GetType();
                if (type == QLatin1String("MenuJob")) {
                    node->setIcon(0, Pictures::picture(QStringLiteral("MenuJob")));
                    node->setData(0, TagRole, type);
                    FillJobsInMenu(item, node);
                } else if (type == QLatin1String("MenuItem")) {
                    node->setIcon(0, Pictures::picture(QStringLiteral("MenuNode")));
                    node->setData(0, TagRole, type);
                    FillSubMenuItems(item, node);
                }
            }
            TreeMenues->expandAll();
        }
        ToolbarChangeStatus(1);
    });
}

void frmCatalog::FillSubMenuItems(const std::shared_ptr<Castowe::cMenuItem> &item, QTreeWidgetItem *node)
{
    if (!item->HasChildMenus())
        return;
    const QString language = displayLanguage();
    for (const std::shared_ptr<Castowe::cMenuItem> &child : item->GetMenuItems()->GetMenuItemsAsCollection()) {
        QTreeWidgetItem *childNode = addItemNode(node, child->GetDescriptionInLanguage(language), child->GetMenuItemKey());
        const QString type = child->GetType();
        if (type == QLatin1String("MenuJob")) {
            childNode->setIcon(0, Pictures::picture(QStringLiteral("MenuJob")));
            childNode->setData(0, TagRole, type);
            FillJobsInMenu(child, childNode);
        } else if (type == QLatin1String("MenuItem")) {
            childNode->setIcon(0, Pictures::picture(QStringLiteral("MenuItem")));
            childNode->setData(0, TagRole, type);
            FillSubMenuItems(child, childNode);
        }
    }
}

bool frmCatalog::editDescription(Xml::Node &description)
{
    return frmEditText::Edit(description, m_languages);
}

void frmCatalog::NewRootItem()
{
    Com::trail(u" frmCatalog.NewRootItem() ", [&] {
        const std::shared_ptr<Castowe::cMenuItems> items = currentProfile()->GetMenuItems();
        const qint32 id = items->GetNewMenuItemId();
        auto item = std::make_shared<Castowe::cMenuItem>();
        item->Create();
        item->SetType(QStringLiteral("MenuItem"));
        Xml::Node description = item->GetDescription().cloneNode(true);
        if (!editDescription(description))
            return;
        item->SetMenuItemId(id);
        item->SetDescription(description.cloneNode(true));
        QTreeWidgetItem *node = addItemNode(nullptr, item->GetDescriptionInLanguage(displayLanguage()), QString());
        const QString key = MakeKeyMenuItem(0, id, QString());
        node->setData(0, KeyRole, key);
        node->setData(0, TagRole, QStringLiteral("MenuItem"));
        node->setIcon(0, Pictures::picture(QStringLiteral("MenuItemRoot")));
        item->SetMenuItemKey(key);
        items->AddMenuItem(item);
        TreeMenues->setCurrentItem(node);
        RaiseModified();
    });
}

void frmCatalog::NewItem()
{
    Com::trail(u" frmCatalog.NewItem() ", [&] {
        QTreeWidgetItem *selected = TreeMenues->currentItem();
        if (!selected)
            return;
        const QString parentKey = selected->data(0, KeyRole).toString();
        const std::shared_ptr<Castowe::cMenuItem> parent = currentProfile()->GetMenuItemFromTree(parentKey);
        const qint32 id = parent->GetMenuItems()->GetNewMenuItemId();
        auto item = std::make_shared<Castowe::cMenuItem>();
        item->Create();
        item->SetType(QStringLiteral("MenuItem"));
        Xml::Node description = item->GetDescription().cloneNode(true);
        if (editDescription(description)) {
            item->SetMenuItemId(id);
            item->SetDescription(description.cloneNode(true));
            QTreeWidgetItem *node =
                addItemNode(selected, item->GetDescriptionInLanguage(displayLanguage()), QString());
            const QString key = MakeKeyMenuItem(static_cast<qint16>(nodeLevel(node)), id, parentKey);
            node->setData(0, KeyRole, key);
            node->setData(0, TagRole, QStringLiteral("MenuItem"));
            node->setIcon(0, Pictures::picture(QStringLiteral("MenuItem")));
            item->SetMenuItemKey(key);
            parent->GetMenuItems()->AddMenuItem(item);
            selected->setExpanded(true);
            TreeMenues->setCurrentItem(node);
            RaiseModified();
        }
        ToolbarChangeStatus(1);
        TreeMenues->setFocus();
    });
}

void frmCatalog::EditItem()
{
    Com::trail(u" frmCatalog.EditItem() ", [&] {
        QTreeWidgetItem *selected = TreeMenues->currentItem();
        if (selected && selected->data(0, TagRole).toString() != QLatin1String("Job")) {
            const std::shared_ptr<Castowe::cMenuItem> item =
                currentProfile()->GetMenuItemFromTree(selected->data(0, KeyRole).toString());
            Xml::Node description = item->GetDescription().cloneNode(true);
            if (editDescription(description)) {
                item->SetDescription(description.cloneNode(true));
                selected->setText(0, item->GetDescriptionInLanguage(displayLanguage()));
                RaiseModified();
            }
        }
        TreeMenues->setFocus();
    });
}

void frmCatalog::DeleteItem()
{
    Com::trail(u" frmCatalog.DeleteItem() ", [&] {
        QTreeWidgetItem *selected = TreeMenues->currentItem();
        if (!selected)
            return;
        if (selected->data(0, TagRole).toString() == QLatin1String("Job")) {
            DeleteJobItem(selected);
        } else {
            const std::shared_ptr<Castowe::cMenuItem> item =
                currentProfile()->GetMenuItemFromTree(selected->data(0, KeyRole).toString());
            const qint32 answer = Outside::Prompts::current().MsgBox(
                MsgRemoveItem + QStringLiteral(" '") + selected->text(0) + QStringLiteral("'?"),
                Outside::vbYesNo + Outside::vbQuestion + Outside::vbDefaultButton2, General::AppTitle());
            if (answer == Outside::vbYes) {
                Castowe::cMenuItems container;
                container.SetMenuItemsXML(item->GetXMLNode().parentNode());
                if (container.DeleteMenuItem(item->GetMenuItemId())) {
                    delete selected;
                    RaiseModified();
                }
            }
        }
        ToolbarChangeStatus(1);
        TreeMenues->setFocus();
    });
}

void frmCatalog::ExpandAll()
{
    TreeMenues->expandAll();
}

void frmCatalog::CollapseAll()
{
    TreeMenues->collapseAll();
}

void frmCatalog::TreeMenues_AfterSelChange()
{
    General::guard(QStringLiteral(" frmCatalog.TreeMenues_AfterSelChange() "), false)([&] { ToolbarChangeStatus(1); });
}

void frmCatalog::TreeMenues_LButtonDblClick()
{
    General::guard(QStringLiteral(" frmCatalog.TreeMenues_LButtonDblClick() "), true)([&] { EditItem(); });
}

void frmCatalog::TreeMenues_KeyDown(int keyCode, int)
{
    General::guard(QStringLiteral(" frmCatalog.TreeMenues_KeyDown() "), true)([&] {
        if (keyCode == KeyEnter && m_toolbar->Tools().Item(QStringLiteral("ID_EditMenuItem"))->enabled())
            EditItem();
        else if (keyCode == KeyDelete && m_toolbar->Tools().Item(QStringLiteral("ID_DeleteMenuItem"))->enabled())
            DeleteItem();
    });
}

void frmCatalog::TreeMenues_RButtonUp(QTreeWidgetItem *node)
{
    General::guard(QStringLiteral(" frmCatalog.TreeMenues_RButtonUp() "), true)([&] {
        if (node)
            showPopUp(CatalogToolbar::MenuItemsMenu);
    });
}

// Jobs on menu items.

void frmCatalog::FillJobsInMenu(const std::shared_ptr<Castowe::cMenuItem> &item, QTreeWidgetItem *node)
{
    Com::trail(u" frmCatalog.FillJobsInMenu() ", [&] {
        qDeleteAll(node->takeChildren());
        for (const std::shared_ptr<Castowe::cJobCatalog> &reference : item->oJobs()->GetJobsAsCollection()) {
            const qint32 id = reference->GetJobCatalogId();
            const std::shared_ptr<Castowe::cJobCatalog> entry = m_oJobsCatalog->GetJob(id, QString());
            if (!entry)
                throw Com::ComError(Com::ErrObjectNotSet, QStringLiteral("The catalog has no job with the id ")
                                                              + QString::number(id) + QLatin1Char('.'));
            auto *jobNode = new QTreeWidgetItem(node);
            jobNode->setText(0, entry->GetDefaultDescription());
            jobNode->setIcon(0, Pictures::picture(QStringLiteral("Job")));
            jobNode->setData(0, TagRole, QStringLiteral("Job"));
            jobNode->setData(0, JobIdRole, id);
        }
    });
}

void frmCatalog::DeleteJobItem(QTreeWidgetItem *node)
{
    QTreeWidgetItem *parentNode = node->parent();
    const std::shared_ptr<Castowe::cMenuItem> item =
        currentProfile()->GetMenuItemFromTree(parentNode->data(0, KeyRole).toString());
    const qint32 answer = Outside::Prompts::current().MsgBox(
        MsgRemoveItem + QStringLiteral(" '") + node->text(0) + QStringLiteral("'?"),
        Outside::vbYesNo + Outside::vbQuestion + Outside::vbDefaultButton2, General::AppTitle());
    if (answer != Outside::vbYes)
        return;
    item->oJobs()->DeleteJobCatalog(node->data(0, JobIdRole).toInt(), QString());
    if (item->oJobs()->GetJobsAsCollection().isEmpty()) {
        item->SetType(QStringLiteral("MenuItem"));
        parentNode->setIcon(0, Pictures::picture(parentNode->parent() ? QStringLiteral("MenuItem")
                                                                       : QStringLiteral("MenuItemRoot")));
        parentNode->setData(0, TagRole, QStringLiteral("MenuItem"));
    }
    delete node;
    RaiseModified();
}

void frmCatalog::AddJobsDroped()
{
    Com::trail(u" frmCatalog.AddJobsDroped() ", [&] {
        QTreeWidgetItem *selected = TreeMenues->currentItem();
        if (!selected || selected->data(0, TagRole).toString() == QLatin1String("Job"))
            return;
        const std::shared_ptr<Castowe::cMenuItem> item =
            currentProfile()->GetMenuItemFromTree(selected->data(0, KeyRole).toString());
        const bool holdsJobs = selected->data(0, TagRole).toString() == QLatin1String("MenuJob");
        if (!holdsJobs) {
            if (item->HasChildMenus())
                return;
            selected->setData(0, TagRole, QStringLiteral("MenuJob"));
            item->SetType(QStringLiteral("MenuJob"));
            selected->setIcon(0, Pictures::picture(QStringLiteral("MenuJob")));
        }
        QList<int> rows;
        for (const QTableWidgetSelectionRange &range : dtJobs->selectedRanges()) {
            for (int row = range.topRow(); row <= range.bottomRow(); ++row)
                rows.append(row);
        }
        std::sort(rows.begin(), rows.end());
        for (int row : rows) {
            const qint32 id = dtJobs->item(row, 2)->text().toInt();
            if (holdsJobs && item->oJobs()->ExistJobById(id))
                continue;
            const std::shared_ptr<Castowe::cJobCatalog> entry = m_oJobsCatalog->GetJob(id, QString());
            if (!entry)
                throw Com::ComError(Com::ErrObjectNotSet, QStringLiteral("The catalog has no job with the id ")
                                                              + QString::number(id) + QLatin1Char('.'));
            auto copy = std::make_shared<Castowe::cJobCatalog>();
            copy->SetJobXML(entry->GetXMLNode().cloneNode(true));
            item->oJobs()->AddJobCatalog(copy);
        }
        FillJobsInMenu(item, selected);
        TreeMenues->setCurrentItem(selected);
        TreeMenues->scrollToItem(selected);
        selected->setExpanded(true);
        ToolbarChangeStatus(1);
        RaiseModified();
    });
}

bool frmCatalog::carriesJobs(const QMimeData *data)
{
    return data && data->data(JobsMimeType) == QByteArrayLiteral("dtJobs");
}

void frmCatalog::TreeMenues_DragDrop(const QMimeData *data)
{
    General::guard(QStringLiteral(" frmCatalog.TreeMenues_DragDrop() "), true)([&] {
        if (carriesJobs(data))
            AddJobsDroped();
    });
}

void frmCatalog::dtJobs_MouseMove()
{
    General::guard(QStringLiteral(" frmCatalog.dtJobs_MouseMove() "), true)([&] {
        if (dtJobs->selectedItems().isEmpty() || dtJobs->currentColumn() >= 3)
            return;
        auto *drag = new QDrag(dtJobs);
        auto *data = new QMimeData;
        // The drag names its source only; the drop reads the grid's selection itself.
        data->setData(JobsMimeType, QByteArrayLiteral("dtJobs"));
        drag->setMimeData(data);
        drag->setPixmap(Pictures::picture(QStringLiteral("DRAG")).pixmap(24, 24));
        drag->setDragCursor(Pictures::picture(QStringLiteral("DROP")).pixmap(24, 24), Qt::CopyAction);
        drag->exec(Qt::CopyAction);
    });
}

// The job references.

namespace {

const QString JobFilter = QStringLiteral("MORVEX Job Files (*.mjf)|*.mjf");
constexpr int PathColumn = 3;

// The job of a job file; an error naming the file when it does not load or lacks what a
// reference copies.
struct LoadedJob {
    Castowe::cJob job;
    Xml::Node description;
    Xml::Node servers;

    explicit LoadedJob(const QString &path)
    {
        Xml::Document document;
        if (!document.load(path))
            throw Com::ComError(Com::ErrObjectNotSet, QStringLiteral("The job file \"") + path
                                                          + QStringLiteral("\" could not be read: ")
                                                          + document.parseError().reason);
        job.SetJobNodeXML(document.documentElement().cloneNode(true));
        description = job.GetDescription();
        servers = job.GetJobNodeXML().selectSingleNode(QStringLiteral("Definition/Synchronize/Servers"));
        if (!description || !servers)
            throw Com::ComError(Com::ErrObjectNotSet, QStringLiteral("The job file \"") + path
                                                          + QStringLiteral("\" lacks its description or its servers."));
    }
};

} // namespace

bool frmCatalog::JobFits(const QString &jobType) const
{
    return m_CatalogType.trimmed().toUpper() == QLatin1String("GENERAL") || jobType == m_CatalogType;
}

void frmCatalog::showJobRow(int row, bool exists, const QString &description, qint32 id, const QString &path)
{
    auto *status = new QTableWidgetItem;
    status->setIcon(Pictures::picture(exists ? QStringLiteral("OK") : QStringLiteral("NOOK")));
    dtJobs->setItem(row, 0, status);
    auto *descriptionCell = new QTableWidgetItem(description);
    auto *pathCell = new QTableWidgetItem(path);
    if (!exists) {
        descriptionCell->setForeground(QColor(255, 0, 0));
        pathCell->setForeground(QColor(255, 0, 0));
    }
    dtJobs->setItem(row, 1, descriptionCell);
    dtJobs->setItem(row, 2, new QTableWidgetItem(QString::number(id)));
    dtJobs->setItem(row, PathColumn, pathCell);
}

void frmCatalog::FillJobs()
{
    Com::trail(u" frmCatalog.FillJobs() ", [&] {
        const QList<std::shared_ptr<Castowe::cJobCatalog>> references = m_oJobsCatalog->GetJobsAsCollection();
        dtJobs->setRowCount(0);
        dtJobs->setUpdatesEnabled(false);
        const auto updates = qScopeGuard([this] { dtJobs->setUpdatesEnabled(true); });
        for (const std::shared_ptr<Castowe::cJobCatalog> &reference : references) {
            const int row = dtJobs->rowCount();
            dtJobs->insertRow(row);
            const bool exists = reference->ExistInDisk();
            if (exists) {
                const LoadedJob loaded(reference->GetPath());
                reference->SetDescription(loaded.description.cloneNode(true));
                reference->SetServersXML(loaded.servers.cloneNode(true));
            }
            showJobRow(row, exists, reference->GetDefaultDescription(), reference->GetJobCatalogId(),
                       reference->GetPath());
        }
        if (!m_filling)
            FillMenuFromProfile();
        ToolbarChangeStatus(2);
    });
}

void frmCatalog::AddJobs()
{
    Com::trail(u" frmCatalog.AddJobs() ", [&] {
        QStringList listed;
        for (int row = 0; row < dtJobs->rowCount(); ++row)
            listed.append(dtJobs->item(row, PathColumn)->text());
        Outside::FileDialog dialog;
        dialog.title = General::AppTitle();
        dialog.filter = JobFilter;
        dialog.multiSelect = true;
        for (const QString &chosen : Outside::Prompts::current().ShowOpen(dialog)) {
            if (!Fs::FileExists(chosen))
                throw Com::ComError(Com::ErrFileNotFound, QStringLiteral("File not found: \"") + chosen
                                                              + QStringLiteral("\"."));
            const QString path = QFileInfo(chosen).absoluteFilePath();
            // Listed means the same path; a path inside a longer listed one is another file.
            if (listed.contains(path))
                continue;
            const LoadedJob loaded(path);
            if (!JobFits(loaded.job.GetType()))
                continue;
            auto reference = std::make_shared<Castowe::cJobCatalog>();
            reference->Create();
            const qint32 id = m_oJobsCatalog->GetNewJobCatalogId();
            reference->SetJobCatalogId(id);
            reference->SetPath(path);
            reference->SetPathIcon(path);
            reference->SetDescription(loaded.description.cloneNode(true));
            reference->SetServersXML(loaded.servers.cloneNode(true));
            m_oJobsCatalog->AddJobCatalog(reference);
            const int row = dtJobs->rowCount();
            dtJobs->insertRow(row);
            showJobRow(row, true, loaded.job.GetDefaultDescription(), id, path);
        }
        ToolbarChangeStatus(2);
        RaiseModified();
    });
}

void frmCatalog::RemoveJobs()
{
    Com::trail(u" frmCatalog.RemoveJobs() ", [&] {
        if (!dtJobs->selectedItems().isEmpty()
            && Outside::Prompts::current().MsgBox(MsgRemoveJobs,
                                                  Outside::vbYesNo + Outside::vbQuestion + Outside::vbDefaultButton2,
                                                  General::AppTitle())
                == Outside::vbYes) {
            while (!dtJobs->selectedItems().isEmpty()) {
                const int row = dtJobs->selectedRanges().first().topRow();
                const qint32 id = dtJobs->item(row, 2)->text().toInt();
                for (const std::shared_ptr<Castowe::cProfile> &profile : m_oProfiles->GetProfilesAsCollection())
                    profile->DeleteMenuItemsByJob(id);
                dtJobs->removeRow(row);
                m_oJobsCatalog->DeleteJobCatalog(id, QString());
            }
        }
        const int profileRow = selectedProfileRow();
        if (profileRow >= 0)
            selectProfileRow(profileRow);
        ToolbarChangeStatus(2);
        RaiseModified();
    });
}

void frmCatalog::UpdateJobPath(int row)
{
    Com::trail(u" frmCatalog.UpdateJobPath() ", [&] {
        Outside::FileDialog dialog;
        dialog.title = General::AppTitle();
        dialog.filter = JobFilter;
        const QStringList chosen = Outside::Prompts::current().ShowOpen(dialog);
        if (chosen.isEmpty() || row < 0)
            return;
        if (!Fs::FileExists(chosen.first()))
            throw Com::ComError(Com::ErrFileNotFound, QStringLiteral("File not found: \"") + chosen.first()
                                                          + QStringLiteral("\"."));
        const QString path = QFileInfo(chosen.first()).absoluteFilePath();
        const LoadedJob loaded(path);
        if (!JobFits(loaded.job.GetType())) {
            Outside::Prompts::current().MsgBox(MsgNoUpdatePathJobsForType + QStringLiteral(" '") + m_CatalogType
                                                   + QStringLiteral("'"),
                                               Outside::vbInformation, General::AppTitle());
            return;
        }
        if (Outside::Prompts::current().MsgBox(MsgUpdatePathJobs,
                                               Outside::vbYesNo + Outside::vbQuestion + Outside::vbDefaultButton2,
                                               General::AppTitle())
            != Outside::vbYes)
            return;
        const qint32 id = dtJobs->item(row, 2)->text().toInt();
        const std::shared_ptr<Castowe::cJobCatalog> reference = m_oJobsCatalog->GetJob(id, QString());
        if (!reference)
            throw Com::ComError(Com::ErrObjectNotSet, QStringLiteral("The catalog has no job with the id ")
                                                          + QString::number(id) + QLatin1Char('.'));
        reference->SetPath(path);
        reference->SetPathIcon(path);
        reference->SetDescription(loaded.description.cloneNode(true));
        reference->SetServersXML(loaded.servers.cloneNode(true));
        showJobRow(row, true, loaded.job.GetDefaultDescription(), id, path);
        FillJobs();
        ToolbarChangeStatus(2);
        RaiseModified();
    });
}

void frmCatalog::dtJobs_KeyDown(int keyCode, int)
{
    General::guard(QStringLiteral(" frmCatalog.dtJobs_KeyDown() "), true)([&] {
        if (keyCode == KeyDelete)
            RemoveJobs();
    });
}

void frmCatalog::dtJobs_LfDblClick(int row)
{
    General::guard(QStringLiteral(" frmCatalog.dtJobs_LfDblClick() "), true)([&] {
        if (row > -1)
            Q_EMIT OpenJob(dtJobs->item(row, PathColumn)->text());
    });
}

void frmCatalog::dtJobs_MouseUp(int button)
{
    General::guard(QStringLiteral(" frmCatalog.dtJobs_MouseUp() "), true)([&] {
        if (button == RightButton)
            showPopUp(CatalogToolbar::JobsMenu);
    });
}

void frmCatalog::dtJobs_RowSel()
{
    General::guard(QStringLiteral(" frmCatalog.dtJobs_RowSel() "), true)([&] { ToolbarChangeStatus(2); });
}

} // namespace Halvane
