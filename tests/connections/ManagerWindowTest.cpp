/*
 * Drives the connections manager window end to end as a Qt Test suite. Before each test a fresh
 * answering prompt object is installed, a temporary folder receives a copy of the connection
 * template, and a new window is shown over that folder. Tests queue file-dialog and message-box
 * answers, register the editor's actions with whenModal, and only then press toolbar actions by
 * object name. They then check the list view, the status label, the XML written to disk and the
 * questions the prompt object recorded. Each step depends on the answers already being queued when
 * the click raises its question.
 */
#include "connections/cConnections.h"
#include "connections/frmEditCnn.h"
#include "connections/frmMain.h"
#include "platform/ado/dialog/DataLinkDialog.h"
#include "platform/com/Registry.h"
#include "platform/outside/AnsweringPrompts.h"
#include "platform/outside/Encode.h"
#include "platform/outside/Registration.h"
#include "tests/support/KeyboardReach.h"
#include "tests/support/Screenshot.h"
#include "tests/support/WhenModal.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QTreeWidget>

using Fenmirk::frmEditCnn;
using Fenmirk::frmMain;
using Outside::AnsweringPrompts;
using namespace Outside;

namespace {

// Finds a descendant by object name at any depth. A missing one stops the whole run through
// qFatal, so a renamed widget fails loudly instead of handing a null pointer to the test.
template <class T>
T *child(QObject *parent, const char *name)
{
    T *found = parent->findChild<T *>(QLatin1String(name));
    if (!found)
        qFatal("no child %s", name);
    return found;
}

// Fills the connection editor and presses OK.
void fillEditor(QObject *context, const QString &name, const QString &description, const QString &cnn)
{
    // whenModal only registers the callback. The caller must trigger the action that opens
    // frmEditCnn afterwards, or the filling never runs.
    whenModal<frmEditCnn>(context, [=](frmEditCnn *dialog) {
        // A null name leaves txtName alone. Edit mode needs this because the name box is disabled
        // there.
        if (!name.isNull())
            child<QLineEdit>(dialog, "txtName")->setText(name);
        child<QLineEdit>(dialog, "txtDescription")->setText(description);
        child<QPlainTextEdit>(dialog, "txtCnnString")->setPlainText(cnn);
        QTest::mouseClick(child<QPushButton>(dialog, "btnOk"), Qt::LeftButton);
        // A refused entry leaves the editor open. Rejecting it ends the modal loop so the test is
        // not blocked waiting on it.
        if (dialog->isVisible())
            dialog->reject();
    });
}

// A file that cannot be opened reads as an empty array, so a missing file compares as empty
// instead of failing here.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A short write counts as a failure too, and either failure aborts the run.
void writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        qFatal("cannot write %s", qPrintable(path));
}

// Creates the encoder by name through Com::Registry for each call. Tests use it to compare an
// enciphered saved string with the text that was typed.
QString decrypt(const QString &text)
{
    return Com::Registry::create<MORVEXDataEncode::Encode>(QStringLiteral("MORVEXDataEncode.Encode"))->Decrypt(text);
}

} // namespace

// Qt calls init before and cleanup after every private slot, so each test gets its own prompts,
// folder and window.
class ManagerWindowTest : public QObject {
    Q_OBJECT

private:
    // Installed through Prompts::install, so every question the window raises lands here and is
    // answered from the queued replies.
    std::shared_ptr<AnsweringPrompts> m_prompts;
    // The window's working folder. It holds the template copy and every list a test saves.
    std::unique_ptr<QTemporaryDir> m_folder;
    // Built over the temporary folder and destroyed before it in cleanup, so the window never
    // outlives the folder it works in.
    std::unique_ptr<frmMain> m_window;

    // Fires the action itself, not its toolbar button, so tests can trigger actions whether or not
    // their button is visible.
    void click(const char *toolId) { child<QAction>(m_window.get(), toolId)->trigger(); }
    QTreeWidget *list() { return child<QTreeWidget>(m_window.get(), "lstvConnections"); }
    // The file panel reads "New File (Unsaved)" after New, "File:" followed by the path once saved
    // or opened, and empty after Close.
    QString status() { return child<QLabel>(m_window.get(), "pnlFile")->text(); }
    QString path(const char *name) { return m_folder->filePath(QLatin1String(name)); }

    // Joins the first two columns of each top-level row, so a row named HR with no description
    // gives "HR/".
    QStringList listed()
    {
        QStringList names;
        for (int i = 0; i < list()->topLevelItemCount(); ++i)
            names.append(list()->topLevelItem(i)->text(0) + QLatin1Char('/') + list()->topLevelItem(i)->text(1));
        return names;
    }

    // Opens a list file through the Open tool.
    void open(const QString &file)
    {
        // The answer must be queued first because the open dialog is asked during the click.
        m_prompts->answerOpen({file});
        click("ID_Open");
    }

    // A saved list with SALES, HR and STOCK.
    QString threeConnections()
    {
        // Each fillEditor call comes before the ID_NewConnection click whose editor it fills. The
        // lower-case names are stored upper-cased.
        click("ID_New");
        fillEditor(this, QStringLiteral("sales"), QStringLiteral("Sales"), QStringLiteral("Provider=SQLite;Data Source=s.db;"));
        click("ID_NewConnection");
        fillEditor(this, QStringLiteral("hr"), QStringLiteral("People"), QStringLiteral("Provider=SQLite;Data Source=h.db;"));
        click("ID_NewConnection");
        fillEditor(this, QStringLiteral("stock"), QStringLiteral("Goods"), QStringLiteral("Provider=SQLite;Data Source=g.db;"));
        click("ID_NewConnection");
        // Saving to a file in the temporary folder leaves the list unmodified, which later tests
        // rely on as their starting state.
        const QString file = path("three.xml");
        m_prompts->answerSave(file);
        click("ID_Save");
        return file;
    }

private slots:
    void init()
    {
        // A new prompt object per test, so queued answers and recorded questions never carry over
        // between tests.
        m_prompts = std::make_shared<AnsweringPrompts>();
        Prompts::install(m_prompts);
        m_folder = std::make_unique<QTemporaryDir>();
        // The window builds new connections from Connection.xml in its folder.
        // missingTemplateChangesNothing deletes this copy to exercise that failure.
        QVERIFY(QFile::copy(QStringLiteral(CONNECTION_TEMPLATE_DIR "/Connection.xml"), path("Connection.xml")));
        m_window = std::make_unique<frmMain>(m_folder->path());
        m_window->show();
    }

    void cleanup()
    {
        // Teardown runs in reverse of init: the window goes first, then its folder, and the global
        // prompts are uninstalled last.
        m_window.reset();
        m_folder.reset();
        Prompts::install(nullptr);
    }

    // The window first opens inside its screen's free area, placed there by the program: the
    // window system's own choice may leave it partly below the screen.
    void opensCentredInsideTheScreen()
    {
        // Frame geometry is only meaningful once the window system has exposed the window.
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        const QRect room = m_window->screen()->availableGeometry();
        const QRect placed = m_window->frameGeometry();
        QVERIFY2(room.contains(placed), qPrintable(QStringLiteral("%1,%2 %3x%4").arg(placed.x()).arg(placed.y())
                                                       .arg(placed.width()).arg(placed.height())));
        // Allows up to 2 pixels of Manhattan distance between the two centres, which covers
        // rounding when odd sizes are halved.
        QVERIFY((placed.center() - room.center()).manhattanLength() <= 2);
    }

    void startsWithoutList()
    {
        // The window title and the title panel carry different texts, and each is checked
        // literally.
        QCOMPARE(m_window->windowTitle(), QStringLiteral("Halvane - Connections Manager"));
        QCOMPARE(child<QLabel>(m_window.get(), "pnlTitle")->text(), QStringLiteral("Morvex Jobs - Connections Manager"));
        QVERIFY(list()->isHidden());
        QStringList tools;
        // Separators are recorded as "|", so the comparison fixes both the order of the tools and
        // where the groups break.
        for (QAction *action : child<QToolBar>(m_window.get(), "ToolbarMainCtl")->actions())
            tools.append(action->isSeparator() ? QStringLiteral("|") : action->objectName() + QLatin1Char('=') + action->text());
        QCOMPARE(tools, (QStringList{QStringLiteral("ID_New=New"), QStringLiteral("ID_Open=Open"), QStringLiteral("ID_Close=Close"), QStringLiteral("ID_Save=Save"), QStringLiteral("ID_SaveAs=Save As"),
                                     QStringLiteral("|"), QStringLiteral("ID_NewConnection=New Connection"), QStringLiteral("ID_EditConnection=Edit Connection"),
                                     QStringLiteral("ID_DeleteConnection=Delete Connection"), QStringLiteral("|"), QStringLiteral("ID_Exit=Exit")}));
        // List commands without a list do nothing and say nothing; their tools are off.
        for (const char *id : {"ID_Save", "ID_SaveAs", "ID_Close", "ID_NewConnection", "ID_EditConnection",
                               "ID_DeleteConnection"}) {
            // Each list command must be disabled. Triggered anyway, it must raise no question,
            // which the check after the loop proves.
            QVERIFY2(!child<QAction>(m_window.get(), id)->isEnabled(), id);
            click(id);
        }
        QVERIFY(m_prompts->questions().isEmpty());
        click("ID_New");
        // Once a list exists Save turns on, but editing stays off until a row is selected.
        QVERIFY(child<QAction>(m_window.get(), "ID_Save")->isEnabled());
        QVERIFY(!child<QAction>(m_window.get(), "ID_EditConnection")->isEnabled());
    }

    void newAddSaveAndReopen()
    {
        click("ID_New");
        QCOMPARE(status(), QStringLiteral("New File (Unsaved)"));
        QVERIFY(list()->isVisible());
        // The padding and lower case are deliberate. The name comes back trimmed and upper-cased
        // as "SALES DB", while the description keeps its spaces.
        fillEditor(this, QStringLiteral("  sales db "), QStringLiteral(" Sales "), QStringLiteral(" Provider=SQLite;Data Source=a.db; "));
        click("ID_NewConnection");
        // A null description shows as an empty second column, giving "HR/".
        fillEditor(this, QStringLiteral("hr"), QString(), QStringLiteral("Provider=SQLite;Data Source=h.db;"));
        click("ID_NewConnection");
        QCOMPARE(listed(), (QStringList{QStringLiteral("SALES DB/ Sales "), QStringLiteral("HR/")}));

        const QString file = path("list.xml");
        m_prompts->answerSave(file);
        click("ID_Save");
        // The save dialog is the only question a first save raises.
        QCOMPARE(m_prompts->questions().size(), 1);
        QCOMPARE(m_prompts->questions().at(0).dialog.filter, QStringLiteral("*.xml|*.xml"));
        QCOMPARE(status(), QStringLiteral("File:") + file);
        QVERIFY(!m_window->isModified());

        const QByteArray saved = readFile(file);
        QVERIFY2(saved.startsWith("<Connections><Connection>"), saved.constData());
        // The connection string is stored enciphered, so the plain data source name must not
        // appear in the file. Decrypting the reread value gives back the typed text, outer spaces
        // included.
        QVERIFY(!saved.contains("a.db"));
        Fenmirk::cConnections reread;
        reread.Load(file);
        QCOMPARE(decrypt(reread.GetConnections().at(0)->GetCnnString()), QStringLiteral(" Provider=SQLite;Data Source=a.db; "));

        click("ID_Close");
        QVERIFY(list()->isHidden());
        // Close hides the list and clears the file panel.
        QCOMPARE(status(), QString());
        open(file);
        QCOMPARE(listed(), (QStringList{QStringLiteral("SALES DB/ Sales "), QStringLiteral("HR/")}));
        QCOMPARE(status(), QStringLiteral("File:") + file);
        QVERIFY(!m_window->isModified());

        // Save writes an opened list to its own file without asking; Save As always asks.
        m_prompts->clear();
        click("ID_Save");
        QVERIFY(m_prompts->questions().isEmpty());
        const QString copy = path("copy.xml");
        m_prompts->answerSave(copy);
        click("ID_SaveAs");
        QCOMPARE(m_prompts->questions().size(), 1);
        // Save As moves the window onto the new file and writes the same bytes as the original.
        QCOMPARE(m_window->fileName(), copy);
        QCOMPARE(readFile(copy), readFile(file));
    }

    // "readable" marks content that parses as XML. A wrong root then gives an information box,
    // while unparseable text gives a critical error that is also logged.
    void openRefusesWhatIsNoList_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("readable");
        QTest::newRow("lower-case root") << QByteArray("<connections/>") << true;
        QTest::newRow("other root") << QByteArray("<Connection><Name>A</Name></Connection>") << true;
        QTest::newRow("broken") << QByteArray("<Connections><Connection>") << false;
        QTest::newRow("not xml") << QByteArray("Provider=SQLite;") << false;
    }

    void openRefusesWhatIsNoList()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, readable);
        const QString file = path("bad.xml");
        writeFile(file, content);
        open(file);
        // A refused file leaves no list loaded, and the file on disk is left as it was.
        QVERIFY(!m_window->oConnections());
        QVERIFY(list()->isHidden());
        QCOMPARE(readFile(file), content);
        const AnsweringPrompts::Question &shown = m_prompts->questions().last();
        QCOMPARE(shown.title, frmMain::caption());
        if (readable) {
            QCOMPARE(shown.prompt, QStringLiteral("Selected file is not a valid Connections List xml file."));
            QCOMPARE(shown.buttons, qint32(vbInformation));
            return;
        }
        QCOMPARE(shown.buttons, qint32(vbCritical));
        // The critical message starts with the error header, names the file, and puts description
        // and source on CRLF-separated lines.
        QVERIFY2(shown.prompt.startsWith(QStringLiteral("Error.\r\nDesc: ")), qPrintable(shown.prompt));
        QVERIFY2(shown.prompt.contains(file), qPrintable(shown.prompt));
        QVERIFY(shown.prompt.contains(QStringLiteral("\r\nSource: ")));
        // The same failure is written to the window's error log as a framed entry. It opens with
        // the ERROR header, names the call chain, and closes with 60 dashes and CRLF.
        const QString log = QString::fromUtf8(readFile(m_window->errorLogPath()));
        QVERIFY2(log.startsWith(QStringLiteral(" -- ERROR --\r\n\tDATE   : ")), qPrintable(log));
        QVERIFY(log.contains(QStringLiteral(" frmMain.DocOpen()   frmMain.ToolbarMainCtl_ToolClick() \r\n\tDESCRIPTION: ")));
        QVERIFY(log.endsWith(QString(60, QLatin1Char('-')) + QStringLiteral("\r\n")));
    }

    void openCancelledLeavesNoListAndTheStatus()
    {
        const QString file = threeConnections();
        m_prompts->clear();
        // No answer is queued, so the open dialog is cancelled. No list remains, yet the file
        // panel still shows the last saved file.
        click("ID_Open");
        QVERIFY(!m_window->oConnections());
        QVERIFY(list()->isHidden());
        QCOMPARE(status(), QStringLiteral("File:") + file);
    }

    void saveQuestionOnClose()
    {
        click("ID_New");
        // Cancel on "Save Changes?" keeps the unsaved list open.
        m_prompts->answerMsgBox(vbCancel);
        click("ID_Close");
        QVERIFY(m_window->oConnections());
        QCOMPARE(m_prompts->questions().at(0).prompt, QStringLiteral("Save Changes?"));
        QCOMPARE(m_prompts->questions().at(0).buttons, qint32(vbYesNoCancel + vbQuestion));

        m_prompts->answerMsgBox(vbYes);
        // Yes followed by an empty save answer is a cancelled save dialog, so the close is
        // abandoned and the list stays visible.
        m_prompts->answerSave(QString());
        click("ID_Close");
        QVERIFY(m_window->oConnections());
        QVERIFY(list()->isVisible());

        // No discards the changes and closes the list.
        m_prompts->answerMsgBox(vbNo);
        click("ID_Close");
        QVERIFY(!m_window->oConnections());
    }

    void closingTheWindowAsksFirst()
    {
        click("ID_New");
        m_prompts->answerMsgBox(vbCancel);
        // close() returns false when the save question is cancelled, and the window stays shown.
        // Answering No lets it close.
        QVERIFY(!m_window->close());
        QVERIFY(m_window->isVisible());
        m_prompts->answerMsgBox(vbNo);
        QVERIFY(m_window->close());
    }

    void editKeepsNameAndPlaceDeleteNeedsSelection()
    {
        const QString file = threeConnections();
        // Selects the middle row, HR, so the test can show that edit keeps its position.
        list()->setCurrentItem(list()->topLevelItem(1));
        whenModal<frmEditCnn>(this, [](frmEditCnn *dialog) {
            auto *name = child<QLineEdit>(dialog, "txtName");
            // In edit mode the name box is disabled and prefilled, so a name can never be changed
            // through editing.
            QVERIFY(!name->isEnabled());
            QCOMPARE(name->text(), QStringLiteral("HR"));
            QCOMPARE(child<QPlainTextEdit>(dialog, "txtCnnString")->toPlainText(), QStringLiteral("Provider=SQLite;Data Source=h.db;"));
            child<QLineEdit>(dialog, "txtDescription")->setText(QStringLiteral("Staff"));
            child<QPlainTextEdit>(dialog, "txtCnnString")->setPlainText(QStringLiteral("Provider=SQLite;Data Source=staff.db;"));
            QTest::mouseClick(child<QPushButton>(dialog, "btnOk"), Qt::LeftButton);
        });
        click("ID_EditConnection");
        // A confirmed edit marks the list modified. The Save below then writes to the list's own
        // file without asking.
        QVERIFY(m_window->isModified());
        QCOMPARE(listed(), (QStringList{QStringLiteral("SALES/Sales"), QStringLiteral("HR/Staff"), QStringLiteral("STOCK/Goods")}));
        click("ID_Save");
        Fenmirk::cConnections reread;
        reread.Load(file);
        QCOMPARE(reread.GetConnections().size(), 3);
        QCOMPARE(reread.GetConnections().at(1)->GetName(), QStringLiteral("HR"));
        QCOMPARE(decrypt(reread.GetConnections().at(1)->GetCnnString()), QStringLiteral("Provider=SQLite;Data Source=staff.db;"));

        m_prompts->clear();
        // With no selection both Edit and Delete do nothing and ask nothing.
        list()->clearSelection();
        QVERIFY(!child<QAction>(m_window.get(), "ID_DeleteConnection")->isEnabled());
        click("ID_EditConnection");
        click("ID_DeleteConnection");
        QVERIFY(m_prompts->questions().isEmpty());

        list()->setCurrentItem(list()->topLevelItem(0));
        m_prompts->answerMsgBox(vbNo);
        click("ID_DeleteConnection");
        QCOMPARE(m_prompts->questions().at(0).prompt, QStringLiteral("Confirm delete selected item?"));
        // Delete asks Yes/No with the second button, No, as the default. Answering No keeps all
        // three rows.
        QCOMPARE(m_prompts->questions().at(0).buttons, qint32(vbYesNo + vbQuestion + vbDefaultButton2));
        QCOMPARE(list()->topLevelItemCount(), 3);
        m_prompts->answerMsgBox(vbYes);
        click("ID_DeleteConnection");
        QCOMPARE(listed(), (QStringList{QStringLiteral("HR/Staff"), QStringLiteral("STOCK/Goods")}));
        // ExistName checks the model, not just the view, so the deletion reached the data too.
        QVERIFY(!m_window->oConnections()->ExistName(QStringLiteral("SALES")));
    }

    // The view changes only once the connection is in the list.
    void missingTemplateChangesNothing()
    {
        threeConnections();
        QVERIFY(QFile::remove(path("Connection.xml")));
        m_prompts->clear();
        // Takes a snapshot of the model's XML, which both failed attempts must leave untouched.
        const QString before = m_window->oConnections()->GetConnectionsXML().xml();

        fillEditor(this, QStringLiteral("new"), QStringLiteral("d"), QStringLiteral("Provider=SQLite;Data Source=n.db;"));
        click("ID_NewConnection");
        list()->setCurrentItem(list()->topLevelItem(0));
        // A null name leaves the disabled name box alone, as fillEditor allows for edit mode.
        fillEditor(this, QString(), QStringLiteral("changed"), QStringLiteral("Provider=SQLite;Data Source=c.db;"));
        click("ID_EditConnection");

        // One question per failed attempt, and the first names the missing template's path.
        QCOMPARE(m_prompts->questions().size(), 2);
        QVERIFY(m_prompts->questions().at(0).prompt.contains(path("Connection.xml")));
        QCOMPARE(listed(), (QStringList{QStringLiteral("SALES/Sales"), QStringLiteral("HR/People"), QStringLiteral("STOCK/Goods")}));
        QCOMPARE(m_window->oConnections()->GetConnectionsXML().xml(), before);
        QVERIFY(!m_window->isModified());
        Fenmirk::cConnection first;
        // Loads the model's first node into a fresh connection to prove that the row's UserRole
        // data still holds the stored string, not the text typed in the failed edit.
        first.SetXMLData(m_window->oConnections()->GetConnectionsXML().firstChild());
        QCOMPARE(list()->topLevelItem(0)->data(0, Qt::UserRole).toString(), first.GetCnnString());
    }

    // Every tool has a key and shows at the default size; Enter on a connection edits it.
    void keyboardReachesEveryTool()
    {
        auto *bar = child<QToolBar>(m_window.get(), "ToolbarMainCtl");
        const QList<QAction *> actions = bar->actions();
        for (QAction *action : actions) {
            if (action->isSeparator())
                continue;
            // Every non-separator action needs a shortcut, and its toolbar button must be visible
            // at the window's default size.
            QVERIFY2(!action->shortcut().isEmpty(), qPrintable(action->objectName()));
            QVERIFY2(bar->widgetForAction(action)->isVisible(), qPrintable(action->objectName()));
        }
        QCOMPARE(child<QAction>(m_window.get(), "ID_SaveAs")->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
        QVERIFY(TestSupport::saveScreenshot(m_window.get(), QStringLiteral("connections-frmMain")));

        // Key events only reach the window's shortcuts once it is the active window.
        m_window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        QTest::keyClick(m_window.get(), Qt::Key_N, Qt::ControlModifier);
        QVERIFY(m_window->oConnections());
        fillEditor(this, QStringLiteral("hr"), QStringLiteral("People"), QStringLiteral("Provider=SQLite;Data Source=h.db;"));
        // Insert acts as New Connection, and its editor is filled by the fillEditor registered
        // just before.
        QTest::keyClick(m_window.get(), Qt::Key_Insert);
        QCOMPARE(listed(), QStringList{QStringLiteral("HR/People")});

        list()->setFocus();
        list()->setCurrentItem(list()->topLevelItem(0));
        fillEditor(this, QString(), QStringLiteral("Staff"), QStringLiteral("Provider=SQLite;Data Source=s.db;"));
        // Return on a selected row opens the editor for that row.
        QTest::keyClick(list(), Qt::Key_Return);
        QCOMPARE(listed(), QStringList{QStringLiteral("HR/Staff")});
        // Waits until no modal dialog remains, so nothing is left open for cleanup.
        QTRY_VERIFY(!QApplication::activeModalWidget());
    }

    // Without a mouse: Tab reaches every control of the main window with a list and of the
    // connection editor, and no two captions of either share a mnemonic.
    void everyControlIsReachedFromTheKeyboard()
    {
        click("ID_New");
        fillEditor(this, QStringLiteral("hr"), QStringLiteral("People"), QStringLiteral("Provider=SQLite;Data Source=h.db;"));
        click("ID_NewConnection");
        // The main window is checked only after the editor has closed, so the walk does not run
        // into the dialog.
        QTRY_VERIFY(!QApplication::activeModalWidget());
        list()->setFocus();
        QStringList faults = TestSupport::keyboardFaults(m_window.get());
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));

        // Starts from a sentinel fault, so the check fails if the editor never appears instead of
        // passing on an empty list.
        faults = QStringList{QStringLiteral("not shown")};
        whenModal<frmEditCnn>(this, [&](frmEditCnn *dialog) {
            faults = TestSupport::keyboardFaults(dialog);
            dialog->reject();
        });
        click("ID_NewConnection");
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    void saveAddsTheExtensionTheOpenDialogLooksFor()
    {
        click("ID_New");
        m_prompts->answerSave(path("plain"));
        click("ID_Save");
        // A name without an extension gets ".xml" added, and only the file with the extension is
        // written.
        QCOMPARE(m_window->fileName(), path("plain.xml"));
        QVERIFY(QFile::exists(path("plain.xml")));
        QVERIFY(!QFile::exists(path("plain")));
    }

    void saveAsksBeforeReplacingAFile()
    {
        const QString existing = path("existing.xml");
        writeFile(existing, "<Connections><Connection><Name>KEEP</Name></Connection></Connections>");
        click("ID_New");
        // Three answers are queued in order. The save dialog picks the existing file, No refuses
        // to replace it, and the empty answer cancels the save dialog asked again.
        m_prompts->answerSave(existing);
        m_prompts->answerMsgBox(vbNo);
        m_prompts->answerSave(QString());
        click("ID_Save");
        QVERIFY(readFile(existing).contains("KEEP"));
        // The second recorded question is the replace question for that file. The first is the
        // save dialog.
        QCOMPARE(m_prompts->questions().at(1).prompt, Prompts::replaceQuestion(existing));
        QVERIFY(m_window->isModified());

        m_prompts->answerSave(existing);
        m_prompts->answerMsgBox(vbYes);
        click("ID_Save");
        // Yes replaces the file with the new empty list, written as an empty Connections element.
        QCOMPARE(readFile(existing), QByteArray("<Connections/>"));
        QVERIFY(!m_window->isModified());
    }

    void duplicateNamesInAFileAreKept()
    {
        const QString file = path("twice.xml");
        const QByteArray content = "<Connections><Connection><Name>A</Name><Description>one</Description><CnnString/></Connection>"
                                   "<Connection><Name>A</Name><Description>two</Description><CnnString/></Connection></Connections>";
        writeFile(file, content);
        open(file);
        // Both rows named A are loaded and kept in file order.
        QCOMPARE(listed(), (QStringList{QStringLiteral("A/one"), QStringLiteral("A/two")}));
        // Opening raises a warning that names the file and the duplicate name in quotes.
        QVERIFY(m_prompts->questions().last().prompt.contains(file));
        QVERIFY(m_prompts->questions().last().prompt.contains(QStringLiteral("\"A\"")));
        click("ID_Save");
        // Saving without edits writes the bytes back unchanged, duplicates included.
        QCOMPARE(readFile(file), content);
    }

    void undecipherableStringNamesTheConnection()
    {
        const QString file = path("foreign.xml");
        const QByteArray content = "<Connections><Connection><Name>HR</Name><Description/>"
                                   "<CnnString>ENC1:AAAAbm90IG91cnM=</CnnString></Connection></Connections>";
        writeFile(file, content);
        open(file);
        list()->setCurrentItem(list()->topLevelItem(0));
        click("ID_EditConnection");
        // The edit's error is the second question recorded. It names the connection in quotes and
        // ends with the routine that failed.
        QCOMPARE(m_prompts->questions().size(), 2);
        const QString shown = m_prompts->questions().at(1).prompt;
        QVERIFY2(shown.contains(QStringLiteral("\"HR\"")), qPrintable(shown));
        QVERIFY(shown.endsWith(QStringLiteral(" frmMain.EditItem() ")));
        // The failed edit changes neither the modified flag nor the file.
        QVERIFY(!m_window->isModified());
        QCOMPARE(readFile(file), content);
    }

    void editorValidates_data()
    {
        // mode 0 is a new connection and mode 1 is an edit. An empty message means the editor must
        // accept.
        QTest::addColumn<qint16>("mode");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("cnn");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty name") << qint16(0) << QString() << QStringLiteral("x") << QStringLiteral("Name cannot be empty");
        QTest::newRow("blank name") << qint16(0) << QStringLiteral("   ") << QStringLiteral("x") << QStringLiteral("Name cannot be empty");
        // " hr " counts as a duplicate because the name is trimmed and upper-cased before it is
        // compared with the existing HR.
        QTest::newRow("duplicate") << qint16(0) << QStringLiteral(" hr ") << QStringLiteral("x") << QStringLiteral("Name is already exist");
        QTest::newRow("blank string") << qint16(0) << QStringLiteral("NEW") << QStringLiteral("   ") << QStringLiteral("Connection String cannot be empty");
        QTest::newRow("own name in edit") << qint16(1) << QStringLiteral("HR") << QStringLiteral(" x ") << QString();
        // Accepted, with the name normalised to "NEW DB" and the string " x " kept with its
        // spaces.
        QTest::newRow("new name") << qint16(0) << QStringLiteral(" new db ") << QStringLiteral(" x ") << QString();
    }

    void editorValidates()
    {
        QFETCH(qint16, mode);
        QFETCH(QString, name);
        QFETCH(QString, cnn);
        QFETCH(QString, message);
        // Builds a model holding a single connection named HR, created over the test folder where
        // the template lives.
        auto connections = std::make_shared<Fenmirk::cConnections>();
        connections->Create();
        auto hr = std::make_shared<Fenmirk::cConnection>();
        hr->Create(m_folder->path());
        hr->SetName(QStringLiteral("HR"));
        connections->ReplaceConnection(hr);

        frmEditCnn dialog;
        // The public fields are set before show(), since the dialog fills its boxes from them.
        dialog.Mode = mode;
        dialog.DatoName = name;
        dialog.setConnections(connections);
        dialog.show();
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Connection"));
        // The name is typed only in new mode, because in edit mode the box is disabled and shows
        // DatoName.
        if (mode == 0)
            child<QLineEdit>(&dialog, "txtName")->setText(name);
        QCOMPARE(child<QLineEdit>(&dialog, "txtName")->isEnabled(), mode == 0);
        child<QPlainTextEdit>(&dialog, "txtCnnString")->setPlainText(cnn);
        QTest::mouseClick(child<QPushButton>(&dialog, "btnOk"), Qt::LeftButton);
        if (message.isEmpty()) {
            QVERIFY(m_prompts->questions().isEmpty());
            QVERIFY(!dialog.Cancelled);
            QVERIFY(dialog.isHidden());
            // For " new db " this gives "NEW DB", while the connection string comes back exactly
            // as typed.
            QCOMPARE(dialog.DatoName, name.trimmed().toUpper());
            QCOMPARE(dialog.DatoCnnString, cnn);
            return;
        }
        QCOMPARE(m_prompts->questions().size(), 1);
        QCOMPARE(m_prompts->questions().at(0).prompt, message);
        QCOMPARE(m_prompts->questions().at(0).title, QStringLiteral("Connection"));
        QCOMPARE(m_prompts->questions().at(0).buttons, qint32(vbInformation));
        QVERIFY(dialog.isVisible());
        // Cancelled stays true while the dialog refuses, and the dialog remains visible.
        QVERIFY(dialog.Cancelled);
    }

    // Enter confirms, also in the connection-string box, which keeps no line break.
    void editorEnterConfirmsWithoutALineBreak()
    {
        frmEditCnn dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QVERIFY(TestSupport::saveScreenshot(&dialog, QStringLiteral("connections-frmEditCnn")));
        QTest::keyClicks(child<QLineEdit>(&dialog, "txtName"), QStringLiteral("hr"));
        auto *box = child<QPlainTextEdit>(&dialog, "txtCnnString");
        box->setFocus();
        QTest::keyClicks(box, QStringLiteral("Provider=SQLite;Data Source=h.db;"));
        // Return inside the connection-string box confirms the dialog instead of adding a line.
        QTest::keyClick(box, Qt::Key_Return);
        QVERIFY(!dialog.Cancelled);
        QVERIFY(dialog.isHidden());
        QCOMPARE(dialog.DatoCnnString, QStringLiteral("Provider=SQLite;Data Source=h.db;"));

        frmEditCnn named;
        named.show();
        QTest::keyClicks(child<QLineEdit>(&named, "txtName"), QStringLiteral("x"));
        child<QPlainTextEdit>(&named, "txtCnnString")->setPlainText(QStringLiteral("y"));
        // Keypad Enter in the name box confirms as well.
        QTest::keyClick(child<QLineEdit>(&named, "txtName"), Qt::Key_Enter, Qt::KeypadModifier);
        QVERIFY(!named.Cancelled);
    }

    void editorEscapeCancels()
    {
        click("ID_New");
        whenModal<frmEditCnn>(this, [](frmEditCnn *dialog) {
            child<QLineEdit>(dialog, "txtName")->setText(QStringLiteral("X"));
            child<QPlainTextEdit>(dialog, "txtCnnString")->setPlainText(QStringLiteral("y"));
            QTest::keyClick(dialog, Qt::Key_Escape);
        });
        click("ID_NewConnection");
        // Escape adds no row and leaves the model an empty Connections element.
        QCOMPARE(list()->topLevelItemCount(), 0);
        QCOMPARE(m_window->oConnections()->GetConnectionsXML().xml(), QStringLiteral("<Connections/>"));
    }

    void editCnnUsesTheDataLinks()
    {
        frmEditCnn dialog;
        dialog.show();
        auto *box = child<QPlainTextEdit>(&dialog, "txtCnnString");
        const QString database = path("shop.db");

        // Empty box: a new connection is prompted for.
        whenModal<ADODB::DataLinkDialog>(this, [&](ADODB::DataLinkDialog *links) {
            // The data-link dialog's file box becomes the Data Source of the string built when the
            // dialog is accepted.
            child<QLineEdit>(links, "txtFile")->setText(database);
            links->accept();
        });
        QTest::mouseClick(child<QPushButton>(&dialog, "btnCnn"), Qt::LeftButton);
        const QString built = QStringLiteral("Provider=SQLite;Data Source=%1;").arg(database);
        QCOMPARE(box->toPlainText(), built);

        // Text: the edit prompt shows it; cancelling keeps it, trimmed.
        box->setPlainText(QStringLiteral("  ") + built + QStringLiteral(" "));
        whenModal<ADODB::DataLinkDialog>(this, [&](ADODB::DataLinkDialog *links) {
            // A string already in the box is parsed, and its path is offered in the link dialog.
            QCOMPARE(child<QLineEdit>(links, "txtFile")->text(), database);
            links->reject();
        });
        QTest::mouseClick(child<QPushButton>(&dialog, "btnCnn"), Qt::LeftButton);
        // A cancelled edit leaves the text, with the surrounding spaces dropped.
        QCOMPARE(box->toPlainText(), built);

        // A string the prompt cannot take apart: the error's number, description and source, one
        // to a line, and the box keeps what was typed.
        const QString typed = QStringLiteral("Provider=SQLite;Data Source=\"open");
        box->setPlainText(typed);
        QTest::mouseClick(child<QPushButton>(&dialog, "btnCnn"), Qt::LeftButton);
        QCOMPARE(m_prompts->questions().size(), 1);
        QCOMPARE(m_prompts->questions().at(0).buttons, qint32(vbOKOnly));
        const QString shown = m_prompts->questions().at(0).prompt;
        const QStringList lines = shown.split(QStringLiteral("\r\n"));
        QCOMPARE(lines.size(), 3);
        // The three lines are number, description and source, checked literally.
        QCOMPARE(lines.at(0), QStringLiteral("-2147217805"));
        QCOMPARE(lines.at(1), QStringLiteral("Format of the initialization string does not conform to the OLE DB specification."));
        QCOMPARE(lines.at(2), QStringLiteral("ADODB.Connection DataLinks.PromptEdit() "));
        QCOMPARE(m_prompts->questions().at(0).title, QCoreApplication::applicationName());
        // The message does not echo the typed text.
        QVERIFY(!shown.contains(QStringLiteral("open")));
        // The box keeps what was typed.
        QCOMPARE(box->toPlainText(), typed);
    }
};

int main(int argc, char **argv)
{
    // A private system folder, so the cipher key and logs never touch the user's own.
    QTemporaryDir home;
    // Both home variables point into a temporary folder that lives until main returns.
    qputenv("ILBRAND_HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", home.path().toUtf8());
    QApplication app(argc, argv);
    // Runs once after the application object exists and before any test.
    Outside::registerAll();
    ManagerWindowTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "ManagerWindowTest.moc"
