/*
 * Widget tests of frmOptions opened on its own, outside the designer. Settings live in a temporary
 * system folder, questions are answered by AnsweringPrompts, and every notifier signal is recorded
 * in order. Each case edits Ilbrand.xml directly where it needs a starting state, then opens a
 * fresh dialog with open. It drives controls by object name, bringing their page to the front
 * first. It then compares the grids, captions and geometry shown, the settings file as written,
 * the recorded events and the questions asked. Several cases run once for each interface language,
 * ENG and ESP.
 */
#include "designer/catalog/frmOptions.h"
#include "designer/shell/AppTitle.h"
#include "platform/outside/AnsweringPrompts.h"
#include "platform/outside/ApplicationNotifier.h"
#include "platform/outside/Encode.h"
#include "platform/xml/Dom.h"
#include "settings/cSettings.h"
#include "tests/support/KeyboardReach.h"
#include "tests/support/Screenshot.h"
#include "tests/support/TempSystemFolder.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <algorithm>
#include <functional>

using namespace Halvane;
using Outside::AnsweringPrompts;

namespace {

// A missing or unreadable file reads as an empty array.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Creates the file, or empties an existing one; a file that cannot be written ends the run.
void touch(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
}

// The notifier's events as the dialog raised them.
QStringList *recordEvents(Outside::ApplicationNotifier &notifier)
{
    // Allocated here and freed by the destroyed connection below, so the list lives exactly as
    // long as the notifier.
    auto *events = new QStringList;
    // Turns a flag into the suffix (true) or (false).
    auto flag = [](bool value) { return value ? QStringLiteral("(true)") : QStringLiteral("(false)"); };
    QObject::connect(&notifier, &Outside::ApplicationNotifier::ChangeSkin, &notifier,
                     [=](bool changed) { events->append(QStringLiteral("ChangeSkin") + flag(changed)); });
    QObject::connect(&notifier, &Outside::ApplicationNotifier::ChangeLanguage, &notifier,
                     [=](bool changed) { events->append(QStringLiteral("ChangeLanguage") + flag(changed)); });
    QObject::connect(&notifier, &Outside::ApplicationNotifier::ChangeSkinNow, &notifier,
                     [=] { events->append(QStringLiteral("ChangeSkinNow")); });
    QObject::connect(&notifier, &Outside::ApplicationNotifier::ChangeLanguageNow, &notifier,
                     [=] { events->append(QStringLiteral("ChangeLanguageNow")); });
    QObject::connect(&notifier, &Outside::ApplicationNotifier::DisconnectByError, &notifier,
                     [=] { events->append(QStringLiteral("DisconnectByError")); });
    QObject::connect(&notifier, &QObject::destroyed, [=] { delete events; });
    return events;
}

// One grid row as compared: its first-column text and whether it is bold, bold marking the current
// choice.
struct Row {
    QString text;
    bool bold;
    bool operator==(const Row &other) const { return text == other.text && bold == other.bold; }
};

// Every row's first column, in the grid's order; other columns are not compared.
QList<Row> rowsOf(const QTableWidget *grid)
{
    QList<Row> rows;
    for (int i = 0; i < grid->rowCount(); ++i)
        rows.append({grid->item(i, 0)->text(), grid->item(i, 0)->font().bold()});
    return rows;
}

// The controls that take a mnemonic (buttons and check boxes with a caption, labels that name a
// box) and show none in their caption.
QStringList withoutMnemonic(const QWidget *window)
{
    QStringList found;
    // Tool buttons and empty captions are left out; every other button must carry an ampersand.
    for (const QAbstractButton *button : window->findChildren<QAbstractButton *>()) {
        const QString caption = button->text();
        if (!qobject_cast<const QToolButton *>(button) && !caption.isEmpty() && !caption.contains(QLatin1Char('&')))
            found.append(button->objectName());
    }
    for (const QLabel *label : window->findChildren<QLabel *>()) {
        // Only labels with a buddy name a control, so only they need a mnemonic.
        if (label->buddy() && !label->text().contains(QLatin1Char('&')))
            found.append(label->objectName());
    }
    return found;
}

} // namespace

class OptionsTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TestSupport::TempSystemFolder> m_home;
    std::shared_ptr<AnsweringPrompts> m_prompts;
    // Handed to the dialog in open; its destroyed signal also frees the event list.
    std::unique_ptr<Outside::ApplicationNotifier> m_notifier;
    // Owned by m_notifier through recordEvents, so it is valid only while the notifier lives.
    QStringList *m_events = nullptr;
    // Replaced by each open, and reset in cleanup before the notifier it was given.
    std::unique_ptr<frmOptions> m_dialog;

    QString settingsFile() const { return m_home->filePath(QStringLiteral("Ilbrand.xml")); }

    // The settings file's text at a path ("" when the element is missing).
    QString stored(const QString &path) const
    {
        // An unreadable file yields (unreadable), so that case is told apart from a missing
        // element, which yields an empty string.
        Xml::Document document;
        if (!document.load(settingsFile()))
            return QStringLiteral("(unreadable)");
        const Xml::Node node = document.selectSingleNode(QStringLiteral("/Settings/") + path);
        return node ? node.text() : QString();
    }
    // The element at a path under /Settings, or a null node when the file cannot be loaded or the
    // path is absent.
    Xml::Node storedNode(const QString &path) const
    {
        Xml::Document document;
        if (!document.load(settingsFile()))
            return {};
        return document.selectSingleNode(QStringLiteral("/Settings/") + path);
    }
    // Replaces the stored text of an element of the settings file.
    void store(const QString &path, const QString &text)
    {
        Xml::Document document;
        QVERIFY(document.load(settingsFile()));
        Xml::Node node = document.selectSingleNode(QStringLiteral("/Settings/") + path);
        QVERIFY2(node, qPrintable(path));
        node.setText(text);
        document.save(settingsFile());
    }
    // Replaces the whole element at a path under /Settings, children and all, with the root of an
    // XML fragment.
    void storeXml(const QString &path, const QString &xml)
    {
        Xml::Document fragment;
        QVERIFY(fragment.loadXML(xml));
        Xml::Document document;
        QVERIFY(document.load(settingsFile()));
        Xml::Node old = document.selectSingleNode(QStringLiteral("/Settings/") + path);
        QVERIFY2(old, qPrintable(path));
        old.parentNode().replaceChild(fragment.documentElement(), old);
        document.save(settingsFile());
    }

    void open()
    {
        // Any earlier dialog is destroyed here as the new one takes its place.
        m_dialog = std::make_unique<frmOptions>();
        m_dialog->setONotifier(m_notifier.get());
        m_dialog->show();
        m_dialog->activateWindow();
        // Waits until the dialog is the active window, so that key clicks reach it.
        QVERIFY(QTest::qWaitForWindowActive(m_dialog.get()));
    }
    // Brings the page that holds the control to the front.
    void reveal(QWidget *widget) const
    {
        auto *tabs = control<QTabWidget>("ssOptions");
        for (int i = 0; i < tabs->count(); ++i) {
            // A widget that lies on no page leaves the current page as it was.
            if (tabs->widget(i)->isAncestorOf(widget))
                tabs->setCurrentIndex(i);
        }
    }
    template <class W>
    W *control(const char *name) const
    {
        W *found = m_dialog->findChild<W *>(QLatin1String(name));
        // A wrong name ends the whole run with the name shown, rather than giving back null.
        if (!found)
            qFatal("no control %s", name);
        return found;
    }
    void click(const char *name) const
    {
        auto *button = control<QPushButton>(name);
        // The page is brought forward first, so the button is shown when it is clicked.
        reveal(button);
        QTest::mouseClick(button, Qt::LeftButton);
    }
    void selectRow(const char *grid, const QString &text) const
    {
        auto *table = control<QTableWidget>(grid);
        reveal(table);
        // Uses the first cell whose text matches exactly; a text that is not found fails the case,
        // naming that text.
        const QList<QTableWidgetItem *> items = table->findItems(text, Qt::MatchExactly);
        QVERIFY2(!items.isEmpty(), qPrintable(text));
        table->setCurrentItem(items.first());
    }
    void check(const char *name) const
    {
        auto *box = control<QCheckBox>(name);
        reveal(box);
        // On the box itself: the check box takes clicks on its indicator and caption only.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
    }
    // A root of treePaths by index, or, with a child of 0 or more, one of its folders; roots 0, 1
    // and 2 are Application Languages, Skins and Templates.
    QTreeWidgetItem *pathNode(int root, int child = -1) const
    {
        QTreeWidgetItem *node = control<QTreeWidget>("treePaths")->topLevelItem(root);
        return child < 0 ? node : node->child(child);
    }
    // The in-place editor of treePaths, when one is open.
    QLineEdit *editor() const
    {
        // Hidden line edits are passed over; the first visible one is the open editor.
        for (QLineEdit *each : control<QTreeWidget>("treePaths")->findChildren<QLineEdit *>()) {
            if (each->isVisible())
                return each;
        }
        return nullptr;
    }
    bool editing() const { return editor() != nullptr; }

private slots:
    void init()
    {
        m_home = std::make_unique<TestSupport::TempSystemFolder>();
        m_prompts = std::make_shared<AnsweringPrompts>();
        Outside::Prompts::install(m_prompts);
        General::SetAppTitle(QStringLiteral("Halvane"));
        m_notifier = std::make_unique<Outside::ApplicationNotifier>();
        // The event list belongs to this notifier and goes with it.
        m_events = recordEvents(*m_notifier);
    }

    void cleanup()
    {
        // The dialog goes first because it holds the notifier given to it in open; the folder goes
        // last.
        m_dialog.reset();
        m_notifier.reset();
        m_home.reset();
    }

    void opensWithTheInstalledLanguagesAndSkinsMarked()
    {
        // Two skins whose extensions differ in case, with Slate removed, leave B, Morvex and a in
        // the skins grid.
        touch(m_home->filePath(QStringLiteral("Skins/a.sk")));
        touch(m_home->filePath(QStringLiteral("Skins/B.SK")));
        QFile::remove(m_home->filePath(QStringLiteral("Skins/Slate.sk")));
        const Ilbrand::cSettings settings;
        struct Case {
            const char *name;
            QString language;
            QString skin;
            QList<Row> languages;
            QList<Row> skins;
            QString okCaption;
            QString firstTab;
        };
        // In the first case the skin " b " marks B despite the blanks and the case, and ESP gives
        // the Spanish captions. In the second case "eng" marks no language, and with no language
        // file the English captions stay.
        const QList<Case> cases = {
            {"exact language, skin with blanks and in other case", QStringLiteral("ESP"), QStringLiteral(" b "),
             {{QStringLiteral("ENG"), false}, {QStringLiteral("ESP"), true}},
             {{QStringLiteral("B"), true}, {QStringLiteral("Morvex"), false}, {QStringLiteral("a"), false}},
             QStringLiteral("&Aceptar"), QStringLiteral("Carpetas")},
            {"language in other case: not marked, no language file", QStringLiteral("eng"), QStringLiteral("A"),
             {{QStringLiteral("ENG"), false}, {QStringLiteral("ESP"), false}},
             {{QStringLiteral("B"), false}, {QStringLiteral("Morvex"), false}, {QStringLiteral("a"), true}},
             QStringLiteral("&Ok"), QStringLiteral("Paths")},
        };
        for (const Case &c : cases) {
            // Written before each open, so each case's dialog reads its own settings.
            settings.SetCurrentLanguage(c.language);
            settings.SetCurrentSkin(c.skin);
            open();
            QCOMPARE(rowsOf(control<QTableWidget>("dtLanguages")), c.languages);
            QList<Row> skins = rowsOf(control<QTableWidget>("dtSkins"));
            // Sorted in QString's case-sensitive order so that the grid's own order doesn't
            // matter: B, Morvex, then a.
            std::sort(skins.begin(), skins.end(), [](const Row &a, const Row &b) { return a.text < b.text; });
            QCOMPARE(skins, c.skins);
            QVERIFY2(control<QPushButton>("cmdOk")->text() == c.okCaption, c.name);
            QVERIFY2(control<QTabWidget>("ssOptions")->tabText(0) == c.firstTab, c.name);
            // In both languages every captioned control must have a mnemonic.
            QVERIFY2(withoutMnemonic(m_dialog.get()).isEmpty(),
                     qPrintable(QLatin1String(c.name) + QStringLiteral(": ") + withoutMnemonic(m_dialog.get()).join(QLatin1Char(' '))));
        }
        // Without a language file every tab keeps its built-in caption.
        QStringList tabs;
        for (int i = 0; i < control<QTabWidget>("ssOptions")->count(); ++i)
            tabs.append(control<QTabWidget>("ssOptions")->tabText(i));
        QCOMPARE(tabs, QStringList({QStringLiteral("Paths"), QStringLiteral("Application Languages"),
                                    QStringLiteral("Skins"), QStringLiteral("Recent Used Files"),
                                    QStringLiteral("Synchronization Servers"), QStringLiteral("Connection Settings")}));
        // The built-in title, leading blank included.
        QCOMPARE(m_dialog->windowTitle(), QStringLiteral(" Options"));
        // Opening alone raises no event and asks nothing.
        QVERIFY(m_events->isEmpty());
        QVERIFY(m_prompts->questions().isEmpty());
    }

    void everyPageAsTheUserSeesIt()
    {
        Ilbrand::cSettings settings;
        // Two recent files and one server, so the recent-files and servers pages show rows in the
        // screenshots.
        settings.AddRecentUsedFile(QStringLiteral("/home/ana/jobs/daily.mjf"));
        settings.AddRecentUsedFile(QStringLiteral("/home/ana/catalogs/sales.mcf"));
        storeXml(QStringLiteral("Servers"),
                 QStringLiteral("<Servers><Server><Url>http://sync.example/jobsync</Url><FunctionFile>f</FunctionFile>"
                                "</Server></Servers>"));
        open();
        auto *tabs = control<QTabWidget>("ssOptions");
        // The Application Languages root is opened, so the paths screenshot shows a folder under
        // it.
        pathNode(0)->setExpanded(true);
        for (int i = 0; i < tabs->count(); ++i) {
            tabs->setCurrentIndex(i);
            // One screenshot per page, named after the page widget's object name.
            QVERIFY(TestSupport::saveScreenshot(m_dialog.get(),
                                                QStringLiteral("designer-frmOptions-") + tabs->widget(i)->objectName()));
        }
    }

    // The roots of the folders tree are fixed texts, whatever the interface language it opened
    // in or the one applied; the folders under them are the settings' own.
    void thePathsTreeKeepsItsFixedRoots_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("other");
        QTest::newRow("ENG") << QStringLiteral("ENG") << QStringLiteral("ESP");
        QTest::newRow("ESP") << QStringLiteral("ESP") << QStringLiteral("ENG");
    }

    void thePathsTreeKeepsItsFixedRoots()
    {
        QFETCH(QString, language);
        QFETCH(QString, other);
        const QStringList roots = {QStringLiteral("Application Languages"), QStringLiteral("Skins"),
                                   QStringLiteral("Templates")};
        // The captions of the three roots, in order.
        auto shownRoots = [this] {
            QStringList shown;
            for (int i = 0; i < 3; ++i)
                shown.append(pathNode(i)->text(0));
            return shown;
        };
        Ilbrand::cSettings().SetCurrentLanguage(language);
        open();
        QCOMPARE(shownRoots(), roots);
        // Every root is opened, so the screenshot shows each folder.
        for (int i = 0; i < 3; ++i)
            pathNode(i)->setExpanded(true);
        QVERIFY(TestSupport::saveScreenshot(m_dialog.get(), QStringLiteral("designer-frmOptions-paths-") + language));

        // Applying the other language re-captions the dialog but must not touch the roots.
        selectRow("dtLanguages", other);
        click("cmdSelectLanguage");
        click("cmdApplyLanguage");
        QCOMPARE(shownRoots(), roots);
        // The folder under the first root is the stored languages path, not a translated text.
        QCOMPARE(pathNode(0, 0)->text(0), Ilbrand::cSettings().GetPathLanguages());
    }

    // Without a mouse: Tab reaches every control of every page, and no two captions shown
    // together share a mnemonic, in either language.
    void everyPageIsUsedFromTheKeyboard_data() { TestSupport::addInterfaceLanguages(); }

    void everyPageIsUsedFromTheKeyboard()
    {
        QFETCH(QString, language);
        Ilbrand::cSettings().SetCurrentLanguage(language);
        open();
        // Any faults are listed one per line in the failure message.
        const QStringList faults = TestSupport::keyboardFaults(m_dialog.get());
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
        QVERIFY2(withoutMnemonic(m_dialog.get()).isEmpty(), qPrintable(withoutMnemonic(m_dialog.get()).join(QLatin1Char(' '))));
    }

    // Every button is as wide as its caption needs, with room beside it, in either language.
    void buttonsKeepRoomBesideTheirCaptions()
    {
        // Both languages run in one case; the dialog is reopened for each.
        for (const QString &language : {QStringLiteral("ENG"), QStringLiteral("ESP")}) {
            Ilbrand::cSettings().SetCurrentLanguage(language);
            open();
            auto *tabs = control<QTabWidget>("ssOptions");
            for (int i = 0; i < tabs->count(); ++i) {
                tabs->setCurrentIndex(i);
                for (const QPushButton *button : tabs->widget(i)->findChildren<QPushButton *>()) {
                    // Ampersands are removed because they are not drawn; they only underline the
                    // letter after them.
                    const QString caption = QString(button->text()).remove(QLatin1Char('&'));
                    const QString shown = language + QStringLiteral(": ") + caption;
                    // Waits for the layout to give the button at least its size hint.
                    QTRY_VERIFY2(button->width() >= button->sizeHint().width(), qPrintable(shown));
                    const int room = button->width() - button->fontMetrics().horizontalAdvance(caption);
                    // The spare width must be at least three average characters: with a 7-pixel
                    // average and a 60-pixel caption, the button needs 81 pixels.
                    QVERIFY2(room >= 3 * button->fontMetrics().averageCharWidth(), qPrintable(shown));
                }
            }
            // Destroyed here so that the next language opens a new dialog.
            m_dialog.reset();
        }
    }

    void selectingMovesTheMarkAndApplyingWritesAtOnce()
    {
        open();
        // Row 0, ENG, starts bold as the stored language.
        QCOMPARE(control<QTableWidget>("dtLanguages")->item(0, 0)->font().bold(), true);
        selectRow("dtLanguages", QStringLiteral("ESP"));
        // Selecting only moves the bold mark: the file still says ENG and nothing is raised.
        click("cmdSelectLanguage");
        QCOMPARE(rowsOf(control<QTableWidget>("dtLanguages")),
                 QList<Row>({{QStringLiteral("ENG"), false}, {QStringLiteral("ESP"), true}}));
        QCOMPARE(stored(QStringLiteral("Default/Language")), QStringLiteral("ENG"));
        QVERIFY(m_events->isEmpty());

        // Applying writes the language at once and raises ChangeLanguageNow, and the dialog
        // re-captions itself in Spanish.
        click("cmdApplyLanguage");
        QCOMPARE(stored(QStringLiteral("Default/Language")), QStringLiteral("ESP"));
        QCOMPARE(*m_events, QStringList{QStringLiteral("ChangeLanguageNow")});
        QCOMPARE(m_dialog->windowTitle(), QStringLiteral(" Opciones"));
        QCOMPARE(control<QPushButton>("cmdCancel")->text(), QStringLiteral("&Cancelar"));
        // The dialog widens for the new language's tab captions: none goes behind scroll arrows.
        const QTabBar *bar = control<QTabWidget>("ssOptions")->tabBar();
        QTRY_VERIFY(bar->width() >= bar->sizeHint().width());
        QVERIFY(TestSupport::saveScreenshot(m_dialog.get(), QStringLiteral("designer-frmOptions-applied-ESP")));

        // A skin chosen by Enter in its grid, applied, then the dialog accepted: nothing is reported
        // as changed on closing and neither setting is written again.
        auto *skins = control<QTableWidget>("dtSkins");
        selectRow("dtSkins", QStringLiteral("Slate"));
        skins->setFocus();
        // Return in the skins grid chooses the row's skin without closing the dialog.
        QTest::keyClick(skins, Qt::Key_Return);
        QVERIFY(m_dialog->isVisible());
        // Applying writes Slate and raises ChangeSkinNow.
        click("cmdApply");
        QCOMPARE(stored(QStringLiteral("Default/Skin")), QStringLiteral("Slate"));
        click("cmdOk");
        QVERIFY(!m_dialog->isVisible());
        // The two Now events came from the two applies; on OK each setting already equals its
        // applied value, so both closing events say false.
        QCOMPARE(*m_events, QStringList({QStringLiteral("ChangeLanguageNow"), QStringLiteral("ChangeSkinNow"),
                                         QStringLiteral("ChangeSkin(false)"), QStringLiteral("ChangeLanguage(false)")}));
        QVERIFY(m_prompts->questions().isEmpty());
    }

    void applyingWithoutSelectingWritesAgainAndCancelKeepsIt()
    {
        open();
        // Apply with no new choice still writes the current skin, Morvex, and still raises
        // ChangeSkinNow.
        click("cmdApply");
        QCOMPARE(stored(QStringLiteral("Default/Skin")), QStringLiteral("Morvex"));
        QCOMPARE(*m_events, QStringList{QStringLiteral("ChangeSkinNow")});
        selectRow("dtSkins", QStringLiteral("Slate"));
        click("cmdSelectSkin");
        // Cancelling after choosing Slate keeps Morvex in the file, marks the dialog as cancelled
        // and raises only ChangeSkin(false).
        click("cmdCancel");
        QVERIFY(!m_dialog->isVisible());
        QVERIFY(m_dialog->Cancelado());
        QCOMPARE(stored(QStringLiteral("Default/Skin")), QStringLiteral("Morvex"));
        QCOMPARE(*m_events, QStringList({QStringLiteral("ChangeSkinNow"), QStringLiteral("ChangeSkin(false)")}));
    }

    void cancelLeavesTheSettingsFileAsItWas()
    {
        Ilbrand::cSettings().AddRecentUsedFile(QStringLiteral("/jobs/a.mjf"));
        storeXml(QStringLiteral("Servers"),
                 QStringLiteral("<Servers><Server><Url>http://a.example/s</Url><FunctionFile>x</FunctionFile>"
                                "</Server></Servers>"));
        // The file's bytes after the setup writes, compared again after the cancel.
        const QByteArray before = readAll(settingsFile());
        open();
        selectRow("dtSkins", QStringLiteral("Slate"));
        click("cmdSelectSkin");
        selectRow("dtLanguages", QStringLiteral("ESP"));
        click("cmdSelectLanguage");
        control<QListWidget>("lstvMRU")->setCurrentRow(0);
        // The answer is queued before the click, so the deletion's question is answered yes.
        m_prompts->answerMsgBox(Outside::vbYes);
        click("cmdDeleteMRU");
        control<QSpinBox>("pvTimeOut")->setValue(5);
        control<QCheckBox>("chkUseProxy")->setChecked(true);
        // Escape cancels the dialog; the deletion, time-out and proxy edits made before it must
        // not reach the file.
        QTest::keyClick(m_dialog.get(), Qt::Key_Escape);
        QVERIFY(!m_dialog->isVisible());
        QCOMPARE(readAll(settingsFile()), before);
        // Cancelling raises ChangeSkin(false) alone, as in the case above.
        QCOMPARE(*m_events, QStringList{QStringLiteral("ChangeSkin(false)")});
    }

    void okWritesEveryPage_data()
    {
        // One row per case name; the tag picks the case, and the column only gives each row a
        // value.
        QTest::addColumn<int>("row");
        for (const char *name : {"every recent file deleted", "recent files trimmed, not lower-cased",
                                 "server URLs lower-cased, function file recomputed", "the only server deleted",
                                 "proxy on: trimmed texts and an enciphered password", "proxy off",
                                 "time-out and SSL", "edited folder"})
            QTest::newRow(name) << 0;
    }
    void okWritesEveryPage()
    {
        // The data tag names the case that runs below.
        const QString name = QString::fromLatin1(QTest::currentDataTag());
        const Ilbrand::cSettings settings;
        // Two recent files, one of them with blanks around it, and a server URL in capitals, for
        // the trimming and lower-casing cases.
        settings.AddRecentUsedFile(QStringLiteral(" jobs/B.mjf "));
        settings.AddRecentUsedFile(QStringLiteral("/jobs/a.mjf"));
        storeXml(QStringLiteral("Servers"),
                 QStringLiteral("<Servers><Server><Url>HTTP://Srv.Example/JobSync</Url><FunctionFile>old</FunctionFile>"
                                "</Server></Servers>"));
        // A proxy in use, with its password stored enciphered.
        storeXml(QStringLiteral("Connection"),
                 QStringLiteral("<Connection><ProxyServer>proxy.example</ProxyServer><ProxyPort>3128</ProxyPort>"
                                "<ProxyUser>ana</ProxyUser><ProxyPassword>%1</ProxyPassword><UseProxy>1</UseProxy>"
                                "<UseSSL>0</UseSSL><TimeOut>60</TimeOut></Connection>")
                     .arg(MORVEXDataEncode::Encode().Encrypt(QStringLiteral("old pw"))));
        open();
        // The dialog shows the password deciphered, behind a password echo.
        QCOMPARE(control<QLineEdit>("txtProxyPassword")->text(), QStringLiteral("old pw"));
        QCOMPARE(control<QLineEdit>("txtProxyPassword")->echoMode(), QLineEdit::Password);
        // As soon as the dialog opens, the server URL is shown lower-cased and the recent file
        // trimmed.
        QCOMPARE(control<QTableWidget>("dtServers")->item(0, 0)->text(), QStringLiteral("http://srv.example/jobsync"));
        QCOMPARE(control<QListWidget>("lstvMRU")->item(0)->text(), QStringLiteral("jobs/B.mjf"));

        // The edit for cases that check only what OK writes from the opening state.
        const std::function<void()> nothing = [] {};
        struct Case {
            QString name;
            std::function<void()> edit;
            std::function<void()> check;
        };
        auto deleteEveryFile = [&] {
            auto *list = control<QListWidget>("lstvMRU");
            reveal(list);
            // Delete on the list removes the current row after a yes, so the loop runs once per
            // file, twice here.
            while (list->count() > 0) {
                list->setCurrentRow(0);
                list->setFocus();
                m_prompts->answerMsgBox(Outside::vbYes);
                QTest::keyClick(list, Qt::Key_Delete);
            }
        };
        const QList<Case> cases = {
            {QStringLiteral("every recent file deleted"), deleteEveryFile,
             [&] { QCOMPARE(storedNode(QStringLiteral("RecentUsed")).childNodes().length(), 0); }},
            {QStringLiteral("recent files trimmed, not lower-cased"), nothing,
             [&] {
                 // Trimmed but with capitals kept, in the order they were added.
                 QCOMPARE(settings.GetRecentUsed(), QStringList({QStringLiteral("jobs/B.mjf"), QStringLiteral("/jobs/a.mjf")}));
             }},
            {QStringLiteral("server URLs lower-cased, function file recomputed"), nothing,
             [&] {
                 QCOMPARE(stored(QStringLiteral("Servers/Server/Url")), QStringLiteral("http://srv.example/jobsync"));
                 // The expected function file is built from the lower-cased URL: the host
                 // srv.example without its dot, an underscore, the path jobsync and .fnc.
                 QCOMPARE(stored(QStringLiteral("Servers/Server/FunctionFile")), QStringLiteral("srvexample_jobsync.fnc"));
             }},
            {QStringLiteral("the only server deleted"),
             [&] {
                 selectRow("dtServers", QStringLiteral("http://srv.example/jobsync"));
                 m_prompts->answerMsgBox(Outside::vbYes);
                 click("cmdDeleteServer");
                 // The grid empties as soon as the deletion is confirmed.
                 QCOMPARE(control<QTableWidget>("dtServers")->rowCount(), 0);
             },
             [&] {
                 // The Servers element remains, with no children.
                 const Xml::Node servers = storedNode(QStringLiteral("Servers"));
                 QVERIFY(servers);
                 QCOMPARE(servers.childNodes().length(), 0);
             }},
            {QStringLiteral("proxy on: trimmed texts and an enciphered password"),
             [&] {
                 control<QLineEdit>("txtProxyServer")->setText(QStringLiteral(" px.example "));
                 control<QLineEdit>("txtProxyPassword")->clear();
                 // The new password is typed with blanks around it, which OK trims off.
                 QTest::keyClicks(control<QLineEdit>("txtProxyPassword"), QStringLiteral(" n3w pw "));
             },
             [&] {
                 // The server text is trimmed, the port and user are kept, and the new password is
                 // stored enciphered behind ENC1:.
                 QCOMPARE(stored(QStringLiteral("Connection/UseProxy")), QStringLiteral("1"));
                 QCOMPARE(stored(QStringLiteral("Connection/ProxyServer")), QStringLiteral("px.example"));
                 QCOMPARE(stored(QStringLiteral("Connection/ProxyPort")), QStringLiteral("3128"));
                 QCOMPARE(stored(QStringLiteral("Connection/ProxyUser")), QStringLiteral("ana"));
                 const QString password = stored(QStringLiteral("Connection/ProxyPassword"));
                 QVERIFY(password.startsWith(QLatin1String("ENC1:")));
                 QCOMPARE(MORVEXDataEncode::Encode().Decrypt(password), QStringLiteral("n3w pw"));
             }},
            {QStringLiteral("proxy off"), [&] { check("chkUseProxy"); },
             [&] {
                 // The proxy frame is disabled, its server, port and user are written empty, and
                 // an empty password is still written enciphered.
                 QVERIFY(!control<QGroupBox>("fraProxy")->isEnabled());
                 QCOMPARE(stored(QStringLiteral("Connection/UseProxy")), QStringLiteral("0"));
                 for (const char *box : {"ProxyServer", "ProxyPort", "ProxyUser"})
                     QCOMPARE(stored(QStringLiteral("Connection/") + QLatin1String(box)), QString());
                 const QString password = stored(QStringLiteral("Connection/ProxyPassword"));
                 QVERIFY(password.startsWith(QLatin1String("ENC1:")));
                 QCOMPARE(MORVEXDataEncode::Encode().Decrypt(password), QString());
             }},
            {QStringLiteral("time-out and SSL"),
             [&] {
                 auto *timeOut = control<QSpinBox>("pvTimeOut");
                 timeOut->selectAll();
                 // The largest int replaces the time-out and is stored as typed, so the spin box
                 // accepts it.
                 QTest::keyClicks(timeOut, QStringLiteral("2147483647"));
                 check("chkUseSSL");
             },
             [&] {
                 QCOMPARE(stored(QStringLiteral("Connection/TimeOut")), QStringLiteral("2147483647"));
                 QCOMPARE(stored(QStringLiteral("Connection/UseSSL")), QStringLiteral("1"));
             }},
            {QStringLiteral("edited folder"),
             [&] {
                 // Root 1 is Skins. Return on its folder opens the in-place editor, and Return in
                 // the editor commits without closing the dialog. The trailing blank typed is
                 // stored, so folders are not trimmed.
                 auto *tree = control<QTreeWidget>("treePaths");
                 control<QTabWidget>("ssOptions")->setCurrentIndex(0);
                 pathNode(1)->setExpanded(true);
                 tree->setCurrentItem(pathNode(1, 0));
                 tree->setFocus();
                 QTest::keyClick(tree, Qt::Key_Return);
                 QVERIFY(editing());
                 QLineEdit *edit = editor();
                 edit->selectAll();
                 QTest::keyClicks(edit, QStringLiteral("/opt/skins "));
                 QTest::keyClick(edit, Qt::Key_Return);
                 QVERIFY(m_dialog->isVisible());
             },
             [&] { QCOMPARE(settings.GetPathSkins(), QStringLiteral("/opt/skins ")); }},
        };
        for (const Case &c : cases) {
            // Only the case named by the data tag runs; each returns after its checks.
            if (c.name != name)
                continue;
            c.edit();
            click("cmdOk");
            QVERIFY(!m_dialog->isVisible());
            QVERIFY(!m_dialog->Cancelado());
            c.check();
            // Nothing was applied, so OK raises both closing events with false.
            QCOMPARE(*m_events, QStringList({QStringLiteral("ChangeSkin(false)"), QStringLiteral("ChangeLanguage(false)")}));
            return;
        }
        // Reached only when the tag names no case.
        QFAIL("no case");
    }

    void deletingAsksFirst()
    {
        const Ilbrand::cSettings settings;
        settings.AddRecentUsedFile(QStringLiteral("/jobs/b.mjf"));
        settings.AddRecentUsedFile(QStringLiteral("/jobs/a.mjf"));
        // Spanish, so the question's text and title can be checked in that language.
        settings.SetCurrentLanguage(QStringLiteral("ESP"));
        open();
        auto *list = control<QListWidget>("lstvMRU");
        reveal(list);
        // Nothing selected: no question.
        list->clearSelection();
        click("cmdDeleteMRU");
        QVERIFY(m_prompts->questions().isEmpty());
        list->setCurrentRow(1);
        // Answering No keeps both files.
        m_prompts->answerMsgBox(Outside::vbNo);
        click("cmdDeleteMRU");
        QCOMPARE(list->count(), 2);
        list->setCurrentRow(1);
        m_prompts->answerMsgBox(Outside::vbYes);
        // Yes removes the row and moves the selection to the remaining row 0.
        click("cmdDeleteMRU");
        QCOMPARE(list->count(), 1);
        QCOMPARE(list->currentRow(), 0);
        QVERIFY(list->item(0)->isSelected());
        const auto &asked = m_prompts->questions();
        QCOMPARE(asked.size(), 2);
        QCOMPARE(asked[0].prompt, QStringLiteral("¿Desea quitar este archivo de los archivos recientes?"));
        QCOMPARE(asked[0].title, QStringLiteral(" Opciones"));
        // Yes and No, a question icon, and the second button, No, as the default.
        QCOMPARE(asked[0].buttons, Outside::vbYesNo + Outside::vbQuestion + Outside::vbDefaultButton2);
    }

    void onlyFolderNodesEditInPlace()
    {
        open();
        auto *tree = control<QTreeWidget>("treePaths");
        // Three roots only; the first root's folder is the Languages folder in the system folder.
        QCOMPARE(tree->topLevelItemCount(), 3);
        QCOMPARE(pathNode(2)->text(0), QStringLiteral("Templates"));
        QCOMPARE(pathNode(0, 0)->text(0), m_home->filePath(QStringLiteral("Languages")));
        tree->setFocus();
        tree->setCurrentItem(pathNode(0));
        // Return on a root neither opens an editor nor closes the dialog.
        QTest::keyClick(tree, Qt::Key_Return);
        QVERIFY(!editing());
        QVERIFY(m_dialog->isVisible());
        const QRect root = tree->visualItemRect(pathNode(2));
        // Double-clicking a root does not edit it either.
        QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, root.center());
        QVERIFY(!editing());
        pathNode(2)->setExpanded(true);
        const QRect folder = tree->visualItemRect(pathNode(2, 0));
        // A folder clicked once and then double-clicked opens the editor.
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, folder.center());
        QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, folder.center());
        QVERIFY(editing());
    }

    void badStoredConnectionValuesOpenSafely()
    {
        struct Case {
            const char *name;
            QString timeOut;
            QString useProxy;
            QString password;
            int shownTimeOut;
            bool proxy;
            QString shownPassword;
        };
        // A properly enciphered pw, used as the password in the first two cases and cut short for
        // the fourth.
        const QString enciphered = MORVEXDataEncode::Encode().Encrypt(QStringLiteral("pw"));
        // The time-outs soon and -5 both show 0, and UseProxy 2 or yes shows the proxy off with an
        // empty server field. A password stored without encipherment shows as stored, and one
        // whose last four characters were replaced shows empty.
        const QList<Case> cases = {
            {"time-out not a number, proxy 2", QStringLiteral("soon"), QStringLiteral("2"), enciphered, 0, false, {}},
            {"negative time-out, proxy as text", QStringLiteral("-5"), QStringLiteral("yes"), enciphered, 0, false, {}},
            {"a password never enciphered", QStringLiteral("30"), QStringLiteral("1"), QStringLiteral("plain pw"), 30, true,
             QStringLiteral("plain pw")},
            {"a password that fails authentication", QStringLiteral("30"), QStringLiteral("1"),
             enciphered.left(enciphered.size() - 4) + QStringLiteral("AAAA"), 30, true, {}},
        };
        for (const Case &c : cases) {
            store(QStringLiteral("Connection/TimeOut"), c.timeOut);
            store(QStringLiteral("Connection/UseProxy"), c.useProxy);
            store(QStringLiteral("Connection/ProxyServer"), QStringLiteral("px"));
            store(QStringLiteral("Connection/ProxyPassword"), c.password);
            // Cleared so that each case checks that opening asked nothing.
            m_prompts->clear();
            // Each open replaces the dialog, so it reads the values just stored.
            open();
            QVERIFY2(control<QSpinBox>("pvTimeOut")->value() == c.shownTimeOut, c.name);
            QVERIFY2(control<QCheckBox>("chkUseProxy")->isChecked() == c.proxy, c.name);
            QVERIFY2(control<QGroupBox>("fraProxy")->isEnabled() == c.proxy, c.name);
            QVERIFY2(control<QLineEdit>("txtProxyPassword")->text() == c.shownPassword, c.name);
            if (!c.proxy)
                QVERIFY2(control<QLineEdit>("txtProxyServer")->text().isEmpty(), c.name);
            QVERIFY2(m_prompts->questions().isEmpty(), c.name);
        }
    }
};

QTEST_MAIN(OptionsTest)
#include "OptionsTest.moc"
