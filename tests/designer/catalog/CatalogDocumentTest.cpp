// The catalog editor in the designer: a catalog file opened through the application shows the
// editor in the main window, an edit there marks the document, and a save writes it back.
#include "designer/catalog/CatalogEditorWindow.h"
#include "designer/catalog/frmCatalog.h"
#include "designer/shell/Main.h"
#include "designer/shell/cApplication.h"
#include "designer/shell/cDocCatalog.h"
#include "designer/shell/frmInputDialog.h"
#include "designer/shell/frmMain.h"
#include "editors/windows/Dialogs.h"
#include "platform/outside/AnsweringPrompts.h"
#include "platform/widgets/ToolBarView.h"
#include "tests/designer/catalog/CatalogFixture.h"
#include "tests/support/Screenshot.h"
#include "tests/support/TempSystemFolder.h"
#include "tests/support/WhenModal.h"

#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

using namespace Halvane;

// A Qt Test class. Each test runs between init and cleanup, which start the application with a
// fresh home folder and a fresh prompt recorder, then end it again.
class CatalogDocumentTest : public QObject {
    Q_OBJECT

private:
    // The temporary home folder that holds the fixture catalog. It is reset only after the
    // application has ended.
    std::unique_ptr<TestSupport::TempSystemFolder> m_home;
    // Installed as the prompts service, so message boxes are answered from a script and recorded
    // instead of being shown.
    std::shared_ptr<Outside::AnsweringPrompts> m_prompts;
    // The fixture catalog's path: type GENERAL with the single profile SALES.
    QString m_path;

    // The catalog file opened through the application, filled in its editor.
    std::shared_ptr<cDocCatalog> openCatalog()
    {
        // The file is opened as if it were passed to the application as a parameter. Unless the
        // active document is then a catalog shown in a CatalogEditorWindow, the run aborts.
        General::App()->AppDocOpenByParameter(m_path);
        const auto doc = std::dynamic_pointer_cast<cDocCatalog>(General::App()->ActiveDocument());
        if (!doc || !qobject_cast<CatalogEditorWindow *>(doc->Window()))
            qFatal("the catalog does not open in its editor");
        auto *profiles = editorOf(*doc)->findChild<QTableWidget *>(QStringLiteral("dtProfiles"));
        // qWaitFor polls until the table shows the fixture's one profile, and the run aborts if
        // that does not happen within its timeout.
        if (!QTest::qWaitFor([&] { return profiles->rowCount() == 1; }))
            qFatal("the catalog editor is not filled");
        return doc;
    }
    static frmCatalog *editorOf(const cDocCatalog &doc)
    {
        // Assumes that the window is a CatalogEditorWindow, which openCatalog has already checked.
        return qobject_cast<CatalogEditorWindow *>(doc.Window())->editor();
    }
    // Adds a profile through the editor's tool, as the user does.
    static void addProfile(frmCatalog *editor, const QString &id)
    {
        // The handler must be registered before the trigger, because the modal dialog blocks the
        // trigger until it closes. The handler types the id and presses OK.
        whenModal<frmInputDialog>(editor, [id](frmInputDialog *dialog) {
            QTest::keyClicks(dialog->findChild<QLineEdit *>(QStringLiteral("txtTexto")), id);
            QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("cmdOk")), Qt::LeftButton);
        });
        editor->ssToolCatalog()->action(QStringLiteral("ID_NewProfile"))->trigger();
    }

private slots:
    void initTestCase()
    {
        // Ending the process becomes a no-op, so EndApplication in cleanup does not end the test
        // run.
        General::setProcessEnd([](int) {});
        Olmeret::installDialogs();
        installCatalogWindow();
    }

    void init()
    {
        m_home = std::make_unique<TestSupport::TempSystemFolder>();
        m_prompts = std::make_shared<Outside::AnsweringPrompts>();
        Outside::Prompts::install(m_prompts);
        m_path = CatalogFixture::writeCatalog(m_home->path(), QStringLiteral("GENERAL"), {QStringLiteral("SALES")});
        // Starts the application for this test; the test stops here if it does not start.
        QVERIFY(General::Main());
    }

    void cleanup()
    {
        if (General::App()) {
            General::EndApplication();
            // Lets queued events from the shutdown run before the home folder is removed.
            QCoreApplication::processEvents();
        }
        m_home.reset();
    }

    void anOpenedCatalogIsEditedInItsEditorAndSaved()
    {
        const auto doc = openCatalog();
        auto *window = qobject_cast<CatalogEditorWindow *>(doc->Window());
        // The opened catalog's window must be the active MDI subwindow.
        QCOMPARE(General::App()->ofrmMain()->mdiArea()->activeSubWindow(), window);
        frmCatalog *editor = window->editor();
        QCOMPARE(editor->CatalogType(), QStringLiteral("GENERAL"));
        QCOMPARE(editor->Operation(), 1);

        addProfile(editor, QStringLiteral("STOCK"));
        // Two rows: the fixture's SALES and the added STOCK.
        QCOMPARE(editor->findChild<QTableWidget *>(QStringLiteral("dtProfiles"))->rowCount(), 2);
        QVERIFY(doc->Modified());
        QVERIFY(TestSupport::saveScreenshot(General::App()->ofrmMain(), QStringLiteral("designer-frmMain-catalog")));

        // Saving from the main toolbar must ask nothing and clear the modified flag. Reading the
        // file back then gives both ids in order.
        General::App()->oToolMain_ToolClick(QStringLiteral("ID_Save"));
        QVERIFY(m_prompts->questions().isEmpty());
        QVERIFY(!doc->Modified());
        QCOMPARE(CatalogFixture::profileIds(*CatalogFixture::openCatalog(m_path)),
                 QStringList({QStringLiteral("SALES"), QStringLiteral("STOCK")}));
    }

    // The window's close box runs the document's close: a modified catalog asks first; Cancel
    // keeps the window with its editor and changes, No closes both.
    void theCloseBoxAsksTheDocumentFirst()
    {
        const auto doc = openCatalog();
        QPointer<DocumentWindow> window = doc->Window();
        QPointer<frmCatalog> editor = editorOf(*doc);
        addProfile(editor, QStringLiteral("STOCK"));

        // The answer is queued before the close. The close asks once, with Yes/No/Cancel and the
        // question icon.
        m_prompts->answerMsgBox(Outside::vbCancel);
        window->close();
        QCOMPARE(m_prompts->questions().size(), 1);
        QCOMPARE(m_prompts->questions().first().buttons, Outside::vbYesNoCancel + Outside::vbQuestion);
        QVERIFY(window && window->isVisible() && editor && editor->isVisible());
        QVERIFY(doc->Modified());
        QCOMPARE(General::App()->Documents().Count(), 1);

        m_prompts->answerMsgBox(Outside::vbNo);
        window->close();
        // QTRY_VERIFY polls because the window may be deleted after close returns; the QPointer
        // becomes null once it is.
        QTRY_VERIFY(!window);
        QVERIFY(!editor);
        QCOMPARE(General::App()->Documents().Count(), 0);
        // Answering No discarded STOCK, so the file on disk still holds only SALES.
        QCOMPARE(CatalogFixture::profileIds(*CatalogFixture::openCatalog(m_path)), QStringList({QStringLiteral("SALES")}));
    }

    // Import Profiles without a connection says so in a box titled with the catalog window's
    // caption: the document's.
    void importingWithoutAConnectionNamesTheCatalogWindow()
    {
        const auto doc = openCatalog();
        editorOf(*doc)->ssToolCatalog()->action(QStringLiteral("ID_ImportProfiles"))->trigger();
        QCOMPARE(m_prompts->questions().size(), 1);
        // The box's title is the catalog's path, which is the window caption the test's own
        // comment refers to.
        QCOMPARE(m_prompts->questions().first().title, m_path);
        QCOMPARE(m_prompts->questions().first().prompt, QStringLiteral("Connect to a server before importing its profiles."));
    }
};

QTEST_MAIN(CatalogDocumentTest)
#include "CatalogDocumentTest.moc"
