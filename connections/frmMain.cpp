/*
 * Runs the main window of a connections-list editor. Toolbar actions are bound to named commands
 * in a CommandTable, which is given the window's error guard and, for most commands, a predicate
 * deciding when the command is available. The Doc methods create, open, save and close one
 * cConnections list held in m_connections. m_fileName and m_modified record where the list is
 * saved and whether askToSave has to ask. The tree mirrors the list, keeping each enciphered
 * connection string in its item data, and edits go through frmEditCnn and storeConnection, which
 * enciphers the plain string before storing it.
 */
#include "connections/frmMain.h"

#include "connections/cConnections.h"
#include "connections/frmEditCnn.h"
#include "platform/com/Registry.h"
#include "platform/com/Trail.h"
#include "platform/commands/CommandTable.h"
#include "platform/outside/Encode.h"
#include "platform/outside/ErrorLogEntry.h"
#include "platform/outside/ErrorReports.h"
#include "platform/outside/Prompts.h"
#include "platform/widgets/Placement.h"
#include "platform/xml/VerifiedSave.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QTreeWidget>

#include <tuple>

namespace Fenmirk {

using namespace Outside;

namespace {

const QString ProgramSource = QStringLiteral("Fenmirk");
const QString XmlFilter = QStringLiteral("*.xml|*.xml");
constexpr int TagRole = Qt::UserRole;

// The platform's keys for a standard command, or `fallback` where it has none (Save As on a
// desktop without a theme).
QList<QKeySequence> keysFor(QKeySequence::StandardKey command, const QKeySequence &fallback)
{
    const QList<QKeySequence> keys = QKeySequence::keyBindings(command);
    return keys.isEmpty() ? QList<QKeySequence>{fallback} : keys;
}

// A new encoder is made from the registry on each call; it enciphers before storing and deciphers
// before editing.
std::shared_ptr<MORVEXDataEncode::Encode> cipher()
{
    return Com::Registry::create<MORVEXDataEncode::Encode>(QStringLiteral("MORVEXDataEncode.Encode"));
}

} // namespace

frmMain::frmMain(const QString &programFolder, QWidget *parent)
    : QMainWindow(parent)
    , m_programFolder(programFolder)
    , m_guard(QStringLiteral("  frmMain.ToolbarMainCtl_ToolClick() "), reportInBoxAndLog(caption(), errorLogPath()))
    , m_commands(new Commands::CommandTable(m_guard, this))
    , ToolbarMainCtl(new QToolBar(QStringLiteral("ToolBar")))
    , lstvConnections(new QTreeWidget)
    , m_panelTitle(new QLabel(QStringLiteral("Morvex Jobs - Connections Manager")))
    , m_panelFile(new QLabel)
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(caption());
    addCommands();

    ToolbarMainCtl->setObjectName(QStringLiteral("ToolbarMainCtl"));
    ToolbarMainCtl->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    ToolbarMainCtl->setMovable(false);
    // Every tool has a key; Enter or a double-click on a connection edits it.
    addTool(QStringLiteral("ID_New"), QStringLiteral("New"), QStyle::SP_FileIcon,
            keysFor(QKeySequence::New, Qt::CTRL | Qt::Key_N));
    addTool(QStringLiteral("ID_Open"), QStringLiteral("Open"), QStyle::SP_DialogOpenButton,
            keysFor(QKeySequence::Open, Qt::CTRL | Qt::Key_O));
    addTool(QStringLiteral("ID_Close"), QStringLiteral("Close"), QStyle::SP_DialogCloseButton,
            keysFor(QKeySequence::Close, Qt::CTRL | Qt::Key_W));
    addTool(QStringLiteral("ID_Save"), QStringLiteral("Save"), QStyle::SP_DialogSaveButton,
            keysFor(QKeySequence::Save, Qt::CTRL | Qt::Key_S));
    addTool(QStringLiteral("ID_SaveAs"), QStringLiteral("Save As"), QStyle::SP_DriveFDIcon,
            keysFor(QKeySequence::SaveAs, Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    ToolbarMainCtl->addSeparator();
    addTool(QStringLiteral("ID_NewConnection"), QStringLiteral("New Connection"), QStyle::SP_FileDialogNewFolder,
            {QKeySequence(Qt::Key_Insert)});
    addTool(QStringLiteral("ID_EditConnection"), QStringLiteral("Edit Connection"), QStyle::SP_FileDialogDetailedView,
            {QKeySequence(Qt::Key_F2)});
    addTool(QStringLiteral("ID_DeleteConnection"), QStringLiteral("Delete Connection"), QStyle::SP_TrashIcon,
            keysFor(QKeySequence::Delete, Qt::Key_Delete));
    ToolbarMainCtl->addSeparator();
    addTool(QStringLiteral("ID_Exit"), QStringLiteral("Exit"), QStyle::SP_DialogCancelButton,
            keysFor(QKeySequence::Quit, Qt::CTRL | Qt::Key_Q));
    addToolBar(ToolbarMainCtl);

    lstvConnections->setObjectName(QStringLiteral("lstvConnections"));
    lstvConnections->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Description")});
    lstvConnections->setRootIsDecorated(false);
    lstvConnections->setSelectionMode(QAbstractItemView::SingleSelection);
    lstvConnections->header()->resizeSection(0, 200);
    // Selection changes re-evaluate Edit and Delete, whose predicate needs a selected item.
    connect(lstvConnections, &QTreeWidget::itemSelectionChanged, m_commands, &Commands::CommandTable::refresh);
    // Activation goes through the command table like the tool does, instead of calling EditItem
    // directly.
    connect(lstvConnections, &QTreeWidget::itemActivated, this,
            [this] { ToolbarMainCtl_ToolClick(QStringLiteral("ID_EditConnection")); });
    auto *splitter = new QSplitter;
    splitter->addWidget(lstvConnections);
    setCentralWidget(splitter);
    // The list is hidden until one is created or opened.
    showList(false);

    auto *status = statusBar();
    status->setObjectName(QStringLiteral("StatusBarCtl"));
    m_panelTitle->setObjectName(QStringLiteral("pnlTitle"));
    m_panelFile->setObjectName(QStringLiteral("pnlFile"));
    status->addWidget(m_panelTitle);
    status->addWidget(m_panelFile, 1);
    // Wide enough for every tool: none hides behind the tool bar's overflow; within the screen's
    // free area, and centred there when it opens: the window system's own choice may leave it
    // partly below the screen.
    QSize wanted = sizeHint().expandedTo(QSize(640, 420));
    // Example: a hint of 900x300 becomes 900x420 after expandedTo, then 800x420 on a screen whose
    // free area is 800 wide.
    if (const QScreen *shownOn = screen())
        wanted = wanted.boundedTo(shownOn->availableGeometry().size());
    resize(wanted);
    Widgets::CentreWhenShown(this);
}

frmMain::~frmMain() = default;

void frmMain::addCommands()
{
    // open means a list is loaded, and selected means a tree item is selected as well; New, Open
    // and Exit get no predicate.
    const auto open = [this] { return m_connections != nullptr; };
    const auto selected = [this] { return m_connections && selectedItem(); };
    m_commands->add(QStringLiteral("ID_New"), [this] { DocNew(); });
    m_commands->add(QStringLiteral("ID_Open"), [this] { DocOpen(); });
    m_commands->add(QStringLiteral("ID_Save"), [this] { DocSave(); }, open);
    m_commands->add(QStringLiteral("ID_SaveAs"), [this] { DocSaveAs(); }, open);
    m_commands->add(QStringLiteral("ID_Close"), [this] { DocClose(); }, open);
    m_commands->add(QStringLiteral("ID_Exit"), [this] { DocExit(); });
    m_commands->add(QStringLiteral("ID_NewConnection"), [this] { NewItem(); }, open);
    m_commands->add(QStringLiteral("ID_EditConnection"), [this] { EditItem(); }, selected);
    m_commands->add(QStringLiteral("ID_DeleteConnection"), [this] { DeleteItem(); }, selected);
}

void frmMain::addTool(const QString &id, const QString &text, int icon, const QList<QKeySequence> &keys)
{
    QAction *action = ToolbarMainCtl->addAction(style()->standardIcon(static_cast<QStyle::StandardPixmap>(icon)), text);
    action->setObjectName(id);
    action->setShortcuts(keys);
    // keys.first() needs at least one key: keysFor falls back to a single key, and each explicit
    // list holds one.
    action->setToolTip(QStringLiteral("%1 (%2)").arg(text, keys.first().toString(QKeySequence::NativeText)));
    m_commands->bind(action);
}

QString frmMain::errorLogPath() const
{
    // Only the file name of the program's log is used; the file sits in the program folder given
    // to the constructor.
    return QDir(m_programFolder).filePath(QFileInfo(programLogPath()).fileName());
}

void frmMain::ToolbarMainCtl_ToolClick(const QString &toolId)
{
    m_commands->run(toolId);
}

QTreeWidgetItem *frmMain::selectedItem() const
{
    const QList<QTreeWidgetItem *> selected = lstvConnections->selectedItems();
    // SingleSelection mode allows at most one selected item.
    return selected.isEmpty() ? nullptr : selected.first();
}

void frmMain::showList(bool shown)
{
    lstvConnections->setVisible(shown);
}

void frmMain::dropList()
{
    // Drops the list without asking; callers run askToSave first.
    m_connections.reset();
    lstvConnections->clear();
    showList(false);
}

bool frmMain::askToSave()
{
    // Nothing can be lost when no list is open or it is unchanged.
    if (!m_connections || !m_modified)
        return true;
    switch (Prompts::current().MsgBox(QStringLiteral("Save Changes?"), vbYesNoCancel + vbQuestion, caption())) {
    case vbYes:
        // Yes returns DocSave's result, so cancelling its file dialog also cancels the caller;
        // DocClose, for example, then keeps the list open.
        return DocSave();
    case vbNo:
        return true;
    // Cancel, or any other answer, stops the caller.
    default:
        return false;
    }
}

QString frmMain::askFileName()
{
    FileDialog dialog;
    dialog.filter = XmlFilter;
    dialog.confirmOverwrite = true;
    // The Open dialog lists "*.xml" only: a list saved without the extension would not show.
    dialog.defaultSuffix = QStringLiteral("xml");
    // Callers treat an empty result as a cancelled dialog.
    return Prompts::current().ShowSave(dialog);
}

void frmMain::DocNew()
{
    Com::trail(u" frmMain.DocNew() ", [&] {
        if (!askToSave())
            return;
        // An empty file name makes the first save ask where to write.
        m_fileName.clear();
        auto connections = std::make_shared<cConnections>();
        connections->Create();
        m_connections = connections;
        m_panelFile->setText(QStringLiteral("New File (Unsaved)"));
        LoadDocument();
        showList(true);
        // A new list counts as modified, so closing it unsaved asks first.
        m_modified = true;
    });
}

void frmMain::DocOpen()
{
    Com::trail(u" frmMain.DocOpen() ", [&] {
        if (!askToSave())
            return;
        // The current list is dropped before the file dialog, so after a cancelled dialog or a
        // refused file no list stays open.
        dropList();
        FileDialog dialog;
        dialog.filter = XmlFilter;
        const QStringList chosen = Prompts::current().ShowOpen(dialog);
        if (chosen.isEmpty())
            return;
        m_fileName = chosen.first();
        Xml::Document document;
        if (!document.load(m_fileName)) {
            const Xml::ParseError &error = document.parseError();
            throw Com::ComError(error.errorCode,
                                QStringLiteral("The file \"%1\" cannot be read as XML: %2 (line %3, position %4)")
                                    .arg(m_fileName, error.reason.trimmed())
                                    .arg(error.line)
                                    .arg(error.linepos),
                                ProgramSource);
        }
        // Load reports no errors of its own, so parse errors and a wrong root are caught from this
        // first read of the file.
        if (document.documentElement().nodeName() != QLatin1String("Connections")) {
            Prompts::current().MsgBox(QStringLiteral("Selected file is not a valid Connections List xml file."),
                                      vbInformation, caption());
            return;
        }
        auto connections = std::make_shared<cConnections>();
        connections->Load(m_fileName);
        m_connections = connections;
        m_modified = false;
        LoadDocument();
        m_panelFile->setText(QStringLiteral("File:") + m_fileName);
        showList(true);
        // Only the root's own Connection children are compared, and the notice does not stop the
        // open.
        const QStringList duplicates = connections->DuplicateNames();
        if (!duplicates.isEmpty())
            Prompts::current().MsgBox(
                QStringLiteral("The connections list \"%1\" holds more than one connection named %2.\r\n"
                               "Edit and Delete change the first of them; saving keeps them all.")
                    .arg(m_fileName, QLatin1Char('"') + duplicates.join(QStringLiteral("\", \"")) + QLatin1Char('"')),
                vbInformation, caption());
    });
}

bool frmMain::DocSave()
{
    return Com::trail(u" frmMain.DocSave() ", [&] {
        // On the first save of a new list the path is asked for; cancelling returns false, so
        // askToSave passes the cancel on.
        if (m_fileName.isEmpty()) {
            const QString path = askFileName();
            if (path.isEmpty())
                return false;
            m_fileName = path;
        }
        // The connections file's last writer wins: a failure is raised.
        std::ignore = Xml::saveVerified(m_connections->GetConnectionsXML(), m_fileName, ProgramSource,
                                        Fs::Expected::lastWriterWins());
        m_panelFile->setText(QStringLiteral("File:") + m_fileName);
        m_modified = false;
        return true;
    });
}

void frmMain::DocSaveAs()
{
    Com::trail(u" frmMain.DocSaveAs() ", [&] {
        // With a file name the path is asked for here, and without one DocSave asks, so the user
        // sees exactly one dialog either way.
        if (!m_fileName.isEmpty()) {
            const QString path = askFileName();
            if (path.isEmpty())
                return;
            m_fileName = path;
        }
        DocSave();
    });
}

void frmMain::DocClose()
{
    if (!askToSave())
        return;
    m_panelFile->clear();
    dropList();
}

bool frmMain::DocExit()
{
    // Returns true when the user cancels the exit, and false when the window goes on to close.
    if (!askToSave())
        return true;
    // Set before close(), so closeEvent accepts without asking a second time.
    m_unloading = true;
    close();
    return false;
}

void frmMain::closeEvent(QCloseEvent *event)
{
    if (m_unloading) {
        event->accept();
        return;
    }
    bool cancelled = true;
    // Under the guard, an error while saving is reported and leaves cancelled true, so the window
    // stays open.
    m_guard([&] { cancelled = !askToSave(); });
    if (cancelled) {
        event->ignore();
        return;
    }
    m_unloading = true;
    event->accept();
}

void frmMain::LoadDocument()
{
    Com::trail(u" frmMain.LoadDocument() ", [&] {
        lstvConnections->clear();
        const QIcon icon = style()->standardIcon(QStyle::SP_DriveNetIcon);
        for (const auto &connection : m_connections->GetConnections()) {
            auto *item = new QTreeWidgetItem({connection->GetName(), connection->GetDescription()});
            // The string is stored in its enciphered form, so the tree never holds the plain text.
            item->setData(0, TagRole, connection->GetCnnString());
            item->setIcon(0, icon);
            lstvConnections->addTopLevelItem(item);
        }
    });
}

void frmMain::storeConnection(QTreeWidgetItem *item, const QString &name, const QString &description,
                              const QString &cnnString)
{
    // The plain string is enciphered first; the list and the tree item both receive the enciphered
    // form.
    const QString tag = cipher()->Encrypt(cnnString);
    auto connection = std::make_shared<cConnection>();
    // The element starts from the template in the program folder and then takes the values;
    // ReplaceConnection stores a copy in place of the first connection of that name, or appends
    // it.
    connection->Create(m_programFolder);
    connection->SetCnnString(tag);
    connection->SetName(name);
    connection->SetDescription(description);
    m_connections->ReplaceConnection(connection);

    // Only a new item gets its name set; an existing item keeps its name, which edit mode locks.
    if (!item) {
        item = new QTreeWidgetItem({name});
        item->setIcon(0, style()->standardIcon(QStyle::SP_DriveNetIcon));
        lstvConnections->addTopLevelItem(item);
    }
    item->setText(1, description);
    item->setData(0, TagRole, tag);
    m_modified = true;
}

void frmMain::NewItem()
{
    Com::trail(u" frmMain.NewItem() ", [&] {
        frmEditCnn dialog(this);
        // Mode 0 turns on the duplicate-name check against the open list; the name comes back
        // trimmed and upper-cased.
        dialog.Mode = 0;
        dialog.setConnections(m_connections);
        dialog.exec();
        if (!dialog.Cancelled)
            storeConnection(nullptr, dialog.DatoName, dialog.DatoDescription, dialog.DatoCnnString);
    });
}

void frmMain::EditItem()
{
    Com::trail(u" frmMain.EditItem() ", [&] {
        // With a name listed twice, the list changes its first connection of that name.
        QTreeWidgetItem *item = lstvConnections->findItems(selectedItem()->text(0), Qt::MatchExactly | Qt::MatchCaseSensitive).value(0);
        frmEditCnn dialog(this);
        dialog.Mode = 1;
        dialog.DatoName = item->text(0);
        dialog.DatoDescription = item->text(1);
        // A string that cannot be deciphered stops the edit; the error gets the connection's name
        // added and is raised again.
        try {
            dialog.DatoCnnString = cipher()->Decrypt(item->data(0, TagRole).toString());
        } catch (Com::ComError &error) {
            error.setDescription(QStringLiteral("The connection string of \"%1\" cannot be deciphered: %2")
                                     .arg(item->text(0), error.description()));
            throw;
        }
        dialog.setConnections(m_connections);
        dialog.exec();
        // The item's own name is passed on, since the dialog locks the name in edit mode.
        if (!dialog.Cancelled)
            storeConnection(item, item->text(0), dialog.DatoDescription, dialog.DatoCnnString);
    });
}

void frmMain::DeleteItem()
{
    Com::trail(u" frmMain.DeleteItem() ", [&] {
        const QString name = selectedItem()->text(0);
        // vbDefaultButton2 makes No the default answer.
        if (Prompts::current().MsgBox(QStringLiteral("Confirm delete selected item?"),
                                      vbYesNo + vbQuestion + vbDefaultButton2, caption())
            != vbYes)
            return;
        // The list removes its first connection of that name and the tree its first item of that
        // name, so both drop the same one when names repeat.
        m_connections->DeleteItem(name);
        // Deleting the item also takes it out of the tree; findItems gives null when nothing
        // matches.
        delete lstvConnections->findItems(name, Qt::MatchExactly | Qt::MatchCaseSensitive).value(0);
        m_modified = true;
    });
}

} // namespace Fenmirk
