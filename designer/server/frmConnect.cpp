/*
 * Runs the connect dialog: the user picks or types a server URL, enters a user and password, and
 * Ok tries a SOAP connection through the synchronization object in m_oSyncro. The constructor
 * builds and lays out the widgets, then Form_Load applies skin colours, language texts and the
 * known server list. Validate drives one attempt: it normalises and checks the URL, passes the
 * credentials, shows the busy state, logs to the text box and, on success, records a URL not yet
 * listed. m_oSyncro must be set before Ok is pressed. Keys typed into the URL box are lowered to
 * match the lowered list entries.
 */
#include "designer/server/frmConnect.h"

#include "designer/server/ConnectSteps.h"
#include "designer/shell/AppTitle.h"
#include "designer/shell/ErrorReport.h"
#include "designer/shell/LanguageStep.h"
#include "designer/shell/SkinWindow.h"
#include "platform/com/Trail.h"
#include "platform/outside/Prompts.h"
#include "platform/widgets/WindowSkin.h"
#include "platform/widgets/WindowTexts.h"
#include "settings/cSkin.h"
#include "sync/client/cSynchronize.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace Halvane {

namespace {

// The section of the language file that holds this dialog's texts.
const QString Section = QStringLiteral("frmConnect");

} // namespace

frmConnect::frmConnect(QWidget *parent)
    : BorderlessDialog(parent)
    , panelData(new QFrame)
    , SSFrame1(new QGroupBox)
    , lblDetails(new QLabel(QStringLiteral("Connection Details")))
    , lblUrl(new QLabel(QStringLiteral("URL")))
    , cmbURL(new QComboBox)
    , lblUser(new QLabel(QStringLiteral("User")))
    , txtUser(new QLineEdit)
    , lblPassword(new QLabel(QStringLiteral("Password")))
    , txtPassword(new QLineEdit)
    , txtErrors(new QPlainTextEdit)
    , panelProgress(new QProgressBar)
    , tmrSyncro(new QTimer(this))
    , cmdOk(new QPushButton(QStringLiteral("&Ok")))
    , cmdCancel(new QPushButton(QStringLiteral("&Cancel")))
{
    // ChangeSettings picks widgets by these object names, so renaming one drops its colours.
    setObjectName(QStringLiteral("frmConnect"));
    setWindowTitle(QStringLiteral(" Connect"));
    panelData->setObjectName(QStringLiteral("panelData"));
    panelData->setFrameShape(QFrame::StyledPanel);
    SSFrame1->setObjectName(QStringLiteral("SSFrame1"));
    lblDetails->setObjectName(QStringLiteral("lblDetails"));
    QFont heading = lblDetails->font();
    heading.setBold(true);
    lblDetails->setFont(heading);
    lblUrl->setObjectName(QStringLiteral("lblUrl"));
    cmbURL->setObjectName(QStringLiteral("cmbURL"));
    // Editable without insertion: a typed URL is never added to the list here, so the list holds
    // only what FillCombo loads.
    cmbURL->setEditable(true);
    cmbURL->setInsertPolicy(QComboBox::NoInsert);
    cmbURL->setMinimumWidth(300);
    // Keys reach the combo or its text box, whichever has the focus.
    cmbURL->installEventFilter(this);
    cmbURL->lineEdit()->installEventFilter(this);
    lblUser->setObjectName(QStringLiteral("lblUser"));
    txtUser->setObjectName(QStringLiteral("txtUser"));
    lblPassword->setObjectName(QStringLiteral("lblPassword"));
    txtPassword->setObjectName(QStringLiteral("txtPassword"));
    txtPassword->setEchoMode(QLineEdit::Password);
    lblUrl->setBuddy(cmbURL);
    lblUser->setBuddy(txtUser);
    lblPassword->setBuddy(txtPassword);
    txtErrors->setObjectName(QStringLiteral("txtErrors"));
    txtErrors->setReadOnly(true);
    txtErrors->setFixedHeight(120);
    panelProgress->setObjectName(QStringLiteral("panelProgress"));
    panelProgress->setTextVisible(true);
    panelProgress->setAlignment(Qt::AlignCenter);
    tmrSyncro->setObjectName(QStringLiteral("tmrSyncro"));
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    // Enter in any field presses Ok; Cancel is kept from becoming the default when it has focus.
    cmdOk->setDefault(true);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setAutoDefault(false);
    // Built after the progress bar and timer it uses.
    m_busy = std::make_unique<BusyState>(this, panelProgress, tmrSyncro);

    auto *fields = new QGridLayout(SSFrame1);
    fields->addWidget(lblDetails, 0, 0, 1, 2);
    fields->addWidget(lblUrl, 1, 0);
    fields->addWidget(cmbURL, 1, 1);
    fields->addWidget(lblUser, 2, 0);
    fields->addWidget(txtUser, 2, 1);
    fields->addWidget(lblPassword, 3, 0);
    fields->addWidget(txtPassword, 3, 1);
    fields->setColumnStretch(1, 1);
    auto *data = new QVBoxLayout(panelData);
    data->setContentsMargins(6, 6, 6, 6);
    data->addWidget(SSFrame1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdOk);
    buttons->addWidget(cmdCancel);
    // The layout goes into the borderless dialog's client area, not into the dialog itself.
    auto *layout = new QVBoxLayout(clientArea());
    layout->setContentsMargins(10, 8, 10, 10);
    layout->setSpacing(6);
    layout->addWidget(panelData);
    layout->addWidget(txtErrors, 1);
    layout->addWidget(panelProgress);
    layout->addLayout(buttons);
    resize(460, 380);
    setTabOrder(cmbURL, txtUser);
    setTabOrder(txtUser, txtPassword);
    setTabOrder(txtPassword, cmdOk);
    setTabOrder(cmdOk, cmdCancel);
    setTabOrder(cmdCancel, txtErrors);

    connect(cmdOk, &QPushButton::clicked, this, &frmConnect::cmdOk_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmConnect::cmdCancel_Click);
    // Runs after the buttons are connected, so the dialog is filled before the caller shows it.
    Form_Load();
}

frmConnect::~frmConnect() = default;

void frmConnect::Form_Load()
{
    // Each step runs under the guard; ChangeSettings runs outside it because skinWindow is passed
    // its own label.
    const Com::SlotGuard step = General::guard(QStringLiteral(" frmConnect.Form_Load() "), true);
    ChangeSettings();
    step([&] { ChangeLanguage(); });
    // Set after ChangeLanguage, which may replace MsgProgress with the translated text.
    step([&] { panelProgress->setFormat(QLatin1Char(' ') + MsgProgress); });
    step([&] { FillCombo(); });
    cmbURL->setFocus();
}

void frmConnect::ChangeSettings()
{
    using Ilbrand::cSkin;
    using Widgets::Paint;
    General::skinWindow(this, QStringLiteral(" frmConnect.ChangeSettings() "),
                        {{Paint::Fore, &cSkin::GetColorFont, {u"cmdOk", u"cmdCancel", u"lblDetails", u"lblUser",
                                                              u"lblPassword", u"lblUrl"}},
                         {Paint::Back, &cSkin::GetFormBackColor, {u"", u"panelProgress"}},
                         {Paint::Back, &cSkin::GetTabBackColor, {u"panelData", u"lblDetails", u"lblUrl", u"lblUser",
                                                                 u"lblPassword"}},
                         {Paint::Back, &cSkin::GetButtonBackColor, {u"cmdOk", u"cmdCancel"}}});
}

void frmConnect::ChangeLanguage()
{
    Com::trail(u" frmConnect.ChangeLanguage() ", [&] {
        const std::unique_ptr<Outside::LanguageManager> language = General::CurrentLanguage();
        // With no current language the built-in English texts stay, including msgConnectError and
        // MsgProgress.
        if (!language)
            return;
        const Widgets::TextLookup texts = Widgets::sectionTexts(*language, Section);
        Widgets::applyTexts(this, texts, QStringLiteral(" "));
        Widgets::readTexts(texts, {{u"msgConnectError", &msgConnectError}, {u"msgProgress", &MsgProgress}});
    });
}

void frmConnect::FillCombo()
{
    Com::trail(u" frmConnect.FillCombo() ", [&] {
        cmbURL->clear();
        for (const QString &url : ConnectSteps::knownServers())
            cmbURL->addItem(url.toLower());
        // No URL is preselected and the edit text starts empty.
        cmbURL->setCurrentIndex(-1);
        cmbURL->clearEditText();
    });
}

bool frmConnect::ExistServer(const QString &url) const
{
    return Com::trail(u" frmConnect.ExistServer() ", [&] {
        QStringList listed;
        // Compares against the shown items, which are already lowercase.
        for (int i = 0; i < cmbURL->count(); ++i)
            listed.append(cmbURL->itemText(i));
        return ConnectSteps::listsServer(listed, url);
    });
}

void frmConnect::EnabledMouse(bool enabled)
{
    Com::trail(u" frmConnect.EnabledMouse() ", [&] { m_busy->setMouse(enabled); });
}

void frmConnect::appendLog(const QString &text)
{
    // m_log keeps every line with CRLF breaks; the box gets LF breaks only, is rewritten whole on
    // each call and scrolls to the end.
    m_log += text;
    QString shown = m_log;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    txtErrors->setPlainText(shown);
    txtErrors->moveCursor(QTextCursor::End);
}

bool frmConnect::Validate()
{
    // Stays false on every early return and on any failure thrown inside the guard.
    bool connected = false;
    // An unexpected error leaves the busy look before its box; the dialog stays open.
    const Com::SlotGuard guard(QStringLiteral(" frmConnect.Validate() "),
                               [this](const Com::ComError &error, const QString &label) {
                                   m_busy->leave();
                                   General::LogError(error, label, true);
                               });
    guard([&] {
        Outside::Prompts &prompts = Outside::Prompts::current();
        EnabledMouse(false);
        const QString url = ConnectSteps::normaliseUrl(cmbURL->currentText());
        // An incomplete URL returns before the synchronization object is touched or the busy state
        // entered.
        if (!ConnectSteps::isCompleteUrl(url)) {
            EnabledMouse(true);
            prompts.MsgBox(QStringLiteral("Url must be complete!"), Outside::vbInformation, windowTitle());
            return;
        }
        // Thrown into the guard, whose handler leaves the busy state and logs the error.
        if (!m_oSyncro)
            throw Com::runtimeError(Com::ErrObjectNotSet, QStringLiteral("Halvane"));
        const QString user = txtUser->text();
        const QString password = txtPassword->text();
        m_oSyncro->setPassword(password);
        m_oSyncro->setUsrId(user);
        m_oSyncro->setUrl(url);
        m_busy->enter();
        // Connect returns its result directly, so the repaint draws the busy progress bar before
        // the attempt starts.
        panelProgress->repaint();
        appendLog(ConnectSteps::attemptLines(m_log, MsgProgress));
        if (!m_oSyncro->Connect(QStringLiteral("SOAP"))) {
            m_busy->leave();
            // Whatever the server worded, user and password go nowhere.
            const QString description =
                ConnectSteps::withoutCredentials(m_oSyncro->GetErrorDescription(), user, password);
            const QString source = ConnectSteps::withoutCredentials(m_oSyncro->GetErrorSource(), user, password);
            Com::ComError own(0, QString());
            QString title = General::AppTitle();
            // Logged with false so no box comes from the log; the dialog shows its own
            // msgConnectError box below.
            General::LogError(description, source, own, QString(), title, false);
            // The text box gets the server's error number with the same cleaned description and
            // source.
            appendLog(ConnectSteps::failureLines(m_oSyncro->GetErrorNumber(), description, source));
            EnabledMouse(true);
            prompts.MsgBox(msgConnectError, Outside::vbCritical, General::AppTitle());
            return;
        }
        panelProgress->setValue(100);
        m_busy->leave();
        // Only URLs not yet listed are recorded, compared by ConnectSteps::listsServer.
        if (!ExistServer(url))
            ConnectSteps::recordServer(url);
        connected = true;
    });
    m_busy->setMouse(true);
    return connected;
}

void frmConnect::cmdOk_Click()
{
    bool connected = false;
    // A failure escaping Validate closes the dialog as rejected; a failed connection keeps it open
    // for another try.
    if (!General::guard(QStringLiteral(" frmConnect.cmdOk_Click() "), true)([&] { connected = Validate(); })) {
        reject();
        return;
    }
    if (!connected)
        return;
    // setCancelado(false) is called only on success; the Cancel button leaves it unchanged.
    setCancelado(false);
    accept();
}

void frmConnect::cmdCancel_Click()
{
    General::guard(QStringLiteral(" frmConnect.cmdCancel_Click() "), true)([&] { reject(); });
}

bool frmConnect::eventFilter(QObject *watched, QEvent *event)
{
    // Only key presses on the combo or its text box are filtered.
    if ((watched == cmbURL || watched == cmbURL->lineEdit()) && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        QString lowered;
        // A failure lets the key through unchanged.
        General::guard(QStringLiteral(" frmConnect.cmbURL_KeyPress() "), false)(
            [&] { lowered = key->text().toLower(); });
        // Acts only when lowering changes the text, so lowercase letters and non-letter keys pass
        // unchanged. The resent event comes back through this filter with lowered text equal to
        // its own, so it passes straight through; returning true drops the original.
        if (!lowered.isEmpty() && lowered != key->text()) {
            // Keeps the key code, modifiers, auto-repeat flag and count, changing only the text.
            QKeyEvent typed(QEvent::KeyPress, key->key(), key->modifiers(), lowered, key->isAutoRepeat(),
                            static_cast<quint16>(key->count()));
            QCoreApplication::sendEvent(watched, &typed);
            return true;
        }
    }
    return BorderlessDialog::eventFilter(watched, event);
}

} // namespace Halvane
