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
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

using namespace Halvane;

class CatalogDocumentTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        General::setProcessEnd([](int) {});
        Olmeret::installDialogs();
        installCatalogWindow();
    }

    void anOpenedCatalogIsEditedInItsEditorAndSaved()
    {
        TestSupport::TempSystemFolder home;
        auto prompts = std::make_shared<Outside::AnsweringPrompts>();
        Outside::Prompts::install(prompts);
        const QString path = CatalogFixture::writeCatalog(home.path(), QStringLiteral("GENERAL"), {QStringLiteral("SALES")});
        QVERIFY(General::Main());
        General::App()->AppDocOpenByParameter(path);

        const auto doc = std::dynamic_pointer_cast<cDocCatalog>(General::App()->ActiveDocument());
        QVERIFY(doc);
        auto *window = qobject_cast<CatalogEditorWindow *>(doc->Window());
        QVERIFY(window);
        QCOMPARE(General::App()->ofrmMain()->mdiArea()->activeSubWindow(), window);
        frmCatalog *editor = window->editor();
        auto *profiles = editor->findChild<QTableWidget *>(QStringLiteral("dtProfiles"));
        QTRY_COMPARE(profiles->rowCount(), 1);
        QCOMPARE(editor->CatalogType(), QStringLiteral("GENERAL"));
        QCOMPARE(editor->Operation(), 1);

        whenModal<frmInputDialog>(editor, [](frmInputDialog *dialog) {
            QTest::keyClicks(dialog->findChild<QLineEdit *>(QStringLiteral("txtTexto")), QStringLiteral("STOCK"));
            QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("cmdOk")), Qt::LeftButton);
        });
        editor->ssToolCatalog()->action(QStringLiteral("ID_NewProfile"))->trigger();
        QCOMPARE(profiles->rowCount(), 2);
        QVERIFY(doc->Modified());
        QVERIFY(TestSupport::saveScreenshot(General::App()->ofrmMain(), QStringLiteral("designer-frmMain-catalog")));

        General::App()->oToolMain_ToolClick(QStringLiteral("ID_Save"));
        QVERIFY(prompts->questions().isEmpty());
        QVERIFY(!doc->Modified());
        QCOMPARE(CatalogFixture::profileIds(*CatalogFixture::openCatalog(path)),
                 QStringList({QStringLiteral("SALES"), QStringLiteral("STOCK")}));

        General::EndApplication();
        QCoreApplication::processEvents();
    }
};

QTEST_MAIN(CatalogDocumentTest)
#include "CatalogDocumentTest.moc"
