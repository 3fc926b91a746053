#include "controls/sensor/frmWizardValues.h"
#include "designer/catalog/frmEditText.h"
#include "designer/catalog/frmLanguageDoc.h"
#include "editors/windows/frmDocumentation.h"
#include "platform/outside/AnsweringPrompts.h"
#include "platform/xml/Dom.h"
#include "settings/cSettings.h"
#include "tests/support/Screenshot.h"
#include "tests/support/TempSystemFolder.h"

#include <QApplication>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <memory>

namespace {

Xml::Node parse(const QString &text)
{
    Xml::Document document;
    if (!document.loadXML(text))
        qFatal("not XML: %s", qPrintable(text));
    return document.documentElement();
}

Xml::Node languages()
{
    return parse(QStringLiteral("<Languages><Language><LanguageId>ENG</LanguageId><Default>1</Default></Language>"
                                "<Language><LanguageId>ESP</LanguageId><Default>0</Default></Language></Languages>"));
}

// A dialog with an OK/Cancel row, as its opener hands it its data.
struct Dialog {
    const char *name;
    std::function<std::unique_ptr<Widgets::BorderlessDialog>()> make;
    QString ok;
    QString cancel;
    // A control that leaves Enter to the dialog; none: the key goes to the dialog itself.
    const char *focus;
};

QList<Dialog> dialogs()
{
    return {
        {"frmWizardValues", [] { return std::make_unique<Tressik::frmWizardValues>(); }, QStringLiteral("&Ok"),
         QStringLiteral("&Cancel"), "dtConditions"},
        {"frmLanguageDoc",
         [] {
             auto dialog = std::make_unique<Halvane::frmLanguageDoc>();
             dialog->setLanguages(languages());
             return dialog;
         },
         QStringLiteral("Ok"), QStringLiteral("Cancel"), nullptr},
        {"frmDocumentation",
         [] {
             auto dialog = std::make_unique<Olmeret::frmDocumentation>();
             dialog->setONodos(parse(QStringLiteral("<Documentation><Languages/></Documentation>")));
             dialog->setOLanguages(languages());
             return dialog;
         },
         QStringLiteral("&Ok"), QStringLiteral("&Cancel"), "ID_Languages"},
        {"frmEditText",
         [] {
             auto dialog = std::make_unique<Halvane::frmEditText>();
             dialog->setONodos(parse(QStringLiteral("<Description><Languages/></Description>")));
             dialog->setOLanguages(languages());
             return dialog;
         },
         QStringLiteral("&Ok"), QStringLiteral("&Cancel"), "cmbDescriptionLanguages"},
    };
}

QPushButton *button(QWidget *dialog, const char *name)
{
    auto *found = dialog->findChild<QPushButton *>(QLatin1String(name));
    if (!found)
        qFatal("no button %s", name);
    return found;
}

} // namespace

// The OK/Cancel row of each dialog: its built-in captions, OK the default button, Enter and
// Escape.
class OkCancelRowsTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TestSupport::TempSystemFolder> m_home;
    std::shared_ptr<Outside::AnsweringPrompts> m_prompts;

    // The dialog shown, with its buttons' clicks counted.
    struct Shown {
        std::unique_ptr<Widgets::BorderlessDialog> dialog;
        std::unique_ptr<QSignalSpy> ok;
        std::unique_ptr<QSignalSpy> cancel;
    };
    static Shown show(const Dialog &d)
    {
        Shown shown{d.make(), nullptr, nullptr};
        shown.ok = std::make_unique<QSignalSpy>(button(shown.dialog.get(), "cmdOk"), &QPushButton::clicked);
        shown.cancel = std::make_unique<QSignalSpy>(button(shown.dialog.get(), "cmdCancel"), &QPushButton::clicked);
        shown.dialog->show();
        if (!QTest::qWaitForWindowExposed(shown.dialog.get()))
            qFatal("%s not shown", d.name);
        return shown;
    }

private slots:
    void init()
    {
        m_home = std::make_unique<TestSupport::TempSystemFolder>();
        // No language file: the built-in captions stay.
        Ilbrand::cSettings().SetCurrentLanguage(QStringLiteral("XYZ"));
        m_prompts = std::make_shared<Outside::AnsweringPrompts>();
        Outside::Prompts::install(m_prompts);
    }

    void cleanup()
    {
        Outside::Prompts::install(nullptr);
        m_home.reset();
    }

    void captionsAndDefaultButton()
    {
        for (const Dialog &d : dialogs()) {
            const Shown shown = show(d);
            QWidget *dialog = shown.dialog.get();
            QCOMPARE(button(dialog, "cmdOk")->text(), d.ok);
            QCOMPARE(button(dialog, "cmdCancel")->text(), d.cancel);
            QVERIFY2(button(dialog, "cmdOk")->isDefault(), d.name);
            QVERIFY2(!button(dialog, "cmdCancel")->isDefault(), d.name);
            QVERIFY(TestSupport::saveScreenshot(dialog, QStringLiteral("okcancel-%1").arg(QLatin1String(d.name))));
        }
    }

    void enterPressesTheDefaultButtonOrTheFocusedOne()
    {
        for (const Dialog &d : dialogs()) {
            {
                const Shown shown = show(d);
                QWidget *target = shown.dialog.get();
                if (d.focus) {
                    target = shown.dialog->findChild<QWidget *>(QLatin1String(d.focus));
                    QVERIFY2(target, d.focus);
                    target->setFocus();
                    QTRY_VERIFY2(target->hasFocus(), d.name);
                }
                QTest::keyClick(target, Qt::Key_Return);
                QVERIFY2(shown.ok->count() == 1, d.name);
                QVERIFY2(shown.cancel->isEmpty(), d.name);
            }
            {
                // A user who tabbed to Cancel and presses Enter cancels.
                const Shown shown = show(d);
                QPushButton *cancel = button(shown.dialog.get(), "cmdCancel");
                cancel->setFocus();
                QTRY_VERIFY2(cancel->hasFocus(), d.name);
                QTest::keyClick(cancel, Qt::Key_Return);
                QVERIFY2(shown.ok->isEmpty(), d.name);
                QVERIFY2(shown.dialog->Cancelado(), d.name);
                QVERIFY2(!shown.dialog->isVisible(), d.name);
            }
        }
    }

    void escapeCancels()
    {
        for (const Dialog &d : dialogs()) {
            const Shown shown = show(d);
            QTest::keyClick(shown.dialog.get(), Qt::Key_Escape);
            QVERIFY2(shown.dialog->Cancelado(), d.name);
            QVERIFY2(!shown.dialog->isVisible(), d.name);
            QVERIFY2(shown.ok->isEmpty(), d.name);
        }
    }
};

QTEST_MAIN(OkCancelRowsTest)
#include "OkCancelRowsTest.moc"
