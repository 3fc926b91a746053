/*
 * Exercises the shell's input box and about box through Qt Test. Before each test, init gives it a
 * fresh temporary system folder, installs an Outside::AnsweringPrompts and sets the application
 * title, and cleanup drops the folder. Input-box tests first arm whenModal with a callback that
 * drives the dialog once it is shown. They then call General::InputDialog, which blocks until that
 * callback confirms or dismisses, and compare the text and title it hands back. About-box tests
 * construct frmAbout directly and inspect its labels, colours, link handling and keyboard reach.
 */
#include "designer/shell/AppTitle.h"
#include "designer/shell/frmAbout.h"
#include "designer/shell/frmInputDialog.h"
#include "platform/outside/AnsweringPrompts.h"
#include "settings/cSettings.h"
#include "tests/support/KeyboardReach.h"
#include "tests/support/Screenshot.h"
#include "tests/support/TempSystemFolder.h"
#include "tests/support/WhenModal.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace Halvane;

namespace {

// Searches the parent's descendants for a widget of type T with that object name, and stops the
// whole run with qFatal if none exists, so a renamed control fails loudly instead of dereferencing
// null.
template <class T>
T *child(QWidget *parent, const char *name)
{
    T *found = parent->findChild<T *>(QLatin1String(name));
    if (!found)
        qFatal("no child %s", name);
    return found;
}

// The profile identifiers' characters.
const QString ProfileCharacters =
    QStringLiteral("ABCDEFGHIJKLMNÑOPQRSTUVWXYZabcdefghijklmnñopqrstuvwxyz0123456789");

} // namespace

class DialogsTest : public QObject {
    Q_OBJECT

private:
    // Owns this test's temporary system folder; cleanup resets it, so no test sees files another
    // one left.
    std::unique_ptr<TestSupport::TempSystemFolder> m_home;

private slots:
    void init()
    {
        m_home = std::make_unique<TestSupport::TempSystemFolder>();
        Outside::Prompts::install(std::make_shared<Outside::AnsweringPrompts>());
        // Fixes the title that a blank dialog title falls back to;
        // okIsOfferedOnlyForTextAndEnterConfirms compares against it.
        General::SetAppTitle(QStringLiteral("Halvane"));
    }

    void cleanup() { m_home.reset(); }

    void okIsOfferedOnlyForTextAndEnterConfirms()
    {
        bool okAtFirst = true;
        bool okAfterBlanks = true;
        bool okAfterLetter = false;
        bool defaultAfterLetter = false;
        QString caption;
        // Observations are stored in locals and asserted after InputDialog returns, outside the
        // callback.
        whenModal<frmInputDialog>(this, [&](frmInputDialog *dialog) {
            auto *ok = child<QPushButton>(dialog, "cmdOk");
            auto *text = child<QLineEdit>(dialog, "txtTexto");
            caption = dialog->windowTitle();
            okAtFirst = ok->isEnabled();
            // Three spaces alone leave OK disabled, so whitespace-only text does not count; the
            // following "x" enables OK and makes it the default, which lets Return confirm.
            QTest::keyClicks(text, QStringLiteral("   "));
            okAfterBlanks = ok->isEnabled();
            QTest::keyClicks(text, QStringLiteral("x"));
            okAfterLetter = ok->isEnabled();
            defaultAfterLetter = ok->isDefault();
            QVERIFY(TestSupport::saveScreenshot(dialog, QStringLiteral("designer-frmInputDialog")));
            QTest::keyClick(text, Qt::Key_Return);
        });
        QString text;
        QString title;
        QVERIFY(General::InputDialog(QStringLiteral("Name of the new profile:"), text, title, QString()));
        // The confirmed text comes back untrimmed: "   " then "x" yields "   x".
        QCOMPARE(text, QStringLiteral("   x"));
        QVERIFY(!okAtFirst);
        QVERIFY(!okAfterBlanks);
        QVERIFY(okAfterLetter);
        QVERIFY(defaultAfterLetter);
        // A blank title shows the application's, and the caller gets it back.
        QCOMPARE(caption, QStringLiteral(" Halvane"));
        QCOMPARE(title, QStringLiteral("Halvane"));
    }

    void onlyTheAllowedCharactersCanBeTyped()
    {
        whenModal<frmInputDialog>(this, [](frmInputDialog *dialog) {
            auto *text = child<QLineEdit>(dialog, "txtTexto");
            // The initial text arrives selected, so typed keys would replace it; End moves the
            // cursor past it so they append.
            QCOMPARE(text->selectedText(), QStringLiteral("PRF"));
            QTest::keyClick(text, Qt::Key_End);
            // Each key goes in as a bare KeyPress carrying only its text. With ProfileCharacters
            // allowed, "a", "b", "ñ" and "1" are kept and space, "-" and "_" are dropped, so "PRF"
            // becomes "PRFabñ1".
            for (const QString &key : {QStringLiteral("a"), QStringLiteral(" "), QStringLiteral("b"), QStringLiteral("-"),
                                       QStringLiteral("ñ"), QStringLiteral("_"), QStringLiteral("1")}) {
                QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, key);
                QApplication::sendEvent(text, &press);
            }
            text->insert(QStringLiteral("x y")); // as pasted: refused whole
            QTest::mouseClick(child<QPushButton>(dialog, "cmdOk"), Qt::LeftButton);
        });
        QString text = QStringLiteral("PRF");
        QString title = QStringLiteral("New profile");
        QVERIFY(General::InputDialog(QStringLiteral("Profile:"), text, title, ProfileCharacters));
        QCOMPARE(text, QStringLiteral("PRFabñ1"));
        // A non-blank title is handed back unchanged.
        QCOMPARE(title, QStringLiteral("New profile"));
    }

    void escapeAndCancelLeaveTheTextAsItWas()
    {
        // Each way of leaving the dialog gets its own whenModal and its own InputDialog call in
        // the loop below.
        const QList<std::pair<const char *, std::function<void(frmInputDialog *)>>> ways = {
            {"Escape", [](frmInputDialog *d) { QTest::keyClick(child<QLineEdit>(d, "txtTexto"), Qt::Key_Escape); }},
            {"Cancel", [](frmInputDialog *d) { QTest::mouseClick(child<QPushButton>(d, "cmdCancel"), Qt::LeftButton); }},
            {"closed", [](frmInputDialog *d) { d->close(); }},
        };
        for (const auto &[name, leave] : ways) {
            // The init-capture copies the std::function into the callback rather than naming the
            // structured binding.
            whenModal<frmInputDialog>(this, [leave = leave](frmInputDialog *dialog) {
                QTest::keyClicks(child<QLineEdit>(dialog, "txtTexto"), QStringLiteral("typed"));
                leave(dialog);
            });
            QString text = QStringLiteral("before");
            QString title = QStringLiteral("Title");
            // Every dismissal returns false and keeps "before", even though "typed" was entered;
            // the name labels which way failed.
            QVERIFY2(!General::InputDialog(QStringLiteral("Prompt"), text, title, QString()), name);
            QCOMPARE(text, QStringLiteral("before"));
        }
    }

    void theButtonsSpeakTheInterfaceLanguage()
    {
        // The language is set before the dialog is built, so both buttons carry Spanish captions,
        // while the label shows the prompt exactly as passed.
        Ilbrand::cSettings().SetCurrentLanguage(QStringLiteral("ESP"));
        QStringList captions;
        whenModal<frmInputDialog>(this, [&](frmInputDialog *dialog) {
            captions << child<QPushButton>(dialog, "cmdOk")->text() << child<QPushButton>(dialog, "cmdCancel")->text()
                     << child<QLabel>(dialog, "panelLabel")->text();
            QVERIFY(TestSupport::saveScreenshot(dialog, QStringLiteral("designer-frmInputDialog-ESP")));
            dialog->reject();
        });
        QString text;
        QString title = QStringLiteral("Nuevo perfil");
        // The return value is irrelevant here; only the captions collected above are checked.
        General::InputDialog(QStringLiteral("Identificador del perfil:"), text, title, QString());
        QCOMPARE(captions, QStringList({QStringLiteral("&Aceptar"), QStringLiteral("&Cancelar"),
                                        QStringLiteral("Identificador del perfil:")}));
    }

    // Without a mouse: Tab reaches every control of the input box and the about box, and no two
    // captions share a mnemonic, in either language.
    void theDialogsAreUsedFromTheKeyboard_data() { TestSupport::addInterfaceLanguages(); }

    void theDialogsAreUsedFromTheKeyboard()
    {
        QFETCH(QString, language);
        Ilbrand::cSettings().SetCurrentLanguage(language);
        // Seeded with a fault so that, if the callback never runs, the check fails instead of
        // passing on an empty list.
        QStringList faults = {QStringLiteral("not shown")};
        whenModal<frmInputDialog>(this, [&](frmInputDialog *dialog) {
            // Typing enables OK, so the keyboard check walks the dialog with every control active.
            QTest::keyClicks(child<QLineEdit>(dialog, "txtTexto"), QStringLiteral("x"));
            faults = TestSupport::keyboardFaults(dialog);
            dialog->reject();
        });
        QString text;
        QString title = QStringLiteral("Title");
        General::InputDialog(QStringLiteral("Prompt"), text, title, QString());
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));

        // The about box is shown non-modally, so it can be checked directly after show.
        frmAbout about;
        about.show();
        QVERIFY(QTest::qWaitForWindowExposed(&about));
        faults = TestSupport::keyboardFaults(&about);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    void theAboutBoxShowsTheInstallationsData()
    {
        QList<QUrl> opened;
        // Every link the box opens is recorded in the list instead of being launched.
        frmAbout::setUrlOpener([&](const QUrl &url) { opened.append(url); });
        frmAbout about;
        about.show();
        QVERIFY(QTest::qWaitForWindowExposed(&about));
        QCOMPARE(about.windowTitle(), QStringLiteral(" About..."));
        QCOMPARE(child<QLabel>(&about, "lblVersion")->text(), QStringLiteral("Version: 1.0.0"));
        QCOMPARE(child<QPushButton>(&about, "cmdClose")->text(), QStringLiteral("&Close"));
        // The skin's form colour (F4F0EC, blue first) behind the data.
        QCOMPARE(child<QWidget>(&about, "fraData")->palette().color(QPalette::Window), QColor(0xEC, 0xF0, 0xF4));
        QVERIFY(TestSupport::saveScreenshot(&about, QStringLiteral("designer-frmAbout")));

        auto *mail = child<QLabel>(&about, "lblMail");
        // The mail link is triggered by a mouse click and the web link by focus plus Return; the
        // comparison expects both, in that order.
        QTest::mouseClick(mail, Qt::LeftButton);
        auto *web = child<QLabel>(&about, "lblUrl");
        web->setFocus();
        QTest::keyClick(web, Qt::Key_Return);
        QCOMPARE(opened, QList<QUrl>({QUrl(QStringLiteral("mailto:support@halvane.example")),
                                      QUrl(QStringLiteral("https://www.halvane.example/"))}));

        QTest::mouseClick(child<QPushButton>(&about, "cmdClose"), Qt::LeftButton);
        // Close only hides the box; it remains a live object until the end of the scope.
        QVERIFY(!about.isVisible());
    }

    void theAboutBoxSpeaksSpanish()
    {
        Ilbrand::cSettings().SetCurrentLanguage(QStringLiteral("ESP"));
        // Never shown: the texts checked below are already set at construction.
        frmAbout about;
        QCOMPARE(child<QLabel>(&about, "lblVersion")->text(), QStringLiteral("Versión: 1.0.0"));
        QCOMPARE(child<QPushButton>(&about, "cmdClose")->text(), QStringLiteral("&Cerrar"));
        // The window title stays in English even when the interface language is Spanish.
        QCOMPARE(about.windowTitle(), QStringLiteral(" About..."));
    }
};

// Supplies main: it creates the application object and runs each private slot, wrapping every test
// in init and cleanup.
QTEST_MAIN(DialogsTest)
#include "DialogsTest.moc"
