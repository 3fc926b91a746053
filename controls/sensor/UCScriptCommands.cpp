/*
 * Handles the sensor window's commands and upkeep. This covers the tool IDs bound to the job
 * toolbar, the clipboard, colouring and syntax tools of the four script boxes, level-tab
 * switching, translated texts, skin colours, tool pictures, the test run, the two wizards and the
 * events editor. A script-box command targets one of two scripts: the general script when the
 * General tab is current, or the level script whose tab is current in ssTabValues. targetBox and
 * targetLanguage turn that choice into a box and its language list. Handlers mostly run inside
 * guard or Com::trail under a label. Those that change the job end in FormModified, which passes
 * the change on to the contract.
 */
#include "controls/sensor/ScriptBox.h"
#include "controls/sensor/SensorProfile.h"
#include "controls/sensor/SensorTools.h"
#include "controls/sensor/UCScript.h"
#include "controls/sensor/SensorEvaluation.h"
#include "controls/sensor/frmEditEvents.h"
#include "controls/sensor/frmResultTest.h"
#include "controls/sensor/frmWizard.h"
#include "controls/sensor/frmWizardValues.h"
#include "platform/com/Trail.h"
#include "platform/commands/CommandTable.h"
#include "platform/outside/LanguageStep.h"
#include "platform/outside/Prompts.h"
#include "platform/widgets/ToolBarView.h"
#include "platform/widgets/WindowSkin.h"
#include "platform/widgets/WindowTexts.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTextDocumentFragment>
#include <QToolBar>

#include <algorithm>

// The window's procedures: tool commands, texts, colours and the script boxes.
namespace Tressik {

namespace {

// The section of the language file that holds this window's texts.
const QString Section = QStringLiteral("frmJob");

// Tabs are identified by the key stored in their tab data. Translating a caption therefore never
// changes which tab or level a key names; an index with no tab gives an empty key.
QString tabKey(const QTabWidget *tabs, int index)
{
    return tabs->tabBar()->tabData(index).toString();
}

} // namespace

void UCScript::addCommands()
{
    // The clipboard and script tools act on the general script on the General tab and on the
    // selected level's script otherwise.
    const auto onGeneral = [this] { return tabKey(ssTabDatos, ssTabDatos->currentIndex()) == QLatin1String("General"); };
    // Each ID is entered in the command table before bindTools ties the toolbar's tools to the
    // table.
    Commands::CommandTable &table = commands();
    table.add(QStringLiteral("ID_Evaluate"), [this] { Evaluate(); });
    table.add(QStringLiteral("ID_Copy"), [this, onGeneral] { Copy(onGeneral()); });
    table.add(QStringLiteral("ID_Cut"), [this, onGeneral] { Cut(onGeneral()); });
    table.add(QStringLiteral("ID_Paste"), [this, onGeneral] { Paste(onGeneral()); });
    // From the General tab the level key "Danger" is passed only to fill the argument; targetBox
    // and targetLanguage ignore the key when general is true.
    table.add(QStringLiteral("ID_Colorize"), [this, onGeneral] {
        const bool general = onGeneral();
        ColorizeCode(general, general ? QStringLiteral("Danger") : selectedLevelKey());
    });
    table.add(QStringLiteral("ID_CheckSyntax"), [this, onGeneral] { CheckSyntax(onGeneral()); });
    bindTools(ssToolBarJob);
}

// The handler is connected to currentChanged, so it runs after the new tab is current. It shows
// that tab's language list and reference box and hides the others.
void UCScript::ssTabValues_BeforeTabClick(int index)
{
    Com::trail(u" frmJob.ssTabValues_BeforeTabClick() ", [&] { showLevelControls(tabKey(ssTabValues, index)); });
}

void UCScript::ChangeStatusTabValues(bool enabled)
{
    Com::trail(u" frmJob.ChangeStatusTabValues() ", [&] {
        // The three level script boxes are pages of ssTabValues, so disabling the tab widget
        // disables them as well. chkEvalData itself stays enabled so evaluation can be switched on
        // again.
        for (QWidget *widget : std::initializer_list<QWidget *>{
                 ssTabValues, cmdCheckSyntax, cmdColorizeCode, cmdCopy, cmdCut, cmdPaste, cmdEvents,
                 cmbLanguageScriptDanger, cmbLanguageScriptWarning, cmbLanguageScriptGood, cmdWizardValues,
                 lblReferenceValue, pvDangerRef, pvWarningRef, pvGoodRef})
            widget->setEnabled(enabled);
    });
}

void UCScript::ChangeLanguage(const QString &languageId)
{
    std::unique_ptr<Outside::LanguageStep> step;
    Com::trail(u" UCScript.ChangeLanguage() ", [&] {
        // The contract changes its interface language first. The window's texts then come from a
        // LanguageStep for that language and the data path.
        contract().ChangeInterfaceLanguage(languageId);
        step = std::make_unique<Outside::LanguageStep>(languageId, contract().sPathData());
    });
    // If the language file did not load, every control keeps its current text.
    if (!step->loaded())
        return;
    const Widgets::TextLookup texts = Widgets::sectionTexts(*step, Section);
    Widgets::applyTexts(this, texts);
    // These two messages are kept for Evaluate, which passes them on to the test run.
    Widgets::readTexts(texts, {{u"MsgNoEvaluate", &m_sMsgNoEvaluate}, {u"MsgNoComparable", &m_sMsgNoComparable}});
    // The cut note is given to all four script boxes and the description box, and only when the
    // file has one.
    if (const std::optional<QString> cut = texts(QStringLiteral("MsgTextCut"))) {
        for (ScriptBox *box : {rtfScript, rtfScriptDanger, rtfScriptWarning, rtfScriptGood})
            box->setCutNote(*cut);
        rtfDescription->setCutNote(*cut);
    }
    // Tab texts are keyed by tab widget name, "Tab" and tab key. For example, the Danger tab is
    // looked up as "ssTabValuesTabDanger" and the General page as "ssTabDatosTabGeneral".
    for (QTabWidget *tabs : {ssTabDatos, ssTabValues})
        for (int index = 0; index < tabs->count(); ++index)
            if (const std::optional<QString> text = texts(tabs->objectName() + QStringLiteral("Tab") + tabKey(tabs, index)))
                tabs->setTabText(index, *text);
    // Tool captions are keyed by tool ID, such as "ID_Evaluate". Separators have no caption and
    // are skipped.
    for (const Toolbar::ToolPtr &tool : ssToolBarJob->model()->Tools())
        if (tool->kind() != Toolbar::ToolKind::Separator)
            if (const std::optional<QString> text = texts(tool->id()))
                tool->setCaption(*text);
    // The persistence units are keyed by position, so "cmbDataPersistence0" names Hour(s) and
    // "cmbDataPersistence3" names Year(s). A missing key keeps the current caption.
    for (int index = 0; index < cmbDataPersistence->count(); ++index)
        if (const std::optional<QString> text = texts(QStringLiteral("cmbDataPersistence") + QString::number(index)))
            cmbDataPersistence->setItemText(index, *text);
}

void UCScript::ApplySkin()
{
    // Without a skin from the contract, the window keeps its current colours.
    const std::shared_ptr<Ilbrand::cSkin> &skin = contract().oSkin();
    if (!skin)
        return;
    // Each colour on its own: a getter that fails leaves its controls as they are.
    using G = Controls::General;
    using Widgets::Paint;
    const G &g = general();
    // Each entry pairs a colour from the general object with the object names of the controls it
    // paints, as the back or fore colour.
    Widgets::applySkin(
        this, {{Paint::Back, g.skinColour(&G::GetFormBackColor, skin), {u""}},
               {Paint::Back, g.skinColour(&G::GetTabBackColor, skin),
                {u"ssTabDatos", u"fraStatus", u"fraDescription", u"fraScript", u"chkActive", u"ssTabValues",
                 u"chkEvalData", u"chkViewInMarquee", u"chkQuantity", u"lblDataPersistence"}},
               {Paint::Fore, g.skinColour(&G::GetColorFont, skin),
                {u"ssTabDatos", u"fraStatus", u"fraDescription", u"fraScript", u"chkActive", u"ssTabValues",
                 u"chkEvalData", u"chkViewInMarquee", u"chkQuantity", u"lblDataPersistence"}},
               {Paint::Back, g.skinColour(&G::GetToolbarBackColor, skin),
                {u"ToolBarJob", u"ssToolScript", u"cmdCut", u"cmdCopy", u"cmdPaste", u"cmdColorizeCode",
                 u"cmdCheckSyntax", u"cmdEvents", u"cmdWizard", u"cmdWizardValues", u"panelToolbar", u"cmdCutScript",
                 u"cmdCopyScript", u"cmdPasteScript", u"cmdColorizeScript", u"cmdCheckSyntaxScript",
                 u"lblReferenceValue"}},
               {Paint::Fore, g.skinColour(&G::GetToolbarColorFont, skin),
                {u"ToolBarJob", u"ssToolScript", u"cmdCut", u"cmdCopy", u"cmdPaste", u"cmdColorizeCode",
                 u"cmdCheckSyntax", u"cmdEvents", u"cmdWizard", u"panelToolbar", u"cmdCutScript", u"cmdCopyScript",
                 u"cmdPasteScript", u"cmdColorizeScript", u"cmdCheckSyntaxScript", u"lblReferenceValue"}}});
    // Shown on its own, the control is a window, which fills its background only when asked.
    if (g.colourOrNone(&G::GetFormBackColor, skin) > -1)
        setAutoFillBackground(true);
}

void UCScript::setToolPictures()
{
    // Repainting the bar is held off while every tool's picture is set, then allowed again once,
    // at the end.
    QToolBar *bar = ssToolBarJob->bar(QStringLiteral("ToolBarJob"));
    bar->setUpdatesEnabled(false);
    // One guard is made for the whole loop and called once per tool, so each missing picture is
    // handled on its own.
    const Com::SlotGuard lookUp = guard(QStringLiteral(" UCScript.Engine_InitControl() "), QString(), false);
    for (const Toolbar::ToolPtr &tool : ssToolBarJob->model()->Tools()) {
        if (tool->kind() == Toolbar::ToolKind::Separator)
            continue;
        // A tool without a picture is logged, and the next one follows.
        lookUp([&] {
            // The image list is keyed by tool ID. An ID with no picture raises the not-found error
            // for that tool only.
            const auto found = SensorTools::imgToolbar().constFind(tool->id());
            if (found == SensorTools::imgToolbar().constEnd())
                throw Com::ComError(35601, QStringLiteral("Element not found (imgToolbar \"%1\")").arg(tool->id()));
            ssToolBarJob->setPicture(tool->id(), *found);
        });
    }
    bar->setUpdatesEnabled(true);
}

void UCScript::Evaluate()
{
    // The level scripts are gathered in Danger, Warning, Good order, each with the language shown
    // in its list.
    const std::array<Level, 3> shown = levels();
    std::array<EvaluationScript, 3> levelScripts;
    std::transform(shown.begin(), shown.end(), levelScripts.begin(), [](const Level &level) {
        return EvaluationScript{level.box->script(), level.language->currentText()};
    });
    // Tressik::Evaluate runs the general script and, when evaluation is checked, the level
    // scripts, on the control's own script host.
    const EvaluationOutcome outcome =
        Tressik::Evaluate(m_ScriptControl, {rtfScript->script(), cmbLanguageScript->currentText()}, levelScripts,
                          chkEvalData->isChecked(), m_sMsgNoComparable, m_sMsgNoEvaluate);
    // A failed run shows its error report and no result window.
    if (outcome.failed) {
        Outside::Prompts::current().MsgBox(outcome.errorReport, Outside::vbInformation, QStringLiteral("Tressik"));
        return;
    }
    // The result window gets the outcome's value, result and image key, and the contract's
    // language, data path and skin, before it is shown.
    frmResultTest result(this);
    result.sValue = outcome.sValue;
    result.sResult = outcome.sResult;
    result.sImageKey = outcome.sImageKey;
    result.sInterfaceLanguage = contract().sInterfaceLanguage();
    result.sPathData = contract().sPathData();
    result.oSkin = contract().oSkin();
    result.Show();
}

QString UCScript::selectedLevelKey() const
{
    // This gives the current level tab's key even while the General tab is current. Callers use it
    // only when general is false.
    return tabKey(ssTabValues, ssTabValues->currentIndex());
}

ScriptBox *UCScript::targetBox(bool general, const QString &levelKey) const
{
    // For the general script the level key is not used.
    if (general)
        return rtfScript;
    const std::optional<Level> level = levelOf(levelKey);
    // An unknown level key gives null, and every caller checks for it before use.
    return level ? level->box : nullptr;
}

// This mirrors targetBox. ColorizeCode and cmdWizardValues_Click call it only after targetBox has
// returned a box for the same arguments, so the level exists and the result is not null.
QComboBox *UCScript::targetLanguage(bool general, const QString &levelKey) const
{
    if (general)
        return cmbLanguageScript;
    const std::optional<Level> level = levelOf(levelKey);
    return level ? level->language : nullptr;
}

void UCScript::Copy(bool general)
{
    guard(QStringLiteral(" frmJob.Copy() "))([&] {
        // Only the selected text is copied, as plain text. With no selection the clipboard is set
        // to an empty string.
        if (ScriptBox *box = targetBox(general, selectedLevelKey()))
            QGuiApplication::clipboard()->setText(QTextDocumentFragment(box->textCursor()).toPlainText());
    });
}

void UCScript::Cut(bool general)
{
    guard(QStringLiteral(" frmJob.Cut() "))([&] {
        if (ScriptBox *box = targetBox(general, selectedLevelKey()))
            box->cutToClipboard();
    });
}

void UCScript::Paste(bool general)
{
    guard(QStringLiteral(" frmJob.Paste() "))([&] {
        if (ScriptBox *box = targetBox(general, selectedLevelKey()))
            box->pasteFromClipboard();
    });
}

void UCScript::ColorizeCode(bool general, const QString &levelKey)
{
    guard(QStringLiteral(" frmJob.ColorizeCode() "))([&] {
        ScriptBox *box = targetBox(general, levelKey);
        if (!box)
            return;
        // Setting the language colours the box's script anew in that language.
        box->setLanguage(targetLanguage(general, levelKey)->currentText());
        // Colouring put the script into its box anew: a change of the job, as typing is.
        FormModified();
    });
}

bool UCScript::CheckScriptSyntax(QString &errorText, bool general)
{
    // The level key is looked up only for a level script.
    const QString key = general ? QString() : selectedLevelKey();
    ScriptBox *box = targetBox(general, key);
    // With no box to check, the check counts as passed and errorText is left unchanged.
    if (!box)
        return true;
    // The host's error is cleared before the check, so the report is this check's alone. It is
    // cleared again after the report is read, so the next check starts clean.
    m_ScriptControl.clearError();
    // A language the host refuses fails just as a syntax error does, and its error report is
    // returned.
    if (m_ScriptControl.setLanguage(targetLanguage(general, key)->currentText())
        && m_ScriptControl.CheckSyntax(box->script())) {
        m_ScriptControl.clearError();
        return true;
    }
    errorText = m_ScriptControl.errorReport();
    m_ScriptControl.clearError();
    return false;
}

void UCScript::CheckSyntax(bool general)
{
    guard(QStringLiteral(" frmJob.CheckSyntax() "))([&] {
        QString errorText;
        // Only a failed check shows a message, with the host's report under "Code Error.". A
        // passed check is silent.
        if (!CheckScriptSyntax(errorText, general))
            Outside::Prompts::current().MsgBox(QStringLiteral("Code Error.\r") + errorText, Outside::vbInformation,
                                               Tressik::general().profile().title);
    });
}

void UCScript::chkEvalData_Click()
{
    Com::trail(u" frmMain.chkEvalData_Click() ", [&] {
        // This runs on every toggle of Evaluate Data, whether from the user or from fillWindow.
        // The level controls follow the box, and the job is marked changed.
        ChangeStatusTabValues(chkEvalData->isChecked());
        FormModified();
    });
}

void UCScript::EditEvents()
{
    guard(QStringLiteral(" frmJob.EditEvents() "))([&] {
        frmEditEvents editor(this);
        editor.sInterfaceLanguage = contract().sInterfaceLanguage();
        editor.sPathData = contract().sPathData();
        // The editor gets a pointer to the control's own sensor model, so its changes go straight
        // into m_oSensor. sLevel tells it which level tab is current.
        editor.oSensor = &m_oSensor;
        editor.oSkin = contract().oSkin();
        editor.sLevel = selectedLevelKey();
        editor.Show();
        // The editor changed the job: the host hears of it like any other change.
        if (editor.Written())
            FormModified();
    });
}

void UCScript::WizardResult()
{
    guard(QStringLiteral(" frmJob.WizardResult() "))([&] {
        frmWizard wizard(this);
        wizard.sPathData = contract().sPathData();
        wizard.sInterfaceLanguage = contract().sInterfaceLanguage();
        wizard.oSkin = contract().oSkin();
        wizard.Show();
        // A cancelled wizard leaves the general script untouched.
        if (wizard.Cancelado())
            return;
        // The wizard's query script replaces the whole general script, coloured in the language
        // currently shown.
        rtfScript->setScript(wizard.Code(), cmbLanguageScript->currentText());
    });
}

void UCScript::cmdWizardValues_Click()
{
    // A language file the wizard cannot read ends here, reported, instead of in the event loop.
    guard(QStringLiteral(" frmJob.cmdWizardValues_Click() "))([&] {
        frmWizardValues wizard(this);
        wizard.sPathData = contract().sPathData();
        wizard.sInterfaceLanguage = contract().sInterfaceLanguage();
        wizard.oSkin = contract().oSkin();
        wizard.Show();
        if (wizard.Cancelado())
            return;
        // The conditions script replaces the current level tab's script, in that level's current
        // language.
        if (ScriptBox *box = targetBox(false, selectedLevelKey()))
            box->setScript(wizard.ConditionsCode(), targetLanguage(false, selectedLevelKey())->currentText());
    });
}

void UCScript::boxChanged()
{
    // Every text change in any of the four script boxes marks the job as changed.
    FormModified();
}

} // namespace Tressik
