/*
 * Qt Test suite for the OK/Cancel row of four dialogs built on BorderlessDialog: the captions, OK
 * as the default button, Enter and Escape. dialogs() lists how to make each dialog with the data
 * its opener would hand it, the captions expected, and the control that Enter is sent from. Shown
 * makes and shows one dialog, finds cmdOk and cmdCancel and counts their clicks with QSignalSpy.
 * init gives every slot a fresh temporary system folder, an unknown language and an
 * AnsweringPrompts handler; cleanup removes the handler and then the folder.
 */
#include "controls/sensor/frmWizardValues.h"
#include "designer/catalog/frmEditText.h"
#include "designer/catalog/frmLanguageDoc.h"
#include "editors/windows/frmDocumentation.h"
#include "platform/outside/AnsweringPrompts.h"
#include "platform/xml/Dom.h"
#include "settings/cSettings.h"
#include "tests/support/Screenshot.h"
#include "tests/support/TempSystemFolder.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <memory>

namespace {

using Make = std::function<std::unique_ptr<Widgets::BorderlessDialog>()>;

// qFatal stops the whole run on text that is not XML, so a mistake in a fixture cannot pass on an
// empty node.
Xml::Node parse(const QString &text)
{
    Xml::Document document;
    if (!document.loadXML(text))
        qFatal("not XML: %s", qPrintable(text));
    return document.documentElement();
}

Xml::Node languages()
{
    // Two languages, ENG marked as the default and ESP not.
    return parse(QStringLiteral("<Languages><Language><LanguageId>ENG</LanguageId><Default>1</Default></Language>"
                                "<Language><LanguageId>ESP</LanguageId><Default>0</Default></Language></Languages>"));
}

// A description editor with an empty description (root element `root`) in the two languages.
template <class Editor>
Make describing(const char *root)
{
    // root is kept as a pointer, so it must outlive the maker; the callers pass string literals.
    // For example, "Documentation" gives <Documentation><Languages/></Documentation>.
    return [root] {
        auto dialog = std::make_unique<Editor>();
        dialog->setONodos(parse(QStringLiteral("<%1><Languages/></%1>").arg(QLatin1String(root))));
        dialog->setOLanguages(languages());
        return dialog;
    };
}

// A dialog with an OK/Cancel row, as its opener hands it its data.
struct Dialog {
    const char *name;
    // Called once per Shown, so each check gets a fresh dialog.
    Make make;
    // Expected captions; frmLanguageDoc's have no & shortcut.
    QString ok;
    QString cancel;
    // A control that leaves Enter to the dialog; none: the key goes to the dialog itself.
    const char *focus;
};

QList<Dialog> dialogs()
{
    const Make languageEditor = [] {
        auto dialog = std::make_unique<Halvane::frmLanguageDoc>();
        dialog->setLanguages(languages());
        return dialog;
    };
    // frmLanguageDoc's focus is nullptr, so its Enter goes to the dialog.
    return {
        {"frmWizardValues", [] { return std::make_unique<Tressik::frmWizardValues>(); }, QStringLiteral("&Ok"),
         QStringLiteral("&Cancel"), "dtConditions"},
        {"frmLanguageDoc", languageEditor, QStringLiteral("Ok"), QStringLiteral("Cancel"), nullptr},
        {"frmDocumentation", describing<Olmeret::frmDocumentation>("Documentation"), QStringLiteral("&Ok"),
         QStringLiteral("&Cancel"), "ID_Languages"},
        {"frmEditText", describing<Halvane::frmEditText>("Description"), QStringLiteral("&Ok"),
         QStringLiteral("&Cancel"), "cmbDescriptionLanguages"},
    };
}

// A dialog shown, its buttons' clicks counted.
struct Shown {
    // Members are built in declaration order, so the dialog exists before the buttons are looked
    // up and the buttons before the spies attach to them.
    explicit Shown(const Dialog &d)
        : dialog(d.make()),
          ok(dialog->findChild<QPushButton *>(QStringLiteral("cmdOk"))),
          cancel(dialog->findChild<QPushButton *>(QStringLiteral("cmdCancel"))),
          okClicks(ok, &QPushButton::clicked),
          cancelClicks(cancel, &QPushButton::clicked)
    {
        // A missing button stops the run with the dialog's name.
        if (!ok || !cancel)
            qFatal("%s has no cmdOk or cmdCancel", d.name);
        dialog->show();
        if (!QTest::qWaitForWindowExposed(dialog.get()))
            qFatal("%s is not shown", d.name);
    }

    // Owned here, so the dialog is destroyed with each Shown at the end of its scope.
    std::unique_ptr<Widgets::BorderlessDialog> dialog;
    QPushButton *ok;
    QPushButton *cancel;
    QSignalSpy okClicks;
    QSignalSpy cancelClicks;
};

} // namespace

// The OK/Cancel row of each dialog that has one: its built-in captions, OK the default button,
// Enter and Escape.
class OkCancelRowsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TestSupport::TempSystemFolder> m_home;

private slots:
    void init()
    {
        // init runs before every slot, so each slot starts with a new folder.
        m_home = std::make_unique<TestSupport::TempSystemFolder>();
        // No language file: the built-in captions stay.
        Ilbrand::cSettings().SetCurrentLanguage(QStringLiteral("XYZ"));
        // AnsweringPrompts is installed as the prompt handler for the test; cleanup installs
        // nullptr in its place.
        Outside::Prompts::install(std::make_shared<Outside::AnsweringPrompts>());
    }

    void cleanup()
    {
        Outside::Prompts::install(nullptr);
        m_home.reset();
    }

    void captionsAndDefaultButton()
    {
        for (const Dialog &d : dialogs()) {
            const Shown shown(d);
            QCOMPARE(shown.ok->text(), d.ok);
            QCOMPARE(shown.cancel->text(), d.cancel);
            // Enter with no button focused should reach OK, so OK must be the default and Cancel
            // must not.
            QVERIFY2(shown.ok->isDefault(), d.name);
            QVERIFY2(!shown.cancel->isDefault(), d.name);
            QVERIFY(TestSupport::saveScreenshot(shown.dialog.get(), QStringLiteral("okcancel-%1").arg(QLatin1String(d.name))));
        }
    }

    void enterPressesTheDefaultButtonOrTheFocusedOne()
    {
        for (const Dialog &d : dialogs()) {
            {
                const Shown shown(d);
                QWidget *target = shown.dialog.get();
                if (d.focus) {
                    target = shown.dialog->findChild<QWidget *>(QLatin1String(d.focus));
                    QVERIFY2(target, d.focus);
                    // Focus arrives through events, so QTRY_VERIFY2 waits for it.
                    target->setFocus();
                    QTRY_VERIFY2(target->hasFocus(), d.name);
                }
                // Expect exactly one OK click and no Cancel click.
                QTest::keyClick(target, Qt::Key_Return);
                QVERIFY2(shown.okClicks.count() == 1, d.name);
                QVERIFY2(shown.cancelClicks.isEmpty(), d.name);
            }
            {
                // A user who tabbed to Cancel and presses Enter cancels.
                const Shown shown(d);
                shown.cancel->setFocus();
                QTRY_VERIFY2(shown.cancel->hasFocus(), d.name);
                // Enter on a focused Cancel must not reach OK; the dialog ends up hidden with
                // Cancelado() true.
                QTest::keyClick(shown.cancel, Qt::Key_Return);
                QVERIFY2(shown.okClicks.isEmpty(), d.name);
                QVERIFY2(shown.dialog->Cancelado(), d.name);
                QVERIFY2(!shown.dialog->isVisible(), d.name);
            }
        }
    }

    void escapeCancels()
    {
        for (const Dialog &d : dialogs()) {
            const Shown shown(d);
            // Escape goes to the dialog; it must close it as cancelled without clicking OK.
            QTest::keyClick(shown.dialog.get(), Qt::Key_Escape);
            QVERIFY2(shown.dialog->Cancelado(), d.name);
            QVERIFY2(!shown.dialog->isVisible(), d.name);
            QVERIFY2(shown.okClicks.isEmpty(), d.name);
        }
    }
};

QTEST_MAIN(OkCancelRowsTest)
#include "OkCancelRowsTest.moc"
