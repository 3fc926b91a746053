/*
 * Builds the sensor window's widgets and connects their signals. createControls puts the job
 * toolbar above ssTabDatos, which has two pages. The General page holds the read-only description,
 * the general script with its tool strip, and the sensor options. The Evaluation Data page holds
 * the Evaluate Data check, one strip of level controls, and ssTabValues with one script box per
 * level. Each tab stores a key in its tab data, and the other handlers go by that key rather than
 * by captions. connectHandlers must run after createControls, because it connects the member
 * pointers. It sends the buttons to the same handlers the toolbar IDs use and sends user edits to
 * FormModified.
 */
#include "controls/sensor/ScriptBox.h"
#include "controls/sensor/SensorTools.h"
#include "controls/sensor/UCScript.h"
#include "platform/widgets/LongTextBox.h"
#include "platform/widgets/ToolBarView.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleValidator>
#include <QFontDatabase>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

// The controls of the sensor window and their wiring.
namespace Tressik {

namespace {

QComboBox *languageList(const QString &name, QWidget *parent)
{
    auto *list = new QComboBox(parent);
    list->setObjectName(name);
    // VBScript is the first item, so index 0, which fillWindow sets before matching, means
    // VBScript. The item texts are the language names stored in the model and given to the script
    // host.
    list->addItems({QStringLiteral("VBScript"), QStringLiteral("JScript")});
    return list;
}

QLineEdit *numericBox(const QString &name, QWidget *parent)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(name);
    // The box is capped at 90 pixels wide. Its text is parsed only when ValidateOwn runs.
    box->setMaximumWidth(90);
    return box;
}

} // namespace

QFont UCScript::scriptFont()
{
    // Looked up once: the font list does not change while the program runs.
    static const bool courierNew = QFontDatabase::families().contains(QStringLiteral("Courier New"));
    QFont font = courierNew ? QFont(QStringLiteral("Courier New")) : QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // The type-writer hint keeps the substituted font monospaced if the requested family cannot be
    // matched.
    font.setStyleHint(QFont::TypeWriter);
    return font;
}

ScriptBox *UCScript::createScriptBox(const QString &name)
{
    // The box is made without a parent. The layout or tab widget it is added to takes ownership of
    // it.
    auto *box = new ScriptBox;
    box->setObjectName(name);
    // A custom context menu makes the box emit customContextMenuRequested, which connectHandlers
    // answers with the popup "ID_Popup" instead of the default menu.
    box->setContextMenuPolicy(Qt::CustomContextMenu);
    return box;
}

QToolButton *UCScript::createButton(const QString &name, const QString &picture, const QString &caption, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(caption);
    button->setToolTip(caption);
    // The picture is looked up by name in the plug-in's resources. The level and general strips
    // pass the tool IDs, such as "ID_Copy", so their buttons share the toolbar's pictures.
    button->setIcon(SensorTools::picture(picture));
    // Only the icon is drawn; the caption still serves as the button's text and tooltip.
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::StrongFocus);
    return button;
}

void UCScript::createControls()
{
    // The view is built from the tool model of SensorTools::create. Its bar "ToolBarJob" is taken
    // out and reparented to the control so that the layout below can place it.
    ssToolBarJob = new Widgets::ToolBarView(SensorTools::create(), this);
    ssToolBarJob->setObjectName(QStringLiteral("ssToolBarJob"));
    QToolBar *bar = ssToolBarJob->bar(QStringLiteral("ToolBarJob"));
    setToolBarLook(ssToolBarJob, bar);
    bar->setParent(this);
    // The tools work from the keyboard anywhere in the control.
    const struct {
        const char *id;
        QKeySequence keys;
    } shortcuts[] = {
        {"ID_GeneralProperties", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P)},
        {"ID_ScheduleProperties", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)},
        {"ID_Documentation", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_D)},
        {"ID_Evaluate", QKeySequence(Qt::Key_F5)},
        {"ID_Colorize", QKeySequence(Qt::Key_F6)},
        {"ID_CheckSyntax", QKeySequence(Qt::Key_F7)},
    };
    for (const auto &shortcut : shortcuts) {
        // The shortcut is set on the view's action for the tool ID, so a key press runs the same
        // command as clicking the tool.
        QAction *action = ssToolBarJob->action(QString::fromLatin1(shortcut.id));
        action->setShortcut(shortcut.keys);
        // With this context a shortcut fires only while the focus is in this control or its
        // children, and only once the action has been added to the control by addAction.
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(action);
    }

    ssTabDatos = new QTabWidget(this);
    ssTabDatos->setObjectName(QStringLiteral("ssTabDatos"));
    ssTabDatos->addTab(createGeneralPage(), QStringLiteral("General"));
    // The key "General" is what addCommands compares to decide whether a command acts on the
    // general script.
    ssTabDatos->tabBar()->setTabData(0, QStringLiteral("General"));
    ssTabDatos->addTab(createEvaluationPage(), QStringLiteral("Evaluation Data"));
    // The second page's key, "EvaluationData", differs from its caption "Evaluation Data".
    // ChangeLanguage looks up that page's text as "ssTabDatosTabEvaluationData".
    ssTabDatos->tabBar()->setTabData(1, QStringLiteral("EvaluationData"));

    // The bar and the tab widget fill the control with no margin. The tabs take all the extra
    // height.
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(bar);
    layout->addWidget(ssTabDatos, 1);
}

QWidget *UCScript::createGeneralPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("pageGeneral"));

    fraDescription = new QGroupBox(QStringLiteral("Default Description"), page);
    fraDescription->setObjectName(QStringLiteral("fraDescription"));
    rtfDescription = new Widgets::LongTextBox(fraDescription);
    rtfDescription->setObjectName(QStringLiteral("rtfDescription"));
    // The description is only shown, never edited, and is refreshed from the job's default. Click
    // focus keeps it out of the Tab order.
    rtfDescription->setReadOnly(true);
    rtfDescription->setMaximumHeight(60);
    rtfDescription->setFocusPolicy(Qt::ClickFocus);
    (new QVBoxLayout(fraDescription))->addWidget(rtfDescription);

    fraScript = new QGroupBox(QStringLiteral("Script"), page);
    fraScript->setObjectName(QStringLiteral("fraScript"));
    ssToolScript = new QFrame(fraScript);
    ssToolScript->setObjectName(QStringLiteral("ssToolScript"));
    // The general script's strip holds its language list, the clipboard and script tools, and the
    // query wizard button, in that order, pushed to the left by the stretch.
    cmbLanguageScript = languageList(QStringLiteral("cmbLanguageScript"), ssToolScript);
    cmdCopyScript = createButton(QStringLiteral("cmdCopyScript"), QStringLiteral("ID_Copy"), QStringLiteral("Copy"), ssToolScript);
    cmdPasteScript = createButton(QStringLiteral("cmdPasteScript"), QStringLiteral("ID_Paste"), QStringLiteral("Paste"), ssToolScript);
    cmdCutScript = createButton(QStringLiteral("cmdCutScript"), QStringLiteral("ID_Cut"), QStringLiteral("Cut"), ssToolScript);
    cmdColorizeScript = createButton(QStringLiteral("cmdColorizeScript"), QStringLiteral("ID_Colorize"),
                                     QStringLiteral("Colorize"), ssToolScript);
    cmdCheckSyntaxScript = createButton(QStringLiteral("cmdCheckSyntaxScript"), QStringLiteral("ID_CheckSyntax"),
                                        QStringLiteral("Check Syntax"), ssToolScript);
    // The wizard button's picture is looked up by its own name, since it has no toolbar tool.
    cmdWizard = createButton(QStringLiteral("cmdWizard"), QStringLiteral("cmdWizard"), QStringLiteral("Query Wizard"), ssToolScript);
    auto *strip = new QHBoxLayout(ssToolScript);
    strip->setContentsMargins(2, 2, 2, 2);
    for (QWidget *widget : std::initializer_list<QWidget *>{cmbLanguageScript, cmdCopyScript, cmdPasteScript, cmdCutScript,
                                                            cmdColorizeScript, cmdCheckSyntaxScript, cmdWizard})
        strip->addWidget(widget);
    strip->addStretch();
    // The general script box takes all extra height in the Script frame.
    rtfScript = createScriptBox(QStringLiteral("rtfScript"));
    auto *scriptLayout = new QVBoxLayout(fraScript);
    scriptLayout->addWidget(ssToolScript);
    scriptLayout->addWidget(rtfScript, 1);

    fraStatus = new QGroupBox(QStringLiteral("Sensor Options"), page);
    fraStatus->setObjectName(QStringLiteral("fraStatus"));
    lblDataPersistence = new QLabel(QStringLiteral("Data Persistence"), fraStatus);
    lblDataPersistence->setObjectName(QStringLiteral("lblDataPersistence"));
    pvDataPersistence = numericBox(QStringLiteral("pvDataPersistence"), fraStatus);
    // The label's buddy lets its mnemonic, once the text gets one, move the focus to the quantity
    // box.
    lblDataPersistence->setBuddy(pvDataPersistence);
    cmbDataPersistence = new QComboBox(fraStatus);
    cmbDataPersistence->setObjectName(QStringLiteral("cmbDataPersistence"));
    // The order of the units is the index stored as the persistence unit: 0 Hour(s), 1 Day(s), 2
    // Month(s), 3 Year(s). ChangeLanguage translates them by that index.
    cmbDataPersistence->addItems({QStringLiteral("Hour(s)"), QStringLiteral("Day(s)"), QStringLiteral("Month(s)"),
                                  QStringLiteral("Year(s)")});
    chkActive = new QCheckBox(QStringLiteral("Active"), fraStatus);
    chkActive->setObjectName(QStringLiteral("chkActive"));
    chkViewInMarquee = new QCheckBox(QStringLiteral("In Marquee"), fraStatus);
    chkViewInMarquee->setObjectName(QStringLiteral("chkViewInMarquee"));
    chkQuantity = new QCheckBox(QStringLiteral("Numeric Values"), fraStatus);
    chkQuantity->setObjectName(QStringLiteral("chkQuantity"));
    auto *status = new QGridLayout(fraStatus);
    status->addWidget(lblDataPersistence, 0, 0);
    status->addWidget(pvDataPersistence, 0, 1);
    status->addWidget(cmbDataPersistence, 0, 2);
    status->addWidget(chkActive, 1, 0);
    status->addWidget(chkViewInMarquee, 1, 1);
    status->addWidget(chkQuantity, 1, 2);
    // The empty fourth column takes the spare width, so the options stay packed to the left.
    status->setColumnStretch(3, 1);

    auto *layout = new QVBoxLayout(page);
    layout->addWidget(fraDescription);
    layout->addWidget(fraScript, 1);
    layout->addWidget(fraStatus);
    return page;
}

QWidget *UCScript::createEvaluationPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("pageEvaluationData"));
    chkEvalData = new QCheckBox(QStringLiteral("Evaluate Data"), page);
    chkEvalData->setObjectName(QStringLiteral("chkEvalData"));

    panelToolbar = new QFrame(page);
    panelToolbar->setObjectName(QStringLiteral("panelToolbar"));
    lblReferenceValue = new QLabel(QStringLiteral("Reference Value:"), panelToolbar);
    lblReferenceValue->setObjectName(QStringLiteral("lblReferenceValue"));
    // All three reference boxes share one strip. showLevelControls keeps only the current level's
    // box visible.
    pvDangerRef = numericBox(QStringLiteral("pvDangerRef"), panelToolbar);
    pvWarningRef = numericBox(QStringLiteral("pvWarningRef"), panelToolbar);
    pvGoodRef = numericBox(QStringLiteral("pvGoodRef"), panelToolbar);
    // The label's buddy is the Danger box only.
    lblReferenceValue->setBuddy(pvDangerRef);
    // The three level language lists also share the strip, and only the current level's list is
    // shown.
    cmbLanguageScriptDanger = languageList(QStringLiteral("cmbLanguageScriptDanger"), panelToolbar);
    cmbLanguageScriptWarning = languageList(QStringLiteral("cmbLanguageScriptWarning"), panelToolbar);
    cmbLanguageScriptGood = languageList(QStringLiteral("cmbLanguageScriptGood"), panelToolbar);
    cmdCopy = createButton(QStringLiteral("cmdCopy"), QStringLiteral("ID_Copy"), QStringLiteral("Copy"), panelToolbar);
    cmdPaste = createButton(QStringLiteral("cmdPaste"), QStringLiteral("ID_Paste"), QStringLiteral("Paste"), panelToolbar);
    cmdCut = createButton(QStringLiteral("cmdCut"), QStringLiteral("ID_Cut"), QStringLiteral("Cut"), panelToolbar);
    cmdColorizeCode = createButton(QStringLiteral("cmdColorizeCode"), QStringLiteral("ID_Colorize"),
                                   QStringLiteral("Colorize"), panelToolbar);
    cmdCheckSyntax = createButton(QStringLiteral("cmdCheckSyntax"), QStringLiteral("ID_CheckSyntax"),
                                  QStringLiteral("Check Syntax"), panelToolbar);
    cmdEvents = createButton(QStringLiteral("cmdEvents"), QStringLiteral("cmdEvents"), QStringLiteral("Events"), panelToolbar);
    cmdWizardValues = createButton(QStringLiteral("cmdWizardValues"), QStringLiteral("cmdWizardValues"),
                                   QStringLiteral("Conditions Wizard"),
                                   panelToolbar);
    auto *strip = new QHBoxLayout(panelToolbar);
    strip->setContentsMargins(2, 2, 2, 2);
    // One strip serves all three levels; its clipboard and script buttons act on whichever level
    // tab is current.
    for (QWidget *widget : std::initializer_list<QWidget *>{
             lblReferenceValue, pvDangerRef, pvWarningRef, pvGoodRef, cmbLanguageScriptDanger, cmbLanguageScriptWarning,
             cmbLanguageScriptGood, cmdCopy, cmdPaste, cmdCut, cmdColorizeCode, cmdCheckSyntax, cmdEvents, cmdWizardValues})
        strip->addWidget(widget);
    strip->addStretch();

    ssTabValues = new QTabWidget(page);
    ssTabValues->setObjectName(QStringLiteral("ssTabValues"));
    // The three level boxes must exist before the loop below, because levels() reads these
    // members.
    rtfScriptDanger = createScriptBox(QStringLiteral("rtfScriptDanger"));
    rtfScriptWarning = createScriptBox(QStringLiteral("rtfScriptWarning"));
    rtfScriptGood = createScriptBox(QStringLiteral("rtfScriptGood"));
    // Tabs are added in levels() order. For example, the Danger box gets the caption "Danger
    // Value" and the tab data "Danger", at index 0.
    for (const Level &level : levels()) {
        const int index = ssTabValues->addTab(level.box, level.key + QStringLiteral(" Value"));
        ssTabValues->tabBar()->setTabData(index, level.key);
    }

    auto *layout = new QVBoxLayout(page);
    layout->addWidget(chkEvalData);
    layout->addWidget(panelToolbar);
    layout->addWidget(ssTabValues, 1);
    return page;
}

void UCScript::connectHandlers()
{
    // currentChanged fires after the switch, with the new index, so the shown language list and
    // reference box follow the tab.
    connect(ssTabValues, &QTabWidget::currentChanged, this, &UCScript::ssTabValues_BeforeTabClick);

    // These buttons act on the general script, and those below act on the current level tab. Both
    // go through the same handlers as the toolbar IDs.
    connect(cmdCopyScript, &QToolButton::clicked, this, [this] { Copy(true); });
    connect(cmdCutScript, &QToolButton::clicked, this, [this] { Cut(true); });
    connect(cmdPasteScript, &QToolButton::clicked, this, [this] { Paste(true); });
    connect(cmdCopy, &QToolButton::clicked, this, [this] { Copy(false); });
    connect(cmdCut, &QToolButton::clicked, this, [this] { Cut(false); });
    connect(cmdPaste, &QToolButton::clicked, this, [this] { Paste(false); });
    // "Danger" only fills the level argument; a general call does not use it.
    connect(cmdColorizeScript, &QToolButton::clicked, this, [this] { ColorizeCode(true, QStringLiteral("Danger")); });
    connect(cmdColorizeCode, &QToolButton::clicked, this, [this] { ColorizeCode(false, selectedLevelKey()); });
    connect(cmdCheckSyntaxScript, &QToolButton::clicked, this, [this] { CheckSyntax(true); });
    connect(cmdCheckSyntax, &QToolButton::clicked, this, [this] { CheckSyntax(false); });
    connect(cmdEvents, &QToolButton::clicked, this, &UCScript::EditEvents);
    connect(cmdWizard, &QToolButton::clicked, this, &UCScript::WizardResult);
    connect(cmdWizardValues, &QToolButton::clicked, this, &UCScript::cmdWizardValues_Click);
    // toggled fires on every change of the check, including fillWindow's setChecked.
    connect(chkEvalData, &QCheckBox::toggled, this, &UCScript::chkEvalData_Click);

    // Changes to these options, languages and units mark the job as changed.
    for (QCheckBox *check : {chkActive, chkQuantity, chkViewInMarquee})
        connect(check, &QCheckBox::toggled, this, &UCScript::FormModified);
    for (QComboBox *list : {cmbLanguageScript, cmbLanguageScriptDanger, cmbLanguageScriptWarning, cmbLanguageScriptGood})
        connect(list, &QComboBox::currentIndexChanged, this, &UCScript::FormModified);
    // Values the user types or picks are changes of the job too.
    for (QLineEdit *box : {pvDataPersistence, pvDangerRef, pvWarningRef, pvGoodRef})
        connect(box, &QLineEdit::textEdited, this, &UCScript::FormModified);
    connect(cmbDataPersistence, &QComboBox::currentIndexChanged, this, &UCScript::FormModified);
    for (ScriptBox *box : {rtfScript, rtfScriptDanger, rtfScriptWarning, rtfScriptGood}) {
        // Any change of a box's text, typed or set in code, reaches FormModified through
        // boxChanged.
        connect(box, &ScriptBox::textChanged, this, &UCScript::boxChanged);
        connect(box, &QWidget::customContextMenuRequested, this, [this, box](const QPoint &position) {
            // The request's position is in the box's viewport coordinates, so it is mapped from
            // the viewport to place the shared popup at the pointer.
            ssToolBarJob->menu(QStringLiteral("ID_Popup"))->popup(box->viewport()->mapToGlobal(position));
        });
    }
}

} // namespace Tressik
