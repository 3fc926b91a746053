/*
 * Builds and drives the catalog window: a toolbar band, a title panel and three splitter panes
 * holding the profiles grid, the menu tree and the jobs grid. Toolbar clicks reach a command table
 * that runs the frmCatalog method bound to each tool id. Construction lays out the widgets, paints
 * them from the skin and reads the display texts. The first activation then copies the catalog's
 * profiles and jobs into m_edits and fills the languages combo, the grids and the menu of one
 * profile row. While m_filling is true, changes in the language combo are ignored.
 */
#include "designer/catalog/frmCatalog.h"

#include "designer/catalog/CatalogToolbar.h"
#include "designer/catalog/DisplayLanguages.h"
#include "designer/catalog/MenuKeys.h"
#include "designer/shell/ErrorReport.h"
#include "designer/shell/LanguageStep.h"
#include "designer/shell/Pictures.h"
#include "designer/shell/SkinWindow.h"
#include "editors/cEngine.h"
#include "model/cCatalog.h"
#include "platform/com/RuntimeError.h"
#include "platform/com/Trail.h"
#include "platform/commands/CommandTable.h"
#include "platform/toolbar/ToolBar.h"
#include "platform/widgets/SkinColours.h"
#include "platform/widgets/ToolBarView.h"
#include "platform/widgets/WindowSkin.h"
#include "settings/cSettings.h"
#include "settings/cSkin.h"

#include <QCursor>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QSplitter>
#include <QTableWidget>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace Halvane {

namespace {

const QString Section = QStringLiteral("frmCatalog");
const QString TitleBuiltIn = QStringLiteral("Catalog []  ");

// The root of an editor's result; the element is kept when the text does not parse.
Xml::Node parsedRoot(const QString &text, const QString &what)
{
    // A text that does not parse throws a ComError carrying the parser's reason, so the caller's
    // setter and its RaiseModified are skipped.
    Xml::Document document;
    if (!document.loadXML(text))
        throw Com::ComError(Com::ErrObjectNotSet, QStringLiteral("The edited ") + what
                                                      + QStringLiteral(" are not valid XML: ")
                                                      + document.parseError().reason);
    // A deep copy of the root is returned, detached from the local document that ends here.
    return document.documentElement().cloneNode(true);
}

QLabel *paneHeader(const QString &name, const QString &caption)
{
    auto *header = new QLabel(caption);
    // The object name is what ChangeSettings paints by, so each header gets the tab colour meant
    // for it.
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

// The toolbar is built before the view that shows it and before the command table, whose guard
// carries the tool-click label; the headers and grids made here are placed into the splitter
// further down.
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
    // Only the general band of the toolbar view goes into the window's layout, above the title
    // panel.
    QToolBar *band = m_view->bar(CatalogToolbar::GeneralBar);
    band->setToolButtonStyle(Qt::ToolButtonIconOnly);

    PanelCatalogType->setObjectName(QStringLiteral("PanelCatalogType"));
    PanelCatalogType->setAutoFillBackground(true);
    QFont titleFont = PanelCatalogType->font();
    titleFont.setBold(true);
    // The title is drawn bold at 1.3 times the base point size; for example, 9 pt becomes 11.7 pt.
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.3);
    PanelCatalogType->setFont(titleFont);
    PanelCatalogType->setContentsMargins(6, 4, 6, 4);

    dtProfiles->setObjectName(QStringLiteral("dtProfiles"));
    dtProfiles->setHorizontalHeaderLabels({QStringLiteral("Profiles")});
    dtJobs->setObjectName(QStringLiteral("dtJobs"));
    // These four headings, columns 0 to 3, are replaced in ChangeLanguage from the keys
    // dtJobsHeading0 to dtJobsHeading3.
    dtJobs->setHorizontalHeaderLabels({QStringLiteral("Exist in Disk"), QStringLiteral("Description"),
                                       QStringLiteral("Id"), QStringLiteral("Path")});
    for (QTableWidget *grid : {dtProfiles, dtJobs}) {
        grid->setSelectionBehavior(QAbstractItemView::SelectRows);
        grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
        grid->verticalHeader()->hide();
        grid->horizontalHeader()->setStretchLastSection(true);
        grid->setTabKeyNavigation(false);
    }
    // The profiles grid allows one selected row at a time and the jobs grid several, which is why
    // area 2 of ToolbarChangeStatus looks at any selected item.
    dtProfiles->setSelectionMode(QAbstractItemView::SingleSelection);
    dtJobs->setSelectionMode(QAbstractItemView::ExtendedSelection);
    dtJobs->setAutoFillBackground(true);
    TreeMenues->setObjectName(QStringLiteral("TreeMenues"));
    TreeMenues->setHeaderHidden(true);

    splitter->setObjectName(QStringLiteral("splitter"));
    // These object names, like the grids' names, are the names ChangeSettings matches, so renaming
    // a widget drops its skin colours.
    picProfiles = pane(QStringLiteral("picProfiles"), PanelProfiles, dtProfiles);
    picMenues = pane(QStringLiteral("picMenues"), PanelMenues, TreeMenues);
    picJobs = pane(QStringLiteral("picJobs"), PanelJobs, dtJobs);
    splitter->addWidget(picProfiles);
    splitter->addWidget(picMenues);
    splitter->addWidget(picJobs);
    // These are the starting widths in pixels of the profiles, menus and jobs panes.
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

    // Each pair ties a tool id to the method it runs; the same id registers the command and binds
    // the toolbar tool, so a command and its tool always share one id.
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
        // The member pointer is copied into the lambda because the initializer list it comes from
        // ends with the constructor.
        m_commands->add(toolId, [this, command = command] { (this->*command)(); });
        m_commands->bind(m_toolbar->Tools().Item(toolId));
    }

    connect(m_view, &Widgets::ToolBarView::ToolClick, this, &frmCatalog::ssToolCatalog_ToolClick);
    connect(m_view, &Widgets::ToolBarView::CtlClick, this, &frmCatalog::ssToolCatalog_CtlClick);
    connectProfiles();
    connectMenuTree();
    connectJobs();

    // Loading runs last, once every widget it paints or retitles exists.
    Form_Load();
}

frmCatalog::~frmCatalog() = default;

void frmCatalog::setCatalogType(const QString &type)
{
    m_edits.setCatalogType(type);
    if (m_textsRead)
        ShowTitle();
}

void frmCatalog::Form_Load()
{
    // Pictures replace a tool's image only where one is found; the skin colours come before the
    // texts, and a ComError from the language file is swallowed so the window still opens.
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
        // The fill runs on the first activation only; every activation, including that one, ends
        // by emitting ActivateForm.
        if (!m_filled) {
            // m_filledJobTexts is cleared when this block ends, normally or by an exception, so
            // texts gathered during the fill never outlive it.
            const auto forget = qScopeGuard([this] { m_filledJobTexts.clear(); });
            {
                // m_filling is true for this scope and restored after it, so combo changes made
                // while filling do not switch the menu item language.
                const QScopedValueRollback filling(m_filling, true);
                m_languages = Ilbrand::cSettings().GetLanguages().cloneNode(true);
                // m_edits takes the catalog's profiles and jobs first, and the grid is filled from
                // m_edits, while UpdateLanguages refills straight from m_oCatalog.
                m_edits.setProfiles(m_oCatalog->oProfiles());
                m_edits.setJobs(m_oCatalog->oJobsCatalog());
                FillLanguages();
                FillProfiles(m_edits.profiles());
                m_filled = true;
                FillJobs();
                // With m_Operation 0, the catalog's properties are replaced by a new property
                // definition from the engine.
                if (m_Operation == 0)
                    m_oCatalog->SetProperties(Olmeret::cEngine().GetNewPropertyDefinition().cloneNode(true));
            }
            // The menu is filled after m_filling is restored, from profile row 0, and then the
            // profile and job tool areas are set.
            fillMenuOnce(0);
            ToolbarChangeStatus(0);
            ToolbarChangeStatus(2);
        }
        Q_EMIT ActivateForm();
    });
}

void frmCatalog::RaiseModified()
{
    Q_EMIT Modified();
}

void frmCatalog::ToolbarChangeStatus(qint16 area)
{
    Com::trail(u" frmCatalog.ToolbarChangeStatus() ", [&] {
        // Every tool of the area is disabled first and turned on again only by its condition
        // below, so a tool whose condition fails stays off.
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
            // Expanding, collapsing and the languages combo need a current profile whose menu has
            // at least one top-level node.
            const bool nodes = current && TreeMenues->topLevelItemCount() > 0;
            for (const char *id : {"ID_ExpandAll", "ID_CollapseAll", "ID_Languages"})
                enable(id, nodes);
            enable("ID_NewRootMenuItem", current);
            const QTreeWidgetItem *node = TreeMenues->currentItem();
            // The item tools follow the current node's TagRole: a MenuItem can take a child, be
            // edited or deleted, a MenuJob can be edited or deleted, and a Job can only be
            // deleted. With no current node the tag is empty, so only NewRootMenuItem can be on.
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
        // The languages combo acts only outside a fill and with a current profile; other control
        // clicks do nothing.
        if (!m_filling && id == CatalogToolbar::LanguagesTool && !m_currentProfileId.isEmpty())
            ChangeMenuItemsDecriptionLanguage();
    });
}

void frmCatalog::EditGeneralProperties()
{
    Com::trail(u" frmCatalog.EditGeneralProperties() ", [&] {
        // The editor works on the XML text of a copy and returns false when cancelled, leaving the
        // catalog untouched and raising no Modified.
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
        // As with the properties, text that does not parse throws before the documentation or the
        // modified state changes.
        m_oCatalog->SetDocumentation(parsedRoot(text, QStringLiteral("catalog documentation")));
        RaiseModified();
    });
}

// Texts, colours and the display language.

void frmCatalog::ChangeLanguage()
{
    const std::unique_ptr<Outside::LanguageManager> texts =
        Com::trail(u" frmCatalog.ChangeLanguage() ", [] { return General::CurrentLanguage(); });
    // A null language manager leaves every text as it was, unlike a manager that lacks a key,
    // which blanks that text.
    if (!texts)
        return;
    // A missing key passes an empty text, so a key absent from the language file clears its
    // message or caption rather than keeping the built-in one.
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
        {"MsgTextCut", &MsgTextCut},
    };
    for (const auto &[key, message] : messages)
        read(QString::fromLatin1(key), [message = message](const QString &text) { *message = text; });
    for (int column = 0; column < dtJobs->columnCount(); ++column) {
        // Headings are looked up by column number, one key per job column, and each replaces that
        // column's header item.
        read(QStringLiteral("dtJobsHeading") + QString::number(column), [&](const QString &text) {
            dtJobs->setHorizontalHeaderItem(column, new QTableWidgetItem(text));
        });
    }
    for (const Toolbar::ToolPtr &tool : m_toolbar->Tools()) {
        // Separators are skipped because they carry no caption to translate.
        if (tool->kind() != Toolbar::ToolKind::Separator)
            read(tool->id(), [&](const QString &text) { tool->setCaption(text); });
    }
    // From here on, setCatalogType redraws the title at once; before this point the built-in title
    // stays.
    m_textsRead = true;
    ShowTitle();
}

void frmCatalog::ShowTitle()
{
    // For example, the type Sales gives "Catalog [Sales] ".
    PanelCatalogType->setText(QStringLiteral("Catalog [") + CatalogType() + QStringLiteral("] "));
}

void frmCatalog::ChangeSettings()
{
    using Ilbrand::cSkin;
    using Widgets::Paint;
    const QStringView band = CatalogToolbar::GeneralBar;
    // Each entry paints a back or fore colour from one cSkin getter onto the named widgets or
    // band, so the names must match the object names set in the constructor.
    General::skinWindow(this, QStringLiteral(" frmCatalog.ChangeSettings() "),
                        {{Paint::Back, &cSkin::GetToolbarBackColor, {band}},
                         {Paint::Fore, &cSkin::GetToolbarColorFont, {band}},
                         {Paint::Fore, &cSkin::GetTitleNetColorFont, {u"PanelCatalogType"}},
                         {Paint::Back, &cSkin::GetSplitterBackColor, {u"splitter", u"PanelCatalogType"}},
                         {Paint::Back, &cSkin::GetTabBackColor, {u"PanelProfiles", u"PanelMenues", u"PanelJobs"}},
                         {Paint::Back, &cSkin::GetFormBackColor, {u""}},
                         {Paint::Fore, &cSkin::GetColorFont, {u"dtJobs", u"PanelProfiles", u"PanelMenues",
                                                              u"PanelJobs"}}},
                        [&](const cSkin &skin) {
                            // The jobs grid's cells take the form colour as their base.
                            if (const qint32 form = skin.GetFormBackColor(); form >= 0) {
                                QPalette palette = dtJobs->palette();
                                // Only a form colour of zero or more reaches this line; a negative
                                // one leaves the grid's palette as it was.
                                palette.setColor(QPalette::Base, Widgets::colorFromLong(form));
                                dtJobs->setPalette(palette);
                            }
                        });
}

void frmCatalog::FillLanguages()
{
    // The rollback restores the caller's value, so inside Form_Activate m_filling is still true
    // when this returns.
    const QScopedValueRollback filling(m_filling, true);
    Com::trail(u" frmCatalog.FillLanguages() ", [&] {
        const Toolbar::ToolPtr combo = m_toolbar->Tools().Item(CatalogToolbar::LanguagesTool);
        // The combo is emptied before the read, so an error thrown by DisplayLanguages::read
        // leaves it blank rather than showing the old languages.
        combo->setItems({});
        combo->setText(QString());
        const DisplayLanguages languages = DisplayLanguages::read(m_languages);
        combo->setItems(languages.ids);
        // An empty list leaves the text blank; otherwise selected indexes ids, so a default on the
        // third Language shows ids[2].
        if (!languages.ids.isEmpty())
            combo->setText(languages.ids.at(languages.selected));
    });
}

void frmCatalog::UpdateLanguages()
{
    Com::trail(u" frmCatalog.UpdateLanguages() ", [&] {
        // The row is taken before the refill rebuilds the grid; a row of 5 with only three rows
        // left, or -1, makes the menu follow row 0.
        const int row = selectedProfileRow();
        const auto forget = qScopeGuard([this] { m_filledJobTexts.clear(); });
        // The languages are read from the settings again, so changes stored since activation reach
        // the combo.
        m_languages = Ilbrand::cSettings().GetLanguages().cloneNode(true);
        {
            const QScopedValueRollback filling(m_filling, true);
            FillLanguages();
            FillProfiles(m_oCatalog->oProfiles());
            FillJobs();
        }
        // Without a row selected before, the refill's first row stays the current profile.
        fillMenuOnce(row >= 0 && row < dtProfiles->rowCount() ? row : 0);
        // Modified is raised even when the language list came back unchanged.
        RaiseModified();
    });
}

void frmCatalog::fillMenuOnce(int row)
{
    // With rows in the grid, the row is selected through selectProfileRow; with none,
    // FillMenuFromProfile is called directly, so exactly one of the two paths runs.
    if (dtProfiles->rowCount() > 0)
        selectProfileRow(row);
    else
        FillMenuFromProfile();
}

void frmCatalog::showPopUp(const QString &menuId)
{
    // A menu id the view does not know shows nothing; a known menu opens at the mouse pointer.
    if (QMenu *menu = m_view->menu(menuId))
        menu->popup(QCursor::pos());
}

bool frmCatalog::eventFilter(QObject *watched, QEvent *event)
{
    // The three handlers are asked in order, and the first that takes the event ends the search,
    // so the later handlers never see it.
    if (profilesEvent(watched, event) || jobsEvent(watched, event) || menuTreeEvent(watched, event))
        return true;
    return QWidget::eventFilter(watched, event);
}

} // namespace Halvane
