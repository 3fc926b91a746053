/*
 * Drives the events editor of one evaluation level of a sensor. A toolbar model of buttons and two
 * lists is built, each tool is bound to a command, and a script box shows the code of the chosen
 * event. On first activation InitData copies the sensor's level named by sLevel into oEvalData and
 * fills the Events list. Choosing an event or a language goes through m_lists, and SaveData writes
 * the box and the language back into the shown event of that copy before another event is shown.
 * OK saves, replaces the sensor's level with a copy of the edited one and sets m_written; Cancel
 * and the answer No close without writing.
 */
#include "controls/sensor/frmEditEvents.h"

#include "controls/sensor/ScriptBox.h"
#include "controls/sensor/SensorProfile.h"
#include "controls/sensor/SensorTools.h"
#include "controls/sensor/cSensor.h"
#include "platform/com/Trail.h"
#include "platform/commands/CommandTable.h"
#include "platform/outside/LanguageStep.h"
#include "platform/outside/Prompts.h"
#include "platform/widgets/Placement.h"
#include "platform/widgets/ToolBarView.h"
#include "platform/widgets/WindowSkin.h"
#include "platform/widgets/WindowTexts.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QHash>
#include <QTextDocumentFragment>
#include <QToolBar>
#include <QVBoxLayout>
#include <utility>

namespace Tressik {

using Toolbar::ToolKind;

namespace {

// The section of the language file whose texts this dialog reads, for the widgets, the tool
// captions and its messages.
const QString Section = QStringLiteral("frmEditEvents");

// Builds the toolbar model: one tool per entry, all on the bar "Events", in this order, each with
// the group of its entry.
std::shared_ptr<Toolbar::ToolBar> eventTools()
{
    struct Entry {
        const char *id;
        ToolKind kind;
        const char *caption;
        const char *group;
    };
    // ID_EventsLabel is a button kept disabled so it serves as a caption before the Events list;
    // the two ComboBox entries are the lists that m_lists answers.
    const Entry entries[] = {
        {"ID_Copy", ToolKind::Button, "Copy", "Edit"},
        {"ID_Cut", ToolKind::Button, "Cut", "Edit"},
        {"ID_Paste", ToolKind::Button, "Paste", "Edit"},
        {"ID_ColorizeCode", ToolKind::Button, "ColorizeCode", "Edit"},
        {"ID_CheckSyntax", ToolKind::Button, "Check Syntax", "Edit"},
        {"ID_Language", ToolKind::ComboBox, "Language", "Edit"},
        {"ID_EventsLabel", ToolKind::Button, "Events", ""},
        {"ID_Events", ToolKind::ComboBox, "Events", ""},
        {"ID_Ok", ToolKind::Button, "Ok", "General"},
        {"ID_Cancel", ToolKind::Button, "Cancel", "General"},
    };
    auto model = std::make_shared<Toolbar::ToolBar>();
    const auto bar = model->AddBar(QStringLiteral("Events"));
    for (const Entry &entry : entries) {
        const Toolbar::ToolPtr tool =
            model->Tools().Add(QString::fromLatin1(entry.id), entry.kind, QString::fromLatin1(entry.caption));
        tool->setGroup(QString::fromLatin1(entry.group));
        bar->Tools().Add(tool);
    }
    const Toolbar::ToolPtr language = model->Tools().Item(QStringLiteral("ID_Language"));
    // Language offers only these two items, starting on VBScript; ShowEvent takes an event's
    // stored language only when it is one of them.
    language->setItems({QStringLiteral("VBScript"), QStringLiteral("JScript")});
    language->setText(QStringLiteral("VBScript"));
    // A label: it shows its caption and does nothing.
    model->Tools().Item(QStringLiteral("ID_EventsLabel"))->setEnabled(false);
    return model;
}

// The pictures of the editor's tools: the control's, colouring under the control's own key,
// with OK and Cancel of their own.
QIcon picture(const QString &id)
{
    // ID_ColorizeCode is mapped to the control's ID_Colorize picture, and OK and Cancel take
    // pictures of their own; any other id falls back to imgToolbar under its own id, which may
    // give a null icon that Form_Load skips.
    const QHash<QString, QIcon> own{
        {QStringLiteral("ID_ColorizeCode"), SensorTools::imgToolbar().value(QStringLiteral("ID_Colorize"))},
        {QStringLiteral("ID_Ok"), SensorTools::picture(QStringLiteral("ID_Ok"))},
        {QStringLiteral("ID_Cancel"), SensorTools::picture(QStringLiteral("ID_Cancel"))},
    };
    return own.value(id, SensorTools::imgToolbar().value(id));
}

} // namespace

// Each command table gets a guard under a handler's label, so a failing button command is reported
// as ssToolEvents_ToolClick and a failing list choice as ssToolEvents_CtlClick.
frmEditEvents::frmEditEvents(QWidget *parent)
    : QDialog(parent),
      m_tools(new Commands::CommandTable(general().guard(QStringLiteral(" frmEditEvents.ssToolEvents_ToolClick() "),
                                                         QString(), true),
                                         this)),
      m_lists(new Commands::CommandTable(general().guard(QStringLiteral(" frmEditEvents.ssToolEvents_CtlClick() "),
                                                         QString(), true),
                                         this))
{
    setObjectName(QStringLiteral("frmEditEvents"));
    Widgets::CentreWhenShown(this);
    setWindowTitle(QStringLiteral("Events Editions"));
    // The view is built over the model from eventTools; only its bar named Events is taken out and
    // placed in the layout.
    ssToolEvents = new Widgets::ToolBarView(eventTools(), this);
    ssToolEvents->setObjectName(QStringLiteral("ssToolEvents"));
    QToolBar *bar = ssToolEvents->bar(QStringLiteral("Events"));
    bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    rtfScript = new ScriptBox(this);
    rtfScript->setObjectName(QStringLiteral("rtfScript"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    // Stretch 1 gives the script box all the height below the bar.
    layout->addWidget(rtfScript, 1);
    // Must come after ssToolEvents is built, since each command is bound to a tool of its model.
    addCommands();
    // Button clicks run through m_tools; list changes reach m_lists by ssToolEvents_CtlClick,
    // which Form_Activate also calls directly.
    connect(ssToolEvents, &Widgets::ToolBarView::ToolClick, m_tools, [this](const QString &id) { m_tools->run(id); });
    connect(ssToolEvents, &Widgets::ToolBarView::CtlClick, this, &frmEditEvents::ssToolEvents_CtlClick);
    resize(640, 420);
}

// Registers each button id with a member function and binds the tool to it. ID_Cancel maps to
// finish, so Cancel closes without asking and without writing; ID_EventsLabel gets no command.
void frmEditEvents::addCommands()
{
    const std::initializer_list<std::pair<const char *, void (frmEditEvents::*)()>> tools{
        {"ID_Copy", &frmEditEvents::Copy},
        {"ID_Cut", &frmEditEvents::Cut},
        {"ID_Paste", &frmEditEvents::Paste},
        {"ID_ColorizeCode", &frmEditEvents::ColorizeCode},
        {"ID_CheckSyntax", &frmEditEvents::CheckSyntax},
        {"ID_Ok", &frmEditEvents::Ok},
        {"ID_Cancel", &frmEditEvents::finish},
    };
    for (const auto &[id, command] : tools) {
        const QString toolId = QString::fromLatin1(id);
        // The member pointer is copied into the lambda, since the initializer list's entries do
        // not outlive this function.
        m_tools->add(toolId, [this, command = command] { (this->*command)(); });
        m_tools->bind(ssToolEvents->model()->Tools().Item(toolId));
    }
    // The two lists: a language chosen is kept for the shown event, an event chosen is shown.
    m_lists->add(QStringLiteral("ID_Language"), [this] { SaveData(); });
    m_lists->add(QStringLiteral("ID_Events"), [this] { ShowEvent(); });
}

frmEditEvents::~frmEditEvents() = default;

// Maps sLevel to the type the sensor's levels are keyed by: Danger 2, Warning 1, Good 0. Any other
// text, a different case included, gives -1, for which Ok writes nothing.
qint32 frmEditEvents::levelType() const
{
    if (sLevel == QLatin1String("Danger"))
        return 2;
    if (sLevel == QLatin1String("Warning"))
        return 1;
    if (sLevel == QLatin1String("Good"))
        return 0;
    return -1;
}

void frmEditEvents::Show()
{
    // Form_Load runs before exec so pictures, colours and texts are in place when the dialog first
    // shows; the data are loaded on show.
    Form_Load();
    exec();
}

void frmEditEvents::Form_Load()
{
    // Set until the data are loaded: Form_Activate loads them on the first show, and SaveData
    // writes nothing while it is set.
    bInitPending = true;
    for (const Toolbar::ToolPtr &tool : ssToolEvents->model()->Tools()) {
        const QIcon icon = picture(tool->id());
        if (!icon.isNull())
            ssToolEvents->setPicture(tool->id(), icon);
    }
    ApplySkin();
    ChangeLanguage();
}

void frmEditEvents::ApplySkin()
{
    if (!oSkin)
        return;
    using G = Controls::General;
    using Widgets::Paint;
    const G &g = general();
    // The toolbar colours go to the widget named Events.
    Widgets::applySkin(this, {{Paint::Back, g.skinColour(&G::GetToolbarBackColor, oSkin), {u"Events"}},
                              {Paint::Fore, g.skinColour(&G::GetToolbarColorFont, oSkin), {u"Events"}},
                              {Paint::Back, g.skinColour(&G::GetFormBackColor, oSkin), {u""}}});
}

void frmEditEvents::ChangeLanguage()
{
    std::unique_ptr<Outside::LanguageStep> step;
    // When the guard returns false the language step could not be built, and every text stays as
    // the constructor set it.
    if (!general().guard(QStringLiteral(" frmEditEvents.ChangeLanguage() "), QString(), true)(
            [&] { step = std::make_unique<Outside::LanguageStep>(sInterfaceLanguage, sPathData); }))
        return;
    const Widgets::TextLookup texts = Widgets::sectionTexts(*step, Section);
    Widgets::applyTexts(this, texts, QString());
    // MsgSaveChanges is the question closeEvent asks.
    Widgets::readTexts(texts, {{u"MsgSaveChanges", &sMsgSaveChanges}});
    if (const std::optional<QString> cut = texts(QStringLiteral("MsgTextCut")))
        rtfScript->setCutNote(*cut);
    // Each tool whose id has a text in the section takes it as its caption; the others keep the
    // caption from eventTools.
    for (const Toolbar::ToolPtr &tool : ssToolEvents->model()->Tools()) {
        if (const std::optional<QString> text = texts(tool->id()))
            tool->setCaption(*text);
    }
}

void frmEditEvents::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Form_Activate runs after the base show handling, and an error thrown while loading goes to
    // the guard under Form_Activate's label.
    general().guard(QStringLiteral(" frmEditEvents.Form_Activate() "), QString(), true)([&] { Form_Activate(); });
}

void frmEditEvents::Form_Activate()
{
    // showEvent fires on every show, but only the first one loads the data.
    if (!bInitPending)
        return;
    InitData();
    const Toolbar::ToolPtr events = ssToolEvents->model()->Tools().Item(QStringLiteral("ID_Events"));
    // With at least one event, the first is selected and shown by the same path a user's choice
    // takes. bInitPending is still true here, so the SaveData inside ShowEvent writes nothing.
    if (!events->items().isEmpty()) {
        events->setText(events->items().first());
        ssToolEvents_CtlClick(QStringLiteral("ID_Events"));
    }
    bInitPending = false;
}

void frmEditEvents::InitData()
{
    Com::trail(u" frmEditEvents.InitData() ", [&] {
        // Dropped first so that nothing from an earlier load can be saved into the new copy.
        oEvent.reset();
        const struct {
            const char *level;
            const char *suffix;
        } suffixes[] = {{"Danger", " - Danger Value"}, {"Warning", " - Warning Value"}, {"Good", " - Good Value"}};
        // A known level adds its suffix once: with sLevel "Warning" the title "Events Editions"
        // becomes "Events Editions - Warning Value".
        for (const auto &entry : suffixes)
            if (sLevel == QLatin1String(entry.level))
                setWindowTitle(windowTitle() + QString::fromLatin1(entry.suffix));
        // A missing sensor, or a sensor without a level of this type, raises an error before
        // anything is copied or listed.
        if (!oSensor)
            throw Com::runtimeError(Com::ErrObjectNotSet, QString());
        const std::shared_ptr<cEvalData> level = oSensor->GetEvalData(levelType());
        if (!level)
            throw Com::ComError(Com::ErrObjectNotSet, QStringLiteral("The sensor has no level \"%1\".").arg(sLevel));
        oEvalData = std::make_unique<cEvalData>();
        // The level is deep-copied into a fresh cEvalData, so edits touch only this copy until Ok
        // writes it back.
        oEvalData->SetEvalDataXML(level->GetEvalDataXML().cloneNode(true));
        QStringList names;
        for (const std::shared_ptr<cEvent> &event : oEvalData->oEvents()->GetEventsAsCollection())
            names.append(event->GetName());
        // The Events list shows the copy's event names in the order of its collection.
        ssToolEvents->model()->Tools().Item(QStringLiteral("ID_Events"))->setItems(names);
    });
}

void frmEditEvents::ssToolEvents_CtlClick(const QString &id)
{
    m_lists->run(id);
}

void frmEditEvents::ShowEvent()
{
    // SaveData runs first and stores the box into the event still shown, before oEvent moves to
    // the one named in the list.
    SaveData();
    oEvent = oEvalData->oEvents()->GetEvent(ssToolEvents->model()->Tools().Item(QStringLiteral("ID_Events"))->text());
    const Toolbar::ToolPtr language = ssToolEvents->model()->Tools().Item(QStringLiteral("ID_Language"));
    const QString stored = oEvent->GetLanguage();
    // A stored language that is not in the list leaves the list on its current text, and the box
    // is coloured for that text.
    if (language->items().contains(stored))
        language->setText(stored);
    rtfScript->setScript(oEvent->GetEvalCode(), language->text());
}

void frmEditEvents::SaveData()
{
    Com::trail(u" frmEditEvents.SaveData() ", [&] {
        // Nothing is written before the data are loaded or when no event is shown.
        if (bInitPending || !oEvent)
            return;
        oEvent->SetEvalCode(rtfScript->script());
        oEvent->SetLanguage(ssToolEvents->model()->Tools().Item(QStringLiteral("ID_Language"))->text());
    });
}

void frmEditEvents::Copy()
{
    Com::trail(u" frmEditEvents.Copy() ",
               [&] { QGuiApplication::clipboard()->setText(QTextDocumentFragment(rtfScript->textCursor()).toPlainText()); });
}

void frmEditEvents::Cut()
{
    Com::trail(u" frmEditEvents.Cut() ", [&] { rtfScript->cutToClipboard(); });
}

void frmEditEvents::Paste()
{
    Com::trail(u" frmEditEvents.Paste() ", [&] { rtfScript->pasteFromClipboard(); });
}

void frmEditEvents::ColorizeCode()
{
    Com::trail(u" frmEditEvents.ColorizeCode() ", [&] {
        // Recolours the box for the language now chosen in the list.
        rtfScript->setLanguage(ssToolEvents->model()->Tools().Item(QStringLiteral("ID_Language"))->text());
    });
}

void frmEditEvents::CheckSyntax()
{
    Com::trail(u" frmEditEvents.CheckSyntax() ", [&] {
        // The host's error is cleared before the check, so a report from an earlier check cannot
        // show, and again after it, so none is left behind.
        ScriptControl.clearError();
        const QString language = ssToolEvents->model()->Tools().Item(QStringLiteral("ID_Language"))->text();
        // When setLanguage fails, the syntax check is skipped and the message carries the host's
        // error report.
        const bool passed = ScriptControl.setLanguage(language) && ScriptControl.CheckSyntax(rtfScript->script());
        const QString message = passed ? QStringLiteral("Script Ok!")
                                       : QStringLiteral("Code Error.\r") + ScriptControl.errorReport();
        ScriptControl.clearError();
        Outside::Prompts::current().MsgBox(message, Outside::vbInformation, windowTitle());
    });
}

void frmEditEvents::Ok()
{
    Com::trail(u" frmEditEvents.Ok() ", [&] {
        // SaveData comes first, so the script now in the box is part of the level that is written.
        SaveData();
        // The level is written only for a known sLevel with both the copy and the sensor present.
        // The dialog closes either way, and m_written tells the caller whether anything was
        // written.
        if (levelType() >= 0 && oEvalData && oSensor) {
            oSensor->UpdateEvalData(levelType(), oEvalData->GetEvalDataXML().cloneNode(true));
            m_written = true;
        }
        finish();
    });
}

void frmEditEvents::finish()
{
    // Lets any later close event through without the question. The result is Accepted even for
    // Cancel, so the caller has to read Written.
    m_closing = true;
    QDialog::done(QDialog::Accepted);
}

void frmEditEvents::reject()
{
    // Escape and the close command both end in closeEvent's question.
    close();
}

void frmEditEvents::closeEvent(QCloseEvent *event)
{
    if (m_closing) {
        QDialog::closeEvent(event);
        return;
    }
    // A close that finish did not start is ignored and turned into the question. Yes runs Ok under
    // a guard, which writes and closes; any other answer closes without writing.
    event->ignore();
    const qint32 answer = Outside::Prompts::current().MsgBox(sMsgSaveChanges, Outside::vbYesNo | Outside::vbQuestion,
                                                             windowTitle());
    if (answer == Outside::vbYes)
        general().guard(QStringLiteral(" frmEditEvents.Ok() "), QString(), true)([&] { Ok(); });
    else
        finish();
}

} // namespace Tressik
