/*
 * Drives frmCatalog, the catalog editor window, under Qt Test. Each test writes a catalog file
 * into a temporary system folder and opens it as a document does through open(). It then triggers
 * toolbar actions or sends keys, and checks the profile grid, the catalog model, the enabled
 * tools, the activated and modified spy counts and the prompts that AnsweringPrompts recorded.
 * init installs a fresh prompt answerer and a ScriptedEditors dialog runner before each test
 * function, and cleanup removes the runner and the folder. Input dialogs are answered through
 * whenModal, which is armed before the action that opens them.
 */
#include "CatalogFixture.h"
#include "ShownEditor.h"

#include "designer/catalog/CatalogEditorWindow.h"
#include "designer/catalog/frmCatalog.h"
#include "designer/shell/AppTitle.h"
#include "designer/shell/frmInputDialog.h"
#include "editors/DialogRunner.h"
#include "editors/cEngine.h"
#include "editors/cProperties.h"
#include "model/cCatalog.h"
#include "platform/outside/AnsweringPrompts.h"
#include "platform/toolbar/ToolBar.h"
#include "platform/widgets/ToolBarView.h"
#include "settings/cSettings.h"
#include "tests/support/KeyboardReach.h"
#include "tests/support/Screenshot.h"
#include "tests/support/TempSystemFolder.h"
#include "tests/support/WhenModal.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <QToolBar>

using namespace Halvane;

namespace {

// Finds a named descendant of type T and stops the whole run with qFatal when there is none, so a
// renamed widget fails at once instead of being dereferenced as null.
template <class T>
T *child(QWidget *parent, const char *name)
{
    T *found = parent->findChild<T *>(QLatin1String(name));
    if (!found)
        qFatal("no child %s", name);
    return found;
}

// The editors' dialogs as a script plays them: each accepts or cancels, an accepted
// properties dialog writing an author.
class ScriptedEditors : public Olmeret::DialogRunner {
public:
    // Returned as the result of both scripted dialogs; in
    // theEditorsMarkTheCatalogModifiedOnlyWhenAccepted a true value leaves the modified count at 0
    // and the author untouched.
    bool cancel = false;
    // Counts calls to the properties and documentation dialogs; the editor test resets it before
    // each trigger and expects exactly one call.
    int shown = 0;

    // Writes an author only when not cancelling, so GetAuthor on the catalog shows whether an
    // accepted properties dialog reached the model.
    bool ShowProperties(const std::shared_ptr<Olmeret::cProperties> &oProperties, const Xml::Node &, bool,
                        const QString &) override
    {
        ++shown;
        if (!cancel)
            oProperties->SetAuthor(QStringLiteral("Edited author"));
        return cancel;
    }
    bool ShowDocumentation(Xml::Node &, const Xml::Node &) override
    {
        ++shown;
        return cancel;
    }
    // Always returns true and leaves shown unchanged.
    bool ShowSchedule(const std::shared_ptr<Olmeret::cScheduler> &, const QString &) override { return true; }
};

// A catalog window as its document opens it, with spies on its events.
struct Opened {
    std::shared_ptr<Castowe::cCatalog> catalog;
    CatalogFixture::ShownEditor shown;
    // These three pointers are initialised from shown, so shown must stay declared above them:
    // members are built in declaration order, and the aggregate initialiser in open() sets only
    // catalog and shown.
    frmCatalog *window = shown.editor;
    QSignalSpy *activated = shown.activated.get();
    QSignalSpy *modified = shown.modified.get();

    // Column 0 of each grid row, top to bottom; the tests compare this with the catalog's profile
    // ids.
    QStringList rows() const
    {
        auto *grid = child<QTableWidget>(window, "dtProfiles");
        QStringList texts;
        for (int row = 0; row < grid->rowCount(); ++row)
            texts.append(grid->item(row, 0)->text());
        return texts;
    }
    // Reads the enabled flag from the toolbar model rather than from the QAction the view built.
    bool enabled(const QString &id) const { return window->ssToolCatalog()->model()->Tools().Item(id)->enabled(); }
    // The QAction the toolbar view built for the id; trigger() runs the command as a click would.
    QAction *tool(const char *id) const { return window->ssToolCatalog()->action(QLatin1String(id)); }
};

// The tests pass operation 0 only when checking a new catalog's default properties, and 1 for an
// existing catalog.
Opened open(const QString &path, qint32 operation, const QString &type)
{
    const std::shared_ptr<Castowe::cCatalog> catalog = CatalogFixture::openCatalog(path);
    return Opened{catalog, CatalogFixture::ShownEditor(catalog, operation, type, path)};
}

// Types the text as keys, also letters outside ASCII.
void type(QWidget *widget, const QString &text)
{
    for (const QChar character : text) {
        // Sends Qt::Key_unknown carrying the character as its text, so letters with no key code of
        // their own, such as the ñ in "Niño2", still reach the widget as typed text.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(character));
        QApplication::sendEvent(widget, &press);
    }
}

// The band's commands in band order, without separators; enabledTools keeps this order, so every
// expected list has to follow it too.
const QStringList ButtonTools = {
    QStringLiteral("ID_GeneralProperties"), QStringLiteral("ID_Documentation"),  QStringLiteral("ID_NewProfile"),
    QStringLiteral("ID_DuplicateProfile"),  QStringLiteral("ID_EditProfile"),    QStringLiteral("ID_DeleteProfile"),
    QStringLiteral("ID_ImportProfiles"),    QStringLiteral("ID_ExpandAll"),      QStringLiteral("ID_CollapseAll"),
    QStringLiteral("ID_NewRootMenuItem"),   QStringLiteral("ID_NewMenuItem"),    QStringLiteral("ID_EditMenuItem"),
    QStringLiteral("ID_DeleteMenuItem"),    QStringLiteral("ID_Languages"),      QStringLiteral("ID_AddJobs"),
    QStringLiteral("ID_RemoveJobs"),        QStringLiteral("ID_RefreshJobs"),
};

// Filters ButtonTools by the model's enabled flag. For example, with one profile and empty trees
// the result runs GeneralProperties, Documentation, NewProfile, DuplicateProfile, EditProfile,
// DeleteProfile, ImportProfiles, NewRootMenuItem, AddJobs.
QStringList enabledTools(const Opened &opened)
{
    QStringList on;
    for (const QString &id : ButtonTools) {
        if (opened.enabled(id))
            on.append(id);
    }
    return on;
}

} // namespace

class CatalogWindowTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TestSupport::TempSystemFolder> m_home;
    std::shared_ptr<Outside::AnsweringPrompts> m_prompts;
    std::shared_ptr<ScriptedEditors> m_editors;

    // A catalog of the given type with one empty profile per id, written into the temporary
    // folder; each call writes a new file for a fresh window.
    QString fixture(const QStringList &ids, const QString &type = QStringLiteral("GENERAL"))
    {
        return CatalogFixture::writeCatalog(m_home->path(), type, ids);
    }
    // The prompt text of every message box asked so far, in the order asked.
    QStringList prompts() const
    {
        QStringList texts;
        for (const auto &question : m_prompts->questions())
            texts.append(question.prompt);
        return texts;
    }

private slots:
    // Runs before each test function, so recorded prompts, queued answers, the editor script and
    // the folder's files never carry over from an earlier test.
    void init()
    {
        m_home = std::make_unique<TestSupport::TempSystemFolder>();
        m_prompts = std::make_shared<Outside::AnsweringPrompts>();
        Outside::Prompts::install(m_prompts);
        m_editors = std::make_shared<ScriptedEditors>();
        Olmeret::DialogRunner::install(m_editors);
        General::SetAppTitle(QStringLiteral("Halvane"));
    }

    // Uninstalls the dialog runner before the folder goes, so no later code reaches this test's
    // ScriptedEditors.
    void cleanup()
    {
        Olmeret::DialogRunner::install(nullptr);
        m_home.reset();
    }

    // On the first activation the window fills the grid, selects row 0, makes SALES current and
    // sets the language combo to ENG, without changing the properties or emitting modified.
    void theFirstActivationFillsAnOpenedCatalogAndLaterOnesOnlyReport()
    {
        const QString path = fixture({QStringLiteral("SALES"), QStringLiteral("Admin")});
        Opened opened = open(path, 1, QStringLiteral("GENERAL"));
        const QString properties = opened.catalog->GetProperties().xml();
        QCOMPARE(opened.activated->count(), 1);
        QCOMPARE(opened.rows(), QStringList({QStringLiteral("SALES"), QStringLiteral("Admin")}));
        // Row 0 is selected, not just current.
        QCOMPARE(child<QTableWidget>(opened.window, "dtProfiles")->selectedItems().first()->row(), 0);
        QCOMPARE(opened.window->CurrentProfileId(), QStringLiteral("SALES"));
        QCOMPARE(child<QComboBox>(opened.window, "ID_Languages")->currentText(), QStringLiteral("ENG"));
        QCOMPARE(opened.catalog->GetProperties().xml(), properties);
        QCOMPARE(opened.modified->count(), 0);
        QVERIFY(TestSupport::saveScreenshot(opened.window, QStringLiteral("designer-frmCatalog")));

        // Switching back to the window refills nothing.
        auto profile = std::make_shared<Castowe::cProfile>();
        // Adds a third profile straight to the model; activateAgain must raise the activated count
        // to 2 yet leave the grid at two rows, because only the first activation fills it.
        profile->Create();
        profile->SetProfileId(QStringLiteral("Later"));
        opened.catalog->oProfiles()->AddProfile(profile);
        opened.shown.activateAgain();
        QCOMPARE(opened.activated->count(), 2);
        QCOMPARE(opened.rows().size(), 2);
    }

    void aNewCatalogGetsItsDefaultPropertiesWithoutBeingModified()
    {
        const QString path = fixture({});
        // Operation 0 opens the catalog as new: its properties become the engine's new property
        // definition, with no modified signal and no current profile.
        Opened opened = open(path, 0, QStringLiteral("GENERAL"));
        QCOMPARE(opened.catalog->GetProperties().xml(), Olmeret::cEngine().GetNewPropertyDefinition().xml());
        QCOMPARE(opened.modified->count(), 0);
        QCOMPARE(opened.activated->count(), 1);
        QVERIFY(opened.window->CurrentProfileId().isEmpty());
    }

    // Each case builds its expected list in ButtonTools order from the always-on tools plus its
    // own extras; every other tool must be off.
    void theToolsFollowTheSituation()
    {
        const QStringList always = {QStringLiteral("ID_GeneralProperties"), QStringLiteral("ID_Documentation"),
                                    QStringLiteral("ID_NewProfile"), QStringLiteral("ID_ImportProfiles"),
                                    QStringLiteral("ID_AddJobs")};
        struct Case {
            const char *name;
            QStringList profiles;
            QStringList alsoOn;
        };
        const QList<Case> cases = {
            {"profiles, empty trees",
             {QStringLiteral("SALES"), QStringLiteral("Admin")},
             {QStringLiteral("ID_DuplicateProfile"), QStringLiteral("ID_EditProfile"), QStringLiteral("ID_DeleteProfile"),
              QStringLiteral("ID_NewRootMenuItem")}},
            {"no profiles", {}, {}},
        };
        for (const Case &c : cases) {
            // Every case opens a window on a freshly written catalog, so no state passes between
            // cases.
            Opened opened = open(fixture(c.profiles), 1, QStringLiteral("GENERAL"));
            QStringList expected;
            for (const QString &id : ButtonTools) {
                if (always.contains(id) || c.alsoOn.contains(id))
                    expected.append(id);
            }
            QVERIFY2(enabledTools(opened) == expected, c.name);
        }

        // Deleting the only profile turns the profile and tree tools off.
        Opened opened = open(fixture({QStringLiteral("SALES")}), 1, QStringLiteral("GENERAL"));
        // Deleting a profile first asks a question; the queued Yes lets the delete go ahead,
        // leaving only the always-on tools enabled.
        m_prompts->answerMsgBox(Outside::vbYes);
        opened.tool("ID_DeleteProfile")->trigger();
        QCOMPARE(enabledTools(opened), QStringList({QStringLiteral("ID_GeneralProperties"),
                                                    QStringLiteral("ID_Documentation"), QStringLiteral("ID_NewProfile"),
                                                    QStringLiteral("ID_ImportProfiles"), QStringLiteral("ID_AddJobs")}));
    }

    void theEditorsMarkTheCatalogModifiedOnlyWhenAccepted()
    {
        struct Case {
            const char *tool;
            bool cancel;
            int modified;
        };
        // Each editor tool is tried once accepted and once cancelled; only an accepted dialog may
        // emit modified, and only the accepted properties dialog changes the author.
        const Case cases[] = {
            {"ID_GeneralProperties", false, 1},
            {"ID_GeneralProperties", true, 0},
            {"ID_Documentation", false, 1},
            {"ID_Documentation", true, 0},
        };
        for (const Case &c : cases) {
            Opened opened = open(fixture({QStringLiteral("SALES")}), 1, QStringLiteral("GENERAL"));
            // m_editors is shared by every case of this one test function, because init runs once
            // per test, so its script and count are reset here.
            m_editors->cancel = c.cancel;
            m_editors->shown = 0;
            opened.tool(c.tool)->trigger();
            QCOMPARE(m_editors->shown, 1);
            QCOMPARE(opened.modified->count(), c.modified);
            const bool edited = opened.catalog->GetAuthor() == QLatin1String("Edited author");
            QCOMPARE(edited, QLatin1String(c.tool) == QLatin1String("ID_GeneralProperties") && !c.cancel);
            // Neither editor path may show a message box.
            QVERIFY(m_prompts->questions().isEmpty());
        }
    }

    // Without a mouse: Tab reaches every control of the catalog window, and no two captions
    // share a mnemonic, in either language.
    void theWindowIsUsedFromTheKeyboard_data() { TestSupport::addInterfaceLanguages(); }

    void theWindowIsUsedFromTheKeyboard()
    {
        QFETCH(QString, language);
        // Sets the interface language before the window is opened, so its captions are loaded in
        // the language of this data row.
        Ilbrand::cSettings().SetCurrentLanguage(language);
        Opened opened = open(fixture({QStringLiteral("SALES"), QStringLiteral("NORTH")}), 1, QStringLiteral("GENERAL"));
        // The main window gives a window it shows the focus; Tab enters its controls.
        opened.shown.window->setFocus();
        QTest::keyClick(opened.shown.window, Qt::Key_Tab);
        // Lists every control Tab cannot reach and every mnemonic shared by two captions; an empty
        // list passes.
        const QStringList faults = TestSupport::keyboardFaults(opened.window);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    // Captions, tooltips, headers and panel texts come from the ENG language file in the temporary
    // folder.
    void theTextsComeFromTheLanguageFile()
    {
        Opened opened = open(fixture({QStringLiteral("SALES")}), 1, QStringLiteral("GENERAL"));
        QAction *newProfile = opened.tool("ID_NewProfile");
        QCOMPARE(newProfile->text(), QStringLiteral("&New Profile ..."));
        QVERIFY(opened.window->ssToolCatalog()->menu(QStringLiteral("ID_ProfilesMenues"))->actions().contains(newProfile));
        auto *jobs = child<QTableWidget>(opened.window, "dtJobs");
        QCOMPARE(jobs->horizontalHeaderItem(0)->text(), QStringLiteral("Exists on Disk"));
        QCOMPARE(child<QLabel>(opened.window, "PanelCatalogType")->text(), QStringLiteral("Catalog [GENERAL] "));
        QCOMPARE(child<QLabel>(opened.window, "PanelProfiles")->text(), QStringLiteral(" Profiles"));

        // Armed before the trigger because the input dialog runs modally inside it. Typing "sales"
        // over the existing SALES is refused with the "already exists" message, so the id check
        // ignores letter case.
        whenModal<frmInputDialog>(opened.window, [](frmInputDialog *dialog) {
            QCOMPARE(dialog->windowTitle(), QStringLiteral(" New Profile"));
            QTest::keyClicks(child<QLineEdit>(dialog, "txtTexto"), QStringLiteral("sales"));
            QTest::mouseClick(child<QPushButton>(dialog, "cmdOk"), Qt::LeftButton);
        });
        newProfile->trigger();
        QCOMPARE(prompts(), QStringList({QStringLiteral("A profile with that id already exists.")}));
    }

    void withoutALanguageFileTheBuiltInTextsStay()
    {
        // With ENG.lng gone the window falls back to the texts built into it, which differ from
        // the file's texts, for example "New Profile" without the mnemonic or the dots.
        QVERIFY(QFile::remove(m_home->filePath(QStringLiteral("Languages/ENG.lng"))));
        Opened opened = open(fixture({QStringLiteral("SALES")}), 1, QStringLiteral("GENERAL"));
        QCOMPARE(opened.tool("ID_NewProfile")->text(), QStringLiteral("New Profile"));
        QCOMPARE(child<QTableWidget>(opened.window, "dtJobs")->horizontalHeaderItem(0)->text(),
                 QStringLiteral("Exist in Disk"));
        QCOMPARE(child<QLabel>(opened.window, "PanelCatalogType")->text(), QStringLiteral("Catalog []  "));
        // The message has no built-in text: the box shows what the code adds.
        m_prompts->answerMsgBox(Outside::vbNo);
        opened.tool("ID_DeleteProfile")->trigger();
        QCOMPARE(prompts(), QStringList({QStringLiteral("'SALES'?")}));
    }

    void aBrokenLanguageListIsReportedAndTheNextActivationFillsAgain()
    {
        const Ilbrand::cSettings settings;
        // A deep copy of the working language list, kept so the settings can be restored after the
        // broken list.
        const Xml::Node good = settings.GetLanguages().cloneNode(true);
        Xml::Document broken;
        // The Default "yes" is no number, which DisplayLanguages::read rejects.
        QVERIFY(broken.loadXML(QStringLiteral("<Languages><Language><LanguageId>ENG</LanguageId>"
                                              "<Default>yes</Default></Language></Languages>")));
        settings.SetLanguages(broken.documentElement());
        // Queued before open(), because opening activates the window and the error box appears
        // during that activation.
        m_prompts->answerMsgBox(Outside::vbOK);
        Opened opened = open(fixture({QStringLiteral("SALES")}), 1, QStringLiteral("GENERAL"));
        QCOMPARE(m_prompts->questions().size(), 1);
        const auto &box = m_prompts->questions().first();
        QVERIFY(box.buttons & Outside::vbCritical);
        // The critical box's prompt ends with the chain of failing calls, FillLanguages inside
        // Form_Activate.
        QVERIFY2(box.prompt.endsWith(QStringLiteral(" frmCatalog.FillLanguages()  frmCatalog.Form_Activate() ")),
                 qPrintable(box.prompt));
        // A failed activation emits no activated signal and leaves the grid empty; once the good
        // list is back, the next activation fills it as a first one.
        QCOMPARE(opened.activated->count(), 0);
        QVERIFY(opened.rows().isEmpty());

        settings.SetLanguages(good);
        opened.shown.activateAgain();
        QCOMPARE(opened.activated->count(), 1);
        QCOMPARE(opened.rows(), QStringList({QStringLiteral("SALES")}));
    }

    // The Partial skin leaves every element empty except ToolbarBackColor, and the Broken skin has
    // no elements before ToolbarBackColor. With either skin the band takes the toolbar back
    // colour, the panel labels keep the application's Window colour, and no box is shown.
    void theSkinColoursWhatItSetsAndStopsAtAMissingElement()
    {
        const auto writeSkin = [&](const QString &name, const QString &content) {
            QFile file(m_home->filePath(QStringLiteral("Skins/") + name + QStringLiteral(".sk")));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content.toUtf8());
        };
        writeSkin(QStringLiteral("Partial"),
                  QStringLiteral("<Skin><ButtonBackColor/><FormForeColor/><TitleNetForeColor/><SplitterBackColor/>"
                                 "<FormBackColor/><ApplicationBackColor/><TabBackColor/>"
                                 "<ToolbarBackColor>0000FF</ToolbarBackColor><ToolbarForeColor/></Skin>"));
        writeSkin(QStringLiteral("Broken"), QStringLiteral("<Skin><ToolbarBackColor>0000FF</ToolbarBackColor>"
                                                           "<ToolbarForeColor>00FF00</ToolbarForeColor></Skin>"));
        const QColor red(0xFF, 0, 0);
        const QColor builtIn = QApplication::palette().color(QPalette::Window);
        for (const QString &skin : {QStringLiteral("Partial"), QStringLiteral("Broken")}) {
            Ilbrand::cSettings().SetCurrentSkin(skin);
            Opened opened = open(fixture({QStringLiteral("SALES")}), 1, QStringLiteral("GENERAL"));
            QToolBar *band = opened.window->ssToolCatalog()->bar(QStringLiteral("General"));
            QCOMPARE(band->palette().color(QPalette::Window), red);
            QCOMPARE(child<QLabel>(opened.window, "PanelCatalogType")->palette().color(QPalette::Window), builtIn);
            QCOMPARE(child<QLabel>(opened.window, "PanelJobs")->palette().color(QPalette::Window), builtIn);
            // A missing element is logged, never shown.
            QVERIFY(m_prompts->questions().isEmpty());
        }
    }

    // Each case opens a catalog with the given ids, optionally selects a row, queues a message
    // answer, runs an action, answers any input dialog and then checks the ids in model and grid,
    // the current profile, the modified count and the prompts.
    void theProfileCommandsFollowTheScript()
    {
        struct Case {
            const char *name;
            QStringList ids;
            // Row to select before the action; 0 keeps the row the first activation already
            // selected.
            int select;
            std::function<void(Opened &)> act;
            QString offered;             // null: no dialog expected
            std::optional<QString> typed; // replaces the offered text; nothing cancels
            qint32 answer;               // of the message box, 0: none expected
            QStringList idsAfter;
            QString current;
            int modified;
            QStringList messages;
        };
        // Wraps a toolbar trigger as a case action.
        const auto tool = [](const char *id) { return [id](Opened &o) { o.tool(id)->trigger(); }; };
        // Gives the grid focus before the key press, so the window's grid shortcuts receive it.
        const auto key = [](Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
            return [k, modifiers](Opened &o) {
                auto *grid = child<QTableWidget>(o.window, "dtProfiles");
                grid->setFocus();
                QTest::keyClick(grid, k, modifiers);
            };
        };
        const QString exists = QStringLiteral("A profile with that id already exists.");
        const QString S = QStringLiteral("SALES");
        const QList<Case> cases = {
            {"duplicate offers id 2, refused when it exists", {S, QStringLiteral("sales2")}, 0,
             tool("ID_DuplicateProfile"), QStringLiteral("SALES2"), QString(), 0, {S, QStringLiteral("sales2")}, S, 0,
             {exists}},
            {"Ctrl+C duplicates", {S}, 0, key(Qt::Key_C, Qt::ControlModifier), QStringLiteral("SALES2"), QString(), 0,
             {S, QStringLiteral("SALES2")}, S, 1, {}},
            {"Ctrl+Shift+C does not", {S}, 0, key(Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier), QString(),
             std::nullopt, 0, {S}, S, 0, {}},
            {"a rename of letter case alone is kept and marks the catalog", {QStringLiteral("Sales")}, 0,
             key(Qt::Key_Return), QStringLiteral("Sales"), S, 0, {S}, S, 1, {}},
            {"OK on the unchanged id changes nothing", {QStringLiteral("Sales")}, 0, tool("ID_EditProfile"),
             QStringLiteral("Sales"), QString(), 0, {QStringLiteral("Sales")}, QStringLiteral("Sales"), 0, {}},
            {"a rename onto another profile is refused", {QStringLiteral("Sales"), QStringLiteral("admin")}, 0,
             tool("ID_EditProfile"), QStringLiteral("Sales"), QStringLiteral("Admin"), 0,
             {QStringLiteral("Sales"), QStringLiteral("admin")}, QStringLiteral("Sales"), 0, {exists}},
            {"a rename", {QStringLiteral("Sales"), QStringLiteral("admin")}, 0, tool("ID_EditProfile"),
             QStringLiteral("Sales"), QStringLiteral("Ventas"), 0, {QStringLiteral("Ventas"), QStringLiteral("admin")},
             QStringLiteral("Ventas"), 1, {}},
            {"a new id matching a stored one trimmed and without case", {QStringLiteral(" sales ")}, 0,
             key(Qt::Key_Insert), QStringLiteral(""), QStringLiteral("Sales"), 0, {QStringLiteral(" sales ")},
             QStringLiteral(" sales "), 0, {exists}},
            {"a new profile goes last, unselected", {S}, 0, key(Qt::Key_Insert), QStringLiteral(""),
             QStringLiteral("Niño2"), 0, {S, QStringLiteral("Niño2")}, S, 1, {}},
            {"a cancelled new profile", {S}, 0, tool("ID_NewProfile"), QStringLiteral(""), std::nullopt, 0, {S}, S, 0,
             {}},
            {"deleting the only profile", {S}, 0, key(Qt::Key_Delete), QString(), std::nullopt, Outside::vbYes, {},
             QString(), 1, {QStringLiteral("Do you want to remove the profile 'SALES'?")}},
            {"No to the delete question selects the first row", {QStringLiteral("A"), QStringLiteral("B")}, 1,
             tool("ID_DeleteProfile"), QString(), std::nullopt, Outside::vbNo, {QStringLiteral("A"), QStringLiteral("B")},
             QStringLiteral("A"), 0, {QStringLiteral("Do you want to remove the profile 'B'?")}},
        };
        for (const Case &c : cases) {
            // m_prompts is shared by all cases of this test function, so its record is cleared for
            // each case.
            m_prompts->clear();
            Opened opened = open(fixture(c.ids), 1, QStringLiteral("GENERAL"));
            auto *grid = child<QTableWidget>(opened.window, "dtProfiles");
            // Only a positive select changes the selection; on opening, row 0 is already selected.
            if (c.select > 0)
                grid->selectRow(c.select);
            if (c.answer)
                m_prompts->answerMsgBox(c.answer);
            QString offered;
            bool shown = false;
            // The case's window ends the drive when the case shows no input dialog.
            whenModal<frmInputDialog>(opened.window, [&](frmInputDialog *dialog) {
                shown = true;
                auto *text = child<QLineEdit>(dialog, "txtTexto");
                offered = text->text();
                // A nullopt typed presses Escape and cancels. An empty typed text clicks OK on the
                // offered text unchanged, and any other text replaces the selected offer before
                // OK.
                if (!c.typed) {
                    QTest::keyClick(text, Qt::Key_Escape);
                    return;
                }
                if (!c.typed->isEmpty()) {
                    text->selectAll();
                    type(text, *c.typed);
                }
                QTest::mouseClick(child<QPushButton>(dialog, "cmdOk"), Qt::LeftButton);
            });
            c.act(opened);
            // An input dialog must have appeared exactly when the case names an offered text; a
            // null offered means none was expected.
            QVERIFY2(shown == !c.offered.isNull(), c.name);
            if (shown)
                QVERIFY2(offered == c.offered, qPrintable(QLatin1String(c.name) + QLatin1String(": ") + offered));
            // The catalog model and the grid must agree with the expected ids and their order.
            QVERIFY2(CatalogFixture::profileIds(*opened.catalog) == c.idsAfter, c.name);
            QVERIFY2(opened.rows() == c.idsAfter, c.name);
            QVERIFY2(opened.window->CurrentProfileId() == c.current,
                     qPrintable(QLatin1String(c.name) + QLatin1String(": ") + opened.window->CurrentProfileId()));
            QVERIFY2(opened.modified->count() == c.modified, c.name);
            QVERIFY2(prompts() == c.messages, qPrintable(QLatin1String(c.name) + QLatin1String(": ") + prompts().join(u'|')));
        }
    }

    // UpdateLanguages refills the window from the changed language list: the selected profile
    // stays current, the combo gets both languages with FRA, the one marked default, shown, and
    // each refill emits modified once.
    void changedDescriptionLanguagesRefillAndKeepTheSelectedProfile()
    {
        Opened opened = open(fixture({QStringLiteral("A"), QStringLiteral("B")}), 1, QStringLiteral("GENERAL"));
        auto *grid = child<QTableWidget>(opened.window, "dtProfiles");
        auto *combo = child<QComboBox>(opened.window, "ID_Languages");
        Xml::Document languages;
        QVERIFY(languages.loadXML(QStringLiteral(
            "<Languages><Language><LanguageId>ENG</LanguageId><Default>0</Default></Language>"
            "<Language><LanguageId>FRA</LanguageId><Default>1</Default></Language></Languages>")));
        Ilbrand::cSettings().SetLanguages(languages.documentElement());

        grid->selectRow(1);
        QCOMPARE(opened.window->CurrentProfileId(), QStringLiteral("B"));
        opened.shown.window->UpdateLanguages();
        QCOMPARE(opened.window->CurrentProfileId(), QStringLiteral("B"));
        QCOMPARE(combo->currentText(), QStringLiteral("FRA"));
        QCOMPARE(combo->count(), 2);
        QCOMPARE(opened.modified->count(), 1);

        // Without a selected row the refill's first row stays current.
        grid->clearSelection();
        opened.shown.window->UpdateLanguages();
        QCOMPARE(opened.window->CurrentProfileId(), QStringLiteral("A"));
        QCOMPARE(grid->selectedItems().first()->row(), 0);
        QCOMPARE(opened.modified->count(), 2);
    }
};

// Builds main() for this Qt Test class; the .moc include is needed because a Q_OBJECT class is
// declared in this .cpp.
QTEST_MAIN(CatalogWindowTest)
#include "CatalogWindowTest.moc"
