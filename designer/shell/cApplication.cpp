/*
 * Runs the designer's application lifetime. AppInit builds the main window in numbered steps that
 * are logged to "halvane.startup", and AppClose saves state before closing the documents and
 * ending the program. Tool clicks go by ID: a table maps fixed IDs to member functions, and
 * oToolMain_ToolClick handles the recent-file and window-list tools, whose IDs vary. The recent
 * files live in m_recentFiles and are shown through the tools ID_MRU1 to ID_MRU4. Texts read from
 * the language file are kept in the m_var fields for titles and messages.
 */
#include "designer/shell/cApplication.h"

#include "designer/shell/AppTitle.h"
#include "designer/shell/CommandLine.h"
#include "designer/shell/ErrorReport.h"
#include "designer/shell/LanguageStep.h"
#include "designer/shell/Main.h"
#include "designer/shell/MainToolbar.h"
#include "designer/shell/MdiArrange.h"
#include "designer/shell/ToolStates.h"
#include "designer/shell/cDocument.h"
#include "designer/shell/frmAbout.h"
#include "designer/shell/frmMain.h"
#include "platform/com/SlotGuard.h"
#include "platform/com/Trail.h"
#include "platform/fs/FileSystem.h"
#include "platform/outside/ApplicationNotifier.h"
#include "platform/outside/InterfaceLocale.h"
#include "platform/outside/Prompts.h"
#include "platform/toolbar/Arrangement.h"
#include "platform/toolbar/ToolBar.h"
#include "platform/widgets/ToolBarView.h"
#include "platform/xml/Dom.h"
#include "platform/xml/SharedLoad.h"
#include "settings/General.h"
#include "settings/cSettings.h"
#include "sync/client/cSynchronize.h"

#include <QCoreApplication>
#include <QDir>
#include <QLoggingCategory>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStatusBar>

// The category is enabled at info level by default, so the qCDebug steps below appear only when it
// is enabled for debug.
Q_LOGGING_CATEGORY(lcStartup, "halvane.startup", QtInfoMsg)

namespace Halvane {

using Outside::Prompts;

namespace {

// Start-up's progress, for whoever follows the category "halvane.startup".
void step(int number, const char *what)
{
    qCDebug(lcStartup, "AppInit step %d: %s", number, what);
}

// The settings file must be there and readable before anything is built from it; the parse is
// kept for the readers that follow.
std::unique_ptr<Ilbrand::cSettings> openSettings()
{
    const QString path = Ilbrand::General::settingsFilePath();
    Xml::Document document;
    // A failed load ends start-up with a ComError that carries the parse error's code. The wording
    // depends on whether the file exists at all.
    if (!Xml::loadShared(document, path)) {
        const Xml::ParseError &error = document.parseError();
        // A system folder not laid yet: say how to lay one.
        const QString description =
            Fs::FileExists(path)
                ? QStringLiteral("The settings file %1 cannot be read: %2").arg(path, error.reason)
                : QStringLiteral("The settings file %1 does not exist. Lay the system folder: \"./run\" in the "
                                 "sources does it, or \"%2 DATA\" with the sources' data folder as DATA.")
                      .arg(path, QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("lay-system-folder")));
        throw Com::ComError(error.errorCode, description, DesignerSource);
    }
    return std::make_unique<Ilbrand::cSettings>();
}

// A tool's caption as a sentence starts with it: "&Options ..." gives "Options".
QString commandName(const QString &caption)
{
    QString name = caption;
    // Removes every "&" not followed by another, so a "&&" pair keeps one: "Save && &Close"
    // becomes "Save & Close".
    name.remove(QRegularExpression(QStringLiteral("&(?!&)")));
    // The dots are chopped before trimming: "&Options ..." goes to "Options ...", then to "Options
    // ", then to "Options".
    if (name.endsWith(QLatin1String("...")))
        name.chop(3);
    return name.trimmed();
}

} // namespace

cApplication::cApplication()
    : m_commands(General::guard(QStringLiteral(" cApplication.oToolMain_ToolClick() "), true))
{
    Com::trail(u" cApplication.Class_Initialize() ", [&] {
        m_notifier = std::make_unique<Outside::ApplicationNotifier>();
        m_synchronize = std::make_shared<Gorstel::cSynchronize>();
        m_numberDoc = 0;
        connectNotifier();
        setUpCommands();
    });
}

cApplication::~cApplication()
{
    // The main window, created with new in AppInit, is deleted first, then the tool bar taken from
    // it, the documents and the notifier are released.
    delete m_frmMain;
    m_oToolMain.reset();
    m_documents = DocumentList();
    m_notifier.reset();
}

frmMain *cApplication::ofrmMain() const
{
    return m_frmMain;
}

Toolbar::ToolBar &cApplication::toolbar() const
{
    // Before AppInit has taken the tool bar from the main window there is none, and callers get
    // ErrObjectNotSet instead.
    if (!m_oToolMain)
        throw Com::runtimeError(Com::ErrObjectNotSet, DesignerSource);
    return *m_oToolMain;
}

void cApplication::AppInit()
{
    Com::trail(u" cApplication.AppInit() ", [&] {
        step(1, "settings");
        // A missing or unreadable settings file throws here, so AppInit ends before any window
        // exists.
        auto settings = openSettings();
        General::NameLeftRecoveryCopies();

        step(2, "main window");
        m_frmMain = new frmMain;
        m_oToolMain = m_frmMain->oToolBarMain();
        m_oStatusBar = m_frmMain->StatusBar();
        connect(m_frmMain, &frmMain::Destroy, this, &cApplication::ofrmMain_Destroy);
        connect(m_frmMain->toolBarView(), &Widgets::ToolBarView::ToolClick, this, &cApplication::oToolMain_ToolClick);

        step(3, "recent files emptied");
        // AddMRUItem adds to what is held, so clearing first leaves exactly the stored entries.
        m_recentFiles.Clear();

        step(4, "recent files");
        GetMRUFileList();
        MakeMRU();

        step(5, "tool-bar layout");
        // A stored layout arranges the program's own tools; one that cannot be read leaves the
        // built-in arrangement.
        General::guard(QStringLiteral(" cApplication.AppInit() "), false)([&] {
            const auto stored = std::make_shared<Toolbar::ToolBar>();
            settings->ToolbarInit(stored);
            if (stored->Tools().Count() == 0 && stored->Bars().isEmpty())
                return; // no layout stored
            Toolbar::applyArrangement(*m_oToolMain, *stored);
            // The view is rebuilt only after applyArrangement has changed the tool bar it shows.
            m_frmMain->toolBarView()->rebuild();
        });

        step(6, "settings released");
        // The parsed settings are released here, once the tool-bar layout no longer needs them.
        settings.reset();

        step(7, "skin");
        ChangeSettings();

        step(8, "language");
        ChangeLanguage();

        step(9, "document tools");
        // No document is open yet, so the document tools start disabled. ToolbarChangeStatus also
        // sets the server tools, and step 10 sets them again.
        ToolbarChangeStatus(false);

        step(10, "server tools");
        ChangeStatusConnectTool();

        step(11, "main window shown");
        m_frmMain->show();

        step(12, "command line");
        const QString command = General::Command();
        // A blank or all-space command line opens nothing.
        if (!command.trimmed().isEmpty())
            AppDocOpenByParameter(command);

        step(13, "splash unloaded");
        // The splash goes last, after any document named on the command line has been opened.
        General::UnloadSplash();
    });
}

void cApplication::AppClose()
{
    Com::trail(u" cApplication.AppClose() ", [&] {
        // The recent files are saved and their tools hidden before any document is asked to close.
        SaveMRUFileList();
        DeleteMRUs();
        if (m_frmMain)
            m_frmMain->toolBarView()->storeArrangement();
        Ilbrand::cSettings().ToolBarSaveSettings(m_oToolMain);
        // A document that stays open, or an error, ends the shutdown: the program goes on with
        // its recent files shown again.
        auto goOn = qScopeGuard([this] { MakeMRU(); });
        // qScopeGuard runs both on this early return and when an exception leaves the lambda, and
        // shows again the tools that DeleteMRUs hid.
        if (!closeAllDocuments())
            return;
        // From here on, the recent-file tools stay hidden while the program ends.
        goOn.dismiss();
        if (m_frmMain)
            m_frmMain->Unload();
        General::EndApplication();
    });
}

void cApplication::ofrmMain_Destroy()
{
    // Closing the main window takes the same AppClose path as ID_Exit. Errors are reported under
    // the query-unload label.
    General::guard(QStringLiteral(" frmMain.Form_QueryUnload() "), true)(
        [&] { Com::trail(u" cApplication.ofrmMain_Destroy() ", [&] { AppClose(); }); });
}

void cApplication::setUpCommands()
{
    m_commands.add(QStringLiteral("ID_Connect"), [this] { Connect(); });
    m_commands.add(QStringLiteral("ID_Manage"), [this] { Manage(); });
    m_commands.add(QStringLiteral("ID_Options"), [this] { ShowOptions(); });
    m_commands.add(QStringLiteral("ID_DocumentationLanguages"), [this] { EditDocumentationLanguages(); });
    m_commands.add(QStringLiteral("ID_New"), [this] { AppDocNew(); });
    m_commands.add(QStringLiteral("ID_Open"), [this] { AppDocOpen(QString()); });
    m_commands.add(QStringLiteral("ID_Close"), [this] { AppDocClose(false); });
    m_commands.add(QStringLiteral("ID_CloseAll"), [this] { AppDocCloseAll(); });
    m_commands.add(QStringLiteral("ID_Save"), [this] { AppDocSave(); });
    m_commands.add(QStringLiteral("ID_SaveAs"), [this] { AppDocSaveAs(); });
    m_commands.add(QStringLiteral("ID_SaveAll"), [this] { AppDocSaveAll(); });
    m_commands.add(QStringLiteral("ID_Synchronize"), [this] { Synchronize(); });
    m_commands.add(QStringLiteral("ID_Exit"), [this] { AppClose(); });
    m_commands.add(QStringLiteral("ID_About"), [this] {
        // The About box runs modally, with the main window as its parent, and is destroyed when
        // the lambda returns.
        frmAbout about(m_frmMain);
        about.exec();
    });
    // The arrangement commands dereference m_frmMain, so they need AppInit to have run.
    m_commands.add(QStringLiteral("ID_ArrangeIcons"), [this] { MdiArrange::arrangeIcons(m_frmMain->mdiArea()); });
    m_commands.add(QStringLiteral("ID_TileHorizontally"),
                   [this] { MdiArrange::tileHorizontally(m_frmMain->mdiArea()); });
    m_commands.add(QStringLiteral("ID_Cascade"), [this] { MdiArrange::cascade(m_frmMain->mdiArea()); });
    m_commands.add(QStringLiteral("ID_TileVertically"), [this] { MdiArrange::tileVertically(m_frmMain->mdiArea()); });
}

void cApplication::oToolMain_ToolClick(const QString &id)
{
    // While m_busy is set, every click is ignored, table commands included.
    if (m_busy)
        return;
    // Table commands run through m_commands. The guarded lambda below returns at once for them, so
    // only IDs outside the table reach the recent-file and window-list cases.
    if (m_commands.contains(id))
        m_commands.run(id);
    const Com::SlotGuard guard = General::guard(QStringLiteral(" cApplication.oToolMain_ToolClick() "), true);
    guard([&] {
        // A click before the tool bar exists, or one with an ID the tool bar does not know, does
        // nothing.
        if (m_commands.contains(id) || !m_oToolMain || !m_oToolMain->Tools().Exists(id))
            return;
        const Toolbar::ToolPtr tool = m_oToolMain->Tools().Item(id);
        // A recent-files tool opens the path it holds.
        if (id.startsWith(QLatin1String("ID_MRU")))
            AppDocOpen(tool->tag());
        // A window-list tool brings its window forward.
        else if (tool->group() == MainToolbar::WindowListGroup)
            focusWindow(id);
    });
}

void cApplication::notAvailable(const QString &id)
{
    // Falls back to the ID itself when there is no tool bar or the tool is unknown.
    const QString caption = m_oToolMain && m_oToolMain->Tools().Exists(id) ? m_oToolMain->Tools().Item(id)->caption() : id;
    const QString message = m_varMsgNotAvailable.isEmpty() ? QStringLiteral("This command is not available yet.")
                                                           : m_varMsgNotAvailable;
    // For "&Options ..." with no language text, the box says "Options: This command is not
    // available yet.".
    Prompts::current().MsgBox(commandName(caption) + QStringLiteral(": ") + message, Outside::vbInformation,
                              General::AppTitle());
}

void cApplication::ToolbarChangeStatus(bool Status)
{
    Com::trail(u" cApplication.ToolbarChangeStatus() ", [&] {
        ToolStates::setDocumentTools(toolbar(), Status);
        ChangeStatusConnectTool();
    });
}

void cApplication::ChangeStatusConnectTool()
{
    Com::trail(u" cApplication.ChangeStatusConnectTool() ", [&] {
        // Synchronize is offered only with a connection and at least one document in m_documents.
        ToolStates::setConnectTools(toolbar(), m_synchronize->IsConnected(), m_documents.Count() > 0);
    });
}

void cApplication::ChangeLanguageApplication()
{
    Com::trail(u" cApplication.ChangeLanguageApplication() ", [&] {
        const auto language = General::CurrentLanguage();
        // The call comes before the early return, so it also receives a null language when none is
        // set.
        Outside::followInterfaceLanguage(language.get());
        if (!language)
            return;
        const QString main = QStringLiteral("frmMain");
        if (const auto caption = language->FindText(main, u"Caption"); caption && m_frmMain)
            m_frmMain->setWindowTitle(*caption);
        for (const Toolbar::ToolPtr &tool : toolbar().Tools()) {
            // MakeMRU sets the recent-file captions from paths, and window-list tools are skipped
            // too, so neither takes a caption from the language file.
            if (tool->group() == MainToolbar::WindowListGroup || tool->id().startsWith(QLatin1String("ID_MRU")))
                continue;
            if (const auto caption = language->FindText(main, tool->id()))
                tool->setCaption(*caption);
        }
        const QString application = QStringLiteral("Application");
        // Each text is taken only when the language file has it; otherwise the field keeps its
        // earlier value.
        if (const auto text = language->FindText(application, u"Title"))
            m_varAppTitle = *text;
        if (const auto text = language->FindText(application, u"MsgAppClose"))
            m_varMsgAppClose = *text;
        if (const auto text = language->FindText(application, u"MsgAppDocOpen"))
            m_varMsgAppDocOpen = *text;
        if (const auto text = language->FindText(application, u"MsgNotAvailable"))
            m_varMsgNotAvailable = *text;
        if (const auto text = language->FindText(application, u"StatusOffline"))
            m_varStatusOffline = *text;
    });
}

void cApplication::ChangeLanguage()
{
    Com::trail(u" cApplication.ChangeLanguage() ", [&] {
        ChangeLanguageApplication();
        // Without a language file the start-up title stays.
        if (!m_varAppTitle.isEmpty())
            General::SetAppTitle(m_varAppTitle);
        m_frmMain->ChangeLanguage();
        // When connected, the status bar is left as it is; only the offline text is written here.
        if (!m_synchronize->IsConnected())
            m_frmMain->ChangeStatusBarConnectStatus(false, m_varStatusOffline);
        for (const auto &document : m_documents.All())
            document->ChangeLanguage();
    });
}

void cApplication::ChangeSettings()
{
    // Errors are reported through guard, and an exception from one document ends the loop for the
    // documents after it.
    General::guard(QStringLiteral(" cApplication.ChangeSettings() "), false)([&] {
        m_frmMain->ChangeSettings();
        for (const auto &document : m_documents.All())
            document->ChangeSettings();
    });
}

void cApplication::MakeMRU()
{
    General::guard(QStringLiteral(" cApplication.MakeMRU() "), false)([&] {
        // All four tools are hidden first, so a shorter list leaves no stale entries visible.
        DeleteMRUs();
        const QStringList &entries = m_recentFiles.Entries();
        for (qsizetype i = 0; i < entries.size(); ++i) {
            // Entry i goes to tool ID_MRU(i+1): the top entry gets caption "&1 " plus its
            // shortened path, with 1 as its accelerator.
            const Toolbar::ToolPtr tool = toolbar().Tools().Item(QStringLiteral("ID_MRU%1").arg(i + 1));
            tool->setCaption(QStringLiteral("&%1 %2").arg(i + 1).arg(General::ShortenPath(entries[i])));
            tool->setVisible(true);
            tool->setTag(entries[i]);
        }
    });
}

void cApplication::DeleteMRUs()
{
    Com::trail(u" cApplication.DeleteMRUs() ", [&] {
        // Hides ID_MRU1 to ID_MRU4 whatever the list length, so each of them must exist.
        for (int i = 1; i <= RecentFiles::MaxEntries; ++i)
            toolbar().Tools().Item(QStringLiteral("ID_MRU%1").arg(i))->setVisible(false);
    });
}

void cApplication::GetMRUFileList()
{
    General::guard(QStringLiteral(" cApplication.GetMRUFileList() "), false)([&] {
        const QStringList stored = Ilbrand::cSettings().GetRecentUsed();
        // The entries are added oldest first because AddMRUItem puts each on top: stored ["a","b"]
        // adds "b", then "a", and leaves ["a","b"]. Entries that differ only in letter case
        // collapse into one.
        for (qsizetype i = stored.size() - 1; i >= 0; --i)
            m_recentFiles.AddMRUItem(stored[i]);
    });
}

void cApplication::RebuildMRU()
{
    Com::trail(u" cApplication.RebuildMRU() ", [&] {
        // Rereads the list from the settings, dropping any entries added in memory since it was
        // last saved.
        DeleteMRUs();
        m_recentFiles.Clear();
        GetMRUFileList();
        MakeMRU();
    });
}

void cApplication::SaveMRUFileList()
{
    Com::trail(u" cApplication.SaveMRUFileList() ", [&] {
        // Written most recent first, the order that GetMRUFileList reads back from the end.
        Ilbrand::cSettings().SetRecentUsed(m_recentFiles.Entries());
    });
}

} // namespace Halvane
