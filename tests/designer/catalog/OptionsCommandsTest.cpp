// The options and description-language commands of the designer, with their dialogs installed
// as the program installs them.
#include "designer/catalog/OptionsDialogs.h"
#include "designer/catalog/frmLanguageDoc.h"
#include "designer/catalog/frmOptions.h"
#include "designer/shell/CommandLine.h"
#include "designer/shell/Main.h"
#include "designer/shell/cApplication.h"
#include "designer/shell/frmInputDialog.h"
#include "designer/shell/frmMain.h"
#include "platform/com/ShownText.h"
#include "platform/outside/AnsweringPrompts.h"
#include "platform/outside/ApplicationNotifier.h"
#include "platform/outside/QtPrompts.h"
#include "settings/cSettings.h"
#include "sync/client/Registration.h"
#include "sync/client/cSynchronize.h"
#include "tests/support/SyncService.h"
#include "tests/support/KeyboardReach.h"
#include "tests/support/Screenshot.h"
#include "tests/support/TempSystemFolder.h"
#include "tests/support/WhenModal.h"
#include "tests/support/WindowsMade.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScopeGuard>
#include <QRegularExpression>
#include <QScreen>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>

using namespace Halvane;

namespace {

// A file that cannot be opened reads as an empty array, so a before-and-after comparison still
// runs.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Left-clicks the push button of that object name found anywhere under the widget; the modal
// handlers below use it because their dialogs are not kept in fields.
void click(QWidget *dialog, const char *name)
{
    QTest::mouseClick(dialog->findChild<QPushButton *>(QLatin1String(name)), Qt::LeftButton);
}

} // namespace

// Drives the options and documentation-language dialogs through the designer's own tool commands.
// Each case starts the program with General::Main and arms a whenModal handler. It then issues the
// tool click that opens the dialog modally and checks the recorded notifier events, the settings
// and what the prompts were asked.
class OptionsCommandsTest : public QObject {
    Q_OBJECT

private:
    // Made fresh in init and removed in cleanup once the application has ended; the settings file
    // lives in it.
    std::unique_ptr<TestSupport::TempSystemFolder> m_home;
    // Installed as the program's prompts in init; through it the cases check that no question was
    // asked.
    std::shared_ptr<Outside::AnsweringPrompts> m_prompts;
    // Notifier signals in the order they arrived, written as ChangeSkin(1), ChangeLanguage(0) or
    // DisconnectByError.
    QStringList m_events;
    // Counts the modal handlers that ran, so a case can tell that its dialog really opened rather
    // than the tool click returning at once.
    int m_driven = 0;

    // Null until start has run, which is why cleanup tests it.
    cApplication *app() { return General::App(); }
    QString settingsFile() const { return m_home->filePath(QStringLiteral("Ilbrand.xml")); }
    // The captions of the buttons of the program's own message boxes (one with Yes, No and
    // Cancel, one with OK) and the length that the note before a cut text gives, joined by "|".
    QStringList boxButtons(const QString &screenshot)
    {
        QStringList captions;
        // Real Qt message boxes, not the answering prompts installed in init, so that Qt's own
        // button captions show.
        Outside::QtPrompts prompts;
        for (const qint32 buttons : {Outside::vbYesNoCancel, Outside::vbOKOnly}) {
            // Runs once the box is shown and collects the captions of whichever of the four
            // standard buttons the box holds, in that fixed order. The two boxes therefore give
            // Yes, No and Cancel, then OK.
            whenModal<QMessageBox>(this, [&](QMessageBox *box) {
                for (const QMessageBox::StandardButton each :
                     {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel, QMessageBox::Ok}) {
                    if (QAbstractButton *button = box->button(each))
                        captions.append(button->text());
                }
                if (buttons == Outside::vbYesNoCancel)
                    QVERIFY(TestSupport::saveScreenshot(box, QStringLiteral("designer-msgbox-") + screenshot));
                // Pressing any button closes the box, so MsgBox returns and the loop goes on to
                // the next box.
                box->buttons().constFirst()->click();
            });
            (void)prompts.MsgBox(QStringLiteral("Question"), buttons, QStringLiteral("Halvane"));
        }
        return captions;
    }
    QString writtenByQt(const QString &screenshot)
    {
        // A 75000-character line is cut, so shownLine puts its note before it; only the note's
        // number is kept.
        const QString note = Com::shownLine(QString(75000, QLatin1Char('x')), Com::defaultCutNote());
        // Takes the first run that starts and ends with a digit, with digits, dots or commas
        // between: 75,000 in English or 75.000 in Spanish.
        const QString length = QRegularExpression(QStringLiteral("\\d[\\d.,]*\\d")).match(note).captured();
        // For English this gives &Yes|&No|Cancel|OK|75,000.
        return (boxButtons(screenshot) << length).join(QLatin1Char('|'));
    }
    QString statusText() { return app()->ofrmMain()->findChild<QLabel *>(QStringLiteral("Connect"))->text(); }

    void start()
    {
        QVERIFY(General::Main());
        QVERIFY(app());
        // Each signal is recorded as it arrives, so the cases compare both which signals were
        // raised and their order.
        Outside::ApplicationNotifier *notifier = app()->oNotifier();
        connect(notifier, &Outside::ApplicationNotifier::ChangeSkin, this,
                [this](bool changed) { m_events.append(QStringLiteral("ChangeSkin(%1)").arg(changed ? 1 : 0)); });
        connect(notifier, &Outside::ApplicationNotifier::ChangeLanguage, this,
                [this](bool changed) { m_events.append(QStringLiteral("ChangeLanguage(%1)").arg(changed ? 1 : 0)); });
        connect(notifier, &Outside::ApplicationNotifier::DisconnectByError, this,
                [this] { m_events.append(QStringLiteral("DisconnectByError")); });
    }

private slots:
    void initTestCase()
    {
        Gorstel::registerAll();
        // The options dialogs are installed as the program installs them, once for every case.
        installOptionsDialogs();
        // The process-end hook is set to one that ignores its exit code.
        General::setProcessEnd([](int) {});
    }

    void init()
    {
        // Every case gets its own system folder and its own prompts, so settings written by one
        // case never reach the next.
        m_home = std::make_unique<TestSupport::TempSystemFolder>();
        m_prompts = std::make_shared<Outside::AnsweringPrompts>();
        Outside::Prompts::install(m_prompts);
        General::SetCommand(QString());
        m_events.clear();
        m_driven = 0;
    }

    void cleanup()
    {
        // Only a case that called start has an application to end.
        if (app()) {
            General::EndApplication();
            // Events posted while the application ended are handled before the folder under it is
            // removed.
            QCoreApplication::processEvents();
        }
        m_home.reset();
    }

    void acceptingTheOptionsWhileConnectedDropsTheConnection()
    {
        // A local synchronization service for the client to connect to; it lives until the case
        // ends.
        TestSupport::SyncService service;
        start();
        const std::shared_ptr<Gorstel::cSynchronize> sync = app()->GetSynchronize();
        sync->setUrl(service.baseUrl());
        sync->setUsrId(QStringLiteral("demo"));
        sync->setPassword(QStringLiteral("demo"));
        QVERIFY(sync->Connect());
        // The status bar is set by hand to the connected state, so the later Offline text shows
        // that the disconnection changed it.
        app()->ofrmMain()->ChangeStatusBarConnectStatus(true, QStringLiteral("Connected To : ") + sync->Url());

        whenModal<frmOptions>(this, [this](frmOptions *dialog) {
            ++m_driven;
            // Page 2 is the skins page; choosing Slate and accepting makes the skin differ from
            // the applied one.
            dialog->findChild<QTabWidget *>(QStringLiteral("ssOptions"))->setCurrentIndex(2);
            auto *skins = dialog->findChild<QTableWidget *>(QStringLiteral("dtSkins"));
            skins->setCurrentItem(skins->findItems(QStringLiteral("Slate"), Qt::MatchExactly).first());
            click(dialog, "cmdSelectSkin");
            click(dialog, "cmdOk");
        });
        // Opens the options dialog modally; the call returns after the handler has pressed OK.
        app()->oToolMain_ToolClick(QStringLiteral("ID_Options"));
        QCOMPARE(m_driven, 1);
        // A changed skin while connected gives ChangeSkin(1), then ChangeLanguage(0) for the
        // unchanged language, then the dropped connection.
        QCOMPARE(m_events, QStringList({QStringLiteral("ChangeSkin(1)"), QStringLiteral("ChangeLanguage(0)"),
                                        QStringLiteral("DisconnectByError")}));
        QVERIFY(!sync->IsConnected());
        QCOMPARE(statusText(), QStringLiteral("Offline"));
        // A skin object is available, and the stored current skin is Slate.
        QCOMPARE(Ilbrand::cSettings().GetSkin() != nullptr, true);
        QString skin;
        (void)Ilbrand::cSettings().GetSkinsAvailables(skin);
        QCOMPARE(skin, QStringLiteral("Slate"));
        // Dropping the connection asks the user nothing.
        QVERIFY(m_prompts->questions().isEmpty());

        // Offline, accepting leaves the connection state alone.
        m_events.clear();
        whenModal<frmOptions>(this, [this](frmOptions *dialog) {
            ++m_driven;
            click(dialog, "cmdOk");
        });
        // Accepting with nothing changed reports both flags as 0 and raises no DisconnectByError.
        app()->oToolMain_ToolClick(QStringLiteral("ID_Options"));
        QCOMPARE(m_driven, 2);
        QCOMPARE(m_events, QStringList({QStringLiteral("ChangeSkin(0)"), QStringLiteral("ChangeLanguage(0)")}));
    }

    // The dialog is made over the designer, where it then shows, and applying the other
    // language leaves it there, the same size, in either language. Under a window manager
    // (scripts/under-window-manager) the window manager must keep it there as well: a shown
    // window that is resized is placed anew.
    void theDialogStaysWhereItOpened_data() { TestSupport::addInterfaceLanguages(); }

    void theDialogStaysWhereItOpened()
    {
        QFETCH(QString, language);
        // The other of the two interface languages, the one applied inside the dialog.
        const QString other = language == QLatin1String("ENG") ? QStringLiteral("ESP") : QStringLiteral("ENG");
        // Set before start, so the designer and the dialog open in this language.
        Ilbrand::cSettings().SetCurrentLanguage(language);
        start();
        QWidget *main = app()->ofrmMain();
        // A fixed place and size for the designer, so that where the dialog is made can be checked
        // against it.
        main->setGeometry(40, 30, 740, 540);
        QVERIFY(QTest::qWaitForWindowExposed(main));
        // Gives, through madeAt, the place a window had when it was created.
        const TestSupport::WindowsMade made;
        QRect madeAt;
        QRect placed;
        QRect applied;
        whenModal<frmOptions>(this, [&](frmOptions *dialog) {
            ++m_driven;
            // Closed whatever the checks find, so that the case ends.
            const auto closing = qScopeGuard([&] { click(dialog, "cmdCancel"); });
            madeAt = made.madeAt(dialog);
            // Where the dialog put itself before it showed.
            placed = dialog->frameGeometry();
            QVERIFY(QTest::qWaitForWindowExposed(dialog));
            // Waits for the window manager to settle, and fails if it leaves the dialog anywhere
            // but where the dialog placed itself.
            QTRY_COMPARE(dialog->frameGeometry(), placed);
            // Page 1 holds the languages; applying the other language re-captions the dialog,
            // which can change its size.
            dialog->findChild<QTabWidget *>(QStringLiteral("ssOptions"))->setCurrentIndex(1);
            auto *languages = dialog->findChild<QTableWidget *>(QStringLiteral("dtLanguages"));
            languages->setCurrentItem(languages->findItems(other, Qt::MatchExactly).first());
            click(dialog, "cmdSelectLanguage");
            click(dialog, "cmdApplyLanguage");
            QTRY_COMPARE(dialog->frameGeometry(), placed);
            applied = dialog->frameGeometry();
            // One picture of the designer with the dialog over it, covering the union of both
            // frames. Each grab is painted at its offset from the union's corner: a designer frame
            // at (40,30) and a dialog frame at (200,150) put the dialog at (160,120).
            const QRect screen = main->frameGeometry() | applied;
            QPixmap shown(screen.size());
            QPainter painter(&shown);
            painter.drawPixmap(main->frameGeometry().topLeft() - screen.topLeft(), main->grab());
            painter.drawPixmap(applied.topLeft() - screen.topLeft(), dialog->grab());
            painter.end();
            QVERIFY(TestSupport::saveScreenshot(shown, QStringLiteral("designer-frmOptions-applied-over-") + language));
        });
        app()->oToolMain_ToolClick(QStringLiteral("ID_Options"));
        QCOMPARE(m_driven, 1);
        // The dialog was made over the designer: the centre of its first place lies inside the
        // designer's frame.
        QVERIFY2(main->frameGeometry().contains(madeAt.center()),
                 qPrintable(QStringLiteral("made at %1,%2").arg(madeAt.x()).arg(madeAt.y())));
        // After applying, the dialog lies wholly within the screen's available area.
        QVERIFY2(main->screen()->availableGeometry().contains(applied),
                 qPrintable(QStringLiteral("%1,%2 %3x%4 off the screen")
                                .arg(applied.x())
                                .arg(applied.y())
                                .arg(applied.width())
                                .arg(applied.height())));
        // Neither applying nor the window manager moved or resized it.
        QCOMPARE(applied, placed);
    }

    // What Qt writes itself follows the interface language, at start and once another is applied:
    // the buttons of a message box and the length in the note before a cut text.
    void qtsOwnTextsFollowTheInterfaceLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("other");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("otherShown");
        const QString english = QStringLiteral("&Yes|&No|Cancel|OK|75,000");
        const QString spanish = QStringLiteral("&Sí|&No|Cancelar|Aceptar|75.000");
        QTest::newRow("ENG") << QStringLiteral("ENG") << QStringLiteral("ESP") << english << spanish;
        QTest::newRow("ESP") << QStringLiteral("ESP") << QStringLiteral("ENG") << spanish << english;
    }

    void qtsOwnTextsFollowTheInterfaceLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QString, other);
        QFETCH(QString, shown);
        QFETCH(QString, otherShown);
        // Set before start, so Qt's texts are first checked in the starting language.
        Ilbrand::cSettings().SetCurrentLanguage(language);
        start();
        QCOMPARE(writtenByQt(language), shown);

        // Applies the other language from page 1 and accepts, which switches Qt's own texts as
        // well.
        whenModal<frmOptions>(this, [this, &other](frmOptions *dialog) {
            ++m_driven;
            dialog->findChild<QTabWidget *>(QStringLiteral("ssOptions"))->setCurrentIndex(1);
            auto *languages = dialog->findChild<QTableWidget *>(QStringLiteral("dtLanguages"));
            languages->setCurrentItem(languages->findItems(other, Qt::MatchExactly).first());
            click(dialog, "cmdSelectLanguage");
            click(dialog, "cmdApplyLanguage");
            click(dialog, "cmdOk");
        });
        app()->oToolMain_ToolClick(QStringLiteral("ID_Options"));
        QCOMPARE(m_driven, 1);
        // The screenshot name is prefixed with applied-, to keep it apart from the one taken at
        // start.
        QCOMPARE(writtenByQt(QStringLiteral("applied-") + other), otherShown);
    }

    void theLanguageEditorWritesOnlyWhenAccepted()
    {
        start();
        // The settings file's bytes before the editor opens, for the cancelled edit to be compared
        // against.
        const QByteArray before = readAll(settingsFile());
        whenModal<frmLanguageDoc>(this, [this](frmLanguageDoc *dialog) {
            ++m_driven;
            // Armed before cmdNew, whose click opens the input dialog modally; the new language's
            // code fr is typed and accepted.
            whenModal<frmInputDialog>(this, [](frmInputDialog *input) {
                QTest::keyClicks(input->findChild<QLineEdit *>(QStringLiteral("txtTexto")), QStringLiteral("fr"));
                click(input, "cmdOk");
            });
            click(dialog, "cmdNew");
            // Cancelling after adding fr must leave the settings file byte for byte as before.
            click(dialog, "cmdCancel");
        });
        app()->oToolMain_ToolClick(QStringLiteral("ID_DocumentationLanguages"));
        QCOMPARE(m_driven, 1);
        QCOMPARE(readAll(settingsFile()), before);

        whenModal<frmLanguageDoc>(this, [this](frmLanguageDoc *dialog) {
            ++m_driven;
            whenModal<frmInputDialog>(this, [](frmInputDialog *input) {
                QTest::keyClicks(input->findChild<QLineEdit *>(QStringLiteral("txtTexto")), QStringLiteral("fr"));
                click(input, "cmdOk");
            });
            click(dialog, "cmdNew");
            auto *tree = dialog->findChild<QTreeWidget *>(QStringLiteral("TreeLanguages"));
            // Item 2 is the third language, the fr just added after ENG and ESP, as the stored
            // list below shows.
            tree->setCurrentItem(tree->topLevelItem(2));
            click(dialog, "cmdSetAsDefault");
            click(dialog, "cmdOk");
        });
        app()->oToolMain_ToolClick(QStringLiteral("ID_DocumentationLanguages"));
        QCOMPARE(m_driven, 2);
        QStringList stored;
        // Each stored language is read as its LanguageId and its Default flag, joined by a colon.
        for (const Xml::Node &language : Ilbrand::cSettings().GetLanguages().childNodes())
            stored.append(language.selectSingleNode(QStringLiteral("LanguageId")).text() + QLatin1Char(':')
                          + language.selectSingleNode(QStringLiteral("Default")).text());
        // Only fr is the default after accepting; ENG and ESP are stored with 0.
        QCOMPARE(stored, QStringList({QStringLiteral("ENG:0"), QStringLiteral("ESP:0"), QStringLiteral("fr:1")}));
        QVERIFY(m_prompts->questions().isEmpty());
    }
};

QTEST_MAIN(OptionsCommandsTest)
#include "OptionsCommandsTest.moc"
