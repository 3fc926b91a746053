// The application object's document commands and its window list.
#include "designer/shell/AppTitle.h"
#include "designer/shell/ErrorReport.h"
#include "designer/shell/ExistFile.h"
#include "designer/shell/Main.h"
#include "designer/shell/MainToolbar.h"
#include "designer/shell/PathHelpers.h"
#include "designer/shell/cApplication.h"
#include "designer/shell/cDocument.h"
#include "designer/shell/cObjectFactory.h"
#include "designer/shell/frmDocSelector.h"
#include "designer/shell/frmMain.h"
#include "model/cCatalogDisk.h"
#include "model/cJobDisk.h"
#include "platform/com/Convert.h"
#include "platform/com/RuntimeError.h"
#include "platform/com/Trail.h"
#include "platform/fs/FileSystem.h"
#include "platform/outside/Prompts.h"
#include "platform/toolbar/ToolBar.h"
#include "platform/widgets/ToolBarView.h"
#include "settings/cSettings.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <limits>

namespace Halvane {

using Outside::Prompts;

namespace {

// Labels and patterns alternate, split by '|': job files, catalog files, then both kinds together.
const QString OpenFilter = QStringLiteral("MORVEX Job Files (*.mjf)|*.mjf|MORVEX Catalog Files (*.mcf)|*.mcf|"
                                          "All MORVEX Files (*.mjf;*.mcf)|*.mjf;*.mcf");

void inform(const QString &text)
{
    Prompts::current().MsgBox(text, Outside::vbInformation, General::AppTitle());
}

// "Job" or "Catalog" by the last four characters of a path; "" for any other ending.
QString documentTypeOf(const QString &path)
{
    // Upper-casing lets ".Mcf" match too. For example "C:\work\a.mjf" gives ".MJF" and so "Job"; a
    // path of four characters or fewer gives its whole text, which names no type unless it is the
    // ending itself.
    const QString ending = path.right(4).toUpper();
    if (ending == QLatin1String(".MJF"))
        return QStringLiteral("Job");
    if (ending == QLatin1String(".MCF"))
        return QStringLiteral("Catalog");
    return {};
}

QString entryType(const DocumentEntry &entry)
{
    // An entry that holds no job is read as a catalog.
    if (const auto *job = std::get_if<std::shared_ptr<Castowe::cJobDisk>>(&entry))
        return (*job)->GetType();
    return std::get<std::shared_ptr<Castowe::cCatalogDisk>>(entry)->GetType();
}

QString entryInterfaceType(const DocumentEntry &entry)
{
    if (const auto *job = std::get_if<std::shared_ptr<Castowe::cJobDisk>>(&entry))
        return (*job)->GetInterfaceType();
    return std::get<std::shared_ptr<Castowe::cCatalogDisk>>(entry)->GetInterfaceType();
}

// The same text but for case and blanks, or the same file by another name (a link to its folder, a
// second hard link).
bool samePath(const QString &a, const QString &b)
{
    // The trimmed, upper-cased texts are compared first, and the file system is asked only when
    // they differ.
    return Com::vbTrim(a).toUpper() == Com::vbTrim(b).toUpper() || Fs::sameFile(a, b);
}

} // namespace

qint32 cApplication::GetNextDocId()
{
    return Com::trail(u" cApplication.GetNextDocId() ", [&] {
        // Ids rise by one on each call. At the qint32 maximum the call throws ErrOverflow before
        // the increment, so m_numberDoc stays unchanged and never wraps to a negative id.
        if (m_numberDoc == std::numeric_limits<qint32>::max())
            throw Com::runtimeError(Com::ErrOverflow, QStringLiteral("Halvane"));
        return ++m_numberDoc;
    });
}

bool cApplication::ExistFileInApp(const QString &pFileName) const
{
    return Com::trail(u" cApplication.ExistFileInApp() ", [&] {
        // Window-list tools are added with the document caption as their id (see AddToWindowList).
        // Unlike AppDocOpen, this scan does not filter by group, so every tool in the window menu
        // is compared with the path.
        for (const Toolbar::ToolPtr &tool : toolbar().Tools().Item(MainToolbar::WindowMenu)->Menu().Tools()) {
            if (samePath(tool->id(), pFileName))
                return true;
        }
        return false;
    });
}

void cApplication::AppDocNew()
{
    // Set only once the document is in m_documents, so that the catch below can undo exactly that
    // add.
    QString addedKey;
    try {
        Com::trail(u" cApplication.AppDocNew() ", [&] {
            QString type;
            DocumentEntry entry;
            {
                frmDocSelector selector(m_frmMain);
                selector.exec();
                // A cancelled selector, or a type that is neither Job nor Catalog, ends the
                // command quietly and takes no id.
                if (selector.Cancelado())
                    return;
                type = selector.TypeDocument();
                if (type == QLatin1String("Job"))
                    entry = selector.GetSelectedJob();
                else if (type == QLatin1String("Catalog"))
                    entry = selector.GetSelectedCatalog();
                else
                    return;
            }
            const std::shared_ptr<cDocument> doc = cObjectFactory::GetDocument(type);
            if (!doc)
                throw Com::runtimeError(Com::ErrObjectNotSet, QStringLiteral("Halvane"));
            // A document whose DocLoad fails still uses up this number.
            const qint32 number = GetNextDocId();
            const bool job = type == QLatin1String("Job");
            // A job document takes its key itself when it loads.
            if (!job)
                doc->setDocKey(General::MakeDocKey(number));
            doc->setCaptionType(entryType(entry));
            doc->setCaptionInterfaceType(entryInterfaceType(entry));
            doc->setOObject(entry);
            doc->setONotifier(oNotifier());
            if (!doc->DocLoad(number, QString()))
                return;
            // A job's DocKey is read only after DocLoad, which is where it sets its own key. The
            // two branches differ in whether ChangeLanguage runs before or after the document is
            // added and shown.
            if (job) {
                m_documents.Add(doc, doc->DocKey());
                addedKey = doc->DocKey();
                doc->DocShow();
                m_activeDocument = doc;
                doc->ChangeLanguage();
            } else {
                doc->ChangeLanguage();
                m_activeDocument = doc;
                m_documents.Add(doc, doc->DocKey());
                addedKey = doc->DocKey();
                doc->DocShow();
            }
            // Set before AddToWindowList, which then labels the tool with the full caption instead
            // of a shortened path.
            m_newDocument = true;
            AddToWindowList(doc->Caption());
            documentsAdded();
        });
    } catch (...) {
        // If anything throws after the add, the document is taken out of the collection again, and
        // cleared as active document if it was the active one, before the exception is rethrown. A
        // throw before the add leaves the collection untouched.
        if (!addedKey.isEmpty() && m_documents.Find(addedKey)) {
            if (m_activeDocument == m_documents.Find(addedKey))
                m_activeDocument.reset();
            m_documents.Remove(addedKey);
        }
        throw;
    }
}

void cApplication::AppDocOpen(const QString &pDocByMRU)
{
    QString path;
    const bool chosen = Com::trail(u" cApplication.AppDocOpen() ", [&] {
        const Ilbrand::cSettings settings;
        // A recent-file entry skips the dialog. If its file is gone, the user is told and the
        // command ends.
        if (!pDocByMRU.isEmpty()) {
            if (!Fs::FileExists(pDocByMRU)) {
                inform(QLatin1Char('\'') + pDocByMRU + QStringLiteral("' Not Exist!."));
                return false;
            }
            path = pDocByMRU;
            return true;
        }
        // The dialog starts in the last opened folder, or in the application folder when that
        // setting is blank.
        QString folder = settings.GetPathLastOpened();
        if (Com::vbTrim(folder).isEmpty())
            folder = settings.GetPathApplication();
        Outside::FileDialog dialog;
        dialog.title = General::AppTitle();
        dialog.filter = OpenFilter;
        dialog.fileName = folder;
        const QStringList files = Prompts::current().ShowOpen(dialog);
        if (files.isEmpty())
            return false;
        path = files.first();
        return true;
    });
    // A cancelled choice still calls documentsAdded, which acts only when exactly one document is
    // open.
    if (!chosen) {
        documentsAdded();
        return;
    }
    m_newDocument = false;
    // A file that cannot be opened is reported; the command itself goes on to its end.
    General::guard(QStringLiteral(" cApplication.AppDocOpen() "), true)([&] {
        for (const Toolbar::ToolPtr &tool : toolbar().Tools().Item(MainToolbar::WindowMenu)->Menu().Tools()) {
            // A file that is already open is not loaded a second time: its window is brought
            // forward and its recent-file entry is moved, if it has one.
            if (tool->group() != MainToolbar::WindowListGroup || !samePath(tool->id(), path))
                continue;
            focusWindow(tool->id());
            const qint32 index = m_recentFiles.GetIndexFormMRU(path);
            if (index >= 0) {
                m_recentFiles.MoveMRUEntry(path, index);
                MakeMRU();
                SaveMRUFileList();
            }
            return;
        }
        openDocument(path);
    });
    // Guarded on its own so that the toolbar check still runs after an open that failed and was
    // reported.
    General::guard(QStringLiteral(" cApplication.AppDocOpen() "), true)([&] { documentsAdded(); });
}

void cApplication::AppDocOpenByParameter(const QString &pDocPath)
{
    Com::trail(u" cApplication.AppDocOpenByParameter() ", [&] {
        // openDocument returns false only when the factory gives no document for the path's type,
        // which is reported as a file of the wrong kind.
        if (ExistFileInApp(pDocPath)) {
            inform(QLatin1Char('\'') + pDocPath + QStringLiteral("' already Open!"));
        } else if (Fs::FileExists(pDocPath)) {
            if (!openDocument(pDocPath))
                throw Com::ComError(Com::ErrObjectNotSet,
                                    QStringLiteral("The file %1 is neither a job (.mjf) nor a catalog (.mcf).")
                                        .arg(pDocPath),
                                    QStringLiteral("Halvane"));
        } else {
            inform(QLatin1Char('\'') + pDocPath + QStringLiteral("' not exist in disk!"));
        }
        documentsAdded();
    });
}

bool cApplication::openDocument(const QString &path)
{
    // The folder is stored before the type is checked, so a rejected file's folder is remembered
    // too.
    Ilbrand::cSettings().SetLastOpened(General::GetPathFolder(path));
    const std::shared_ptr<cDocument> doc = cObjectFactory::GetDocument(documentTypeOf(path));
    if (!doc)
        return false;
    const qint32 number = GetNextDocId();
    doc->setDocKey(General::MakeDocKey(number));
    doc->setONotifier(oNotifier());
    // A failed load still returns true: the type was known, so the caller reports no wrong kind,
    // and nothing is added.
    if (!doc->DocLoad(number, path))
        return true;
    m_activeDocument = doc;
    doc->ChangeLanguage();
    m_documents.Add(doc, doc->DocKey());
    doc->DocShow();
    m_newDocument = false;
    AddToWindowList(doc->Caption());
    m_recentFiles.AddMRUItem(doc->Caption());
    MakeMRU();
    SaveMRUFileList();
    return true;
}

void cApplication::documentsAdded()
{
    // Only the step from no documents to one enables the toolbar and refreshes the connect tool;
    // later opens leave both as they are.
    if (m_documents.Count() == 1) {
        ToolbarChangeStatus(true);
        ChangeStatusConnectTool();
    }
}

void cApplication::AppDocClose(bool pAll)
{
    Com::trail(u" cApplication.AppDocClose() ", [&] {
        // Held here: the document leaves the documents while it closes.
        if (const std::shared_ptr<cDocument> doc = m_activeDocument)
            doc->DocClose(pAll);
    });
}

void cApplication::AppDocCloseAll()
{
    Com::trail(u" cApplication.AppDocCloseAll() ", [&] { closeAllDocuments(); });
}

bool cApplication::closeAllDocuments()
{
    // Each round closes the first document in the collection. If it is still there afterwards, the
    // user kept it and the loop stops with false. For example, with three documents and a refusal
    // on the second, the first is closed and two remain.
    while (m_documents.Count() > 0) {
        const std::shared_ptr<cDocument> first = m_documents.Item(1);
        m_activeDocument = first;
        // In front while it is asked about, and after, should it stay.
        focusWindow(first->Caption());
        AppDocClose(true);
        if (m_documents.Find(first->DocKey()))
            return false;
    }
    return true;
}

void cApplication::AppDocSave()
{
    Com::trail(u" cApplication.AppDocSave() ", [&] {
        if (const std::shared_ptr<cDocument> doc = m_activeDocument)
            doc->DocSave(false);
    });
}

void cApplication::AppDocSaveAll()
{
    Com::trail(u" cApplication.AppDocSaveAll() ", [&] {
        for (const std::shared_ptr<cDocument> &doc : m_documents.All())
            doc->DocSave(false);
    });
}

void cApplication::AppDocSaveAs()
{
    Com::trail(u" cApplication.AppDocSaveAs() ", [&] {
        if (const std::shared_ptr<cDocument> doc = m_activeDocument)
            doc->DocSaveAs();
    });
}

void cApplication::AddToWindowList(const QString &caption)
{
    Com::trail(u" cApplication.AddToWindowList() ", [&] {
        Toolbar::ToolCollection &tools = toolbar().Tools();
        // Opened documents are labelled with a shortened path; new documents are labelled with the
        // caption as it stands.
        const Toolbar::ToolPtr tool = tools.Add(caption, Toolbar::ToolKind::StateButton,
                                                m_newDocument ? caption : General::ShortenPath(caption));
        tool->setGroup(MainToolbar::WindowListGroup);
        // Exactly one window-list tool stays checked: the one just added.
        for (const Toolbar::ToolPtr &other : tools) {
            if (other != tool && other->group() == MainToolbar::WindowListGroup)
                other->setChecked(false);
        }
        tool->setChecked(true);
        Toolbar::ToolList &menu = tools.Item(MainToolbar::WindowMenu)->Menu().Tools();
        menu.Add(tool);
        // When the first window arrives, it is the menu's fifth entry after the four tools already
        // there. It is taken out, and the separator and then the tool are appended. Later
        // additions give counts of seven and up, so this branch does not run again while the
        // windows stay.
        if (menu.Count() == 5) {
            // The separator goes between the arrangement tools and the window list, once.
            menu.Remove(caption);
            menu.Add(tools.Item(MainToolbar::SeparatorId));
            menu.Add(tool);
        }
        windowListChanged();
        m_frmMain->toolBarView()->setPicture(caption, frmMain::imgGraphicTool(QStringLiteral("CHECK")));
    });
}

void cApplication::windowListChanged()
{
    // Without a main form there is no toolbar view to rebuild.
    if (m_frmMain)
        m_frmMain->toolBarView()->rebuild();
}

void cApplication::focusWindow(const QString &caption)
{
    if (!m_frmMain)
        return;
    for (QMdiSubWindow *window : m_frmMain->mdiArea()->subWindowList()) {
        // Titles must match exactly, with no trimming or case folding as in samePath.
        if (window->windowTitle() == caption) {
            m_frmMain->mdiArea()->setActiveSubWindow(window);
            return;
        }
    }
}

std::shared_ptr<cDocument> cApplication::documentOfActiveWindow() const
{
    // Gives null when there is no main form or no active window. Otherwise it returns the first
    // document whose caption equals the window title.
    const QMdiSubWindow *window = m_frmMain ? m_frmMain->mdiArea()->currentSubWindow() : nullptr;
    if (!window)
        return nullptr;
    for (const std::shared_ptr<cDocument> &doc : m_documents.All()) {
        if (doc->Caption() == window->windowTitle())
            return doc;
    }
    return nullptr;
}

} // namespace Halvane

namespace Halvane::General {

bool ExistFile(const QString &path)
{
    // Answers from the running application's window menu, so only files open in this instance
    // count.
    return Com::trail(u" General.ExistFile() ", [&] { return App()->ExistFileInApp(path); });
}

} // namespace Halvane::General
