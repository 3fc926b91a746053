/*
 * Collects a connection string and a query and turns them into a database script. Text changes in
 * either box decide which buttons are enabled. Edit opens the data-link dialog on the current
 * string or a new one, and Test opens and closes a connection and reports what happened. OK builds
 * the script with DatabaseScript, keeps it in m_code, clears the cancel flag and accepts; Cancel
 * only rejects, touching neither.
 */
#include "controls/sensor/frmWizard.h"

#include "controls/sensor/SensorProfile.h"
#include "controls/sensor/WizardScripts.h"
#include "platform/ado/Connection.h"
#include "platform/ado/dialog/DataLinks.h"
#include "platform/com/SlotGuard.h"
#include "platform/com/Convert.h"
#include "platform/outside/LanguageStep.h"
#include "platform/outside/Prompts.h"
#include "platform/widgets/WindowSkin.h"
#include "platform/widgets/WindowTexts.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace Tressik {

frmWizard::frmWizard(QWidget *parent) : Widgets::BorderlessDialog(parent)
{
    setObjectName(QStringLiteral("frmWizard"));
    setWindowTitle(QStringLiteral("Database Connection Wizard"));
    PanelText = new QFrame(clientArea());
    PanelText->setObjectName(QStringLiteral("PanelText"));
    PanelText->setFrameShape(QFrame::StyledPanel);
    lblCnnString = new QLabel(QStringLiteral("Connection String"), PanelText);
    lblCnnString->setObjectName(QStringLiteral("lblCnnString"));
    rtfCnnString = new QPlainTextEdit(PanelText);
    rtfCnnString->setObjectName(QStringLiteral("rtfCnnString"));
    // Tab moves focus instead of typing a tab character into the box.
    rtfCnnString->setTabChangesFocus(true);
    rtfCnnString->setMaximumHeight(70);
    lblCnnString->setBuddy(rtfCnnString);
    cmdEditCnnString = new QPushButton(QStringLiteral("Edit ..."), PanelText);
    cmdEditCnnString->setObjectName(QStringLiteral("cmdEditCnnString"));
    cmdTestCnnString = new QPushButton(QStringLiteral("Test"), PanelText);
    cmdTestCnnString->setObjectName(QStringLiteral("cmdTestCnnString"));
    lblQuery = new QLabel(QStringLiteral("Query"), PanelText);
    lblQuery->setObjectName(QStringLiteral("lblQuery"));
    rtfQuery = new QPlainTextEdit(PanelText);
    rtfQuery->setObjectName(QStringLiteral("rtfQuery"));
    rtfQuery->setTabChangesFocus(true);
    lblQuery->setBuddy(rtfQuery);
    auto *grid = new QGridLayout(PanelText);
    grid->addWidget(lblCnnString, 0, 0, 1, 2);
    // The connection box spans rows 1 and 2, so Edit and Test stack beside it; the query takes the
    // full width below.
    grid->addWidget(rtfCnnString, 1, 0, 2, 1);
    grid->addWidget(cmdEditCnnString, 1, 1);
    grid->addWidget(cmdTestCnnString, 2, 1);
    grid->addWidget(lblQuery, 3, 0, 1, 2);
    grid->addWidget(rtfQuery, 4, 0, 1, 2);

    cmdOk = new QPushButton(QStringLiteral("&Ok"), clientArea());
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdOk->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), clientArea());
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    // Only OK stays default; the other buttons would otherwise take Enter whenever they have
    // focus.
    for (QPushButton *button : {cmdEditCnnString, cmdTestCnnString, cmdCancel})
        button->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOk);
    buttons->addWidget(cmdCancel);
    auto *layout = new QVBoxLayout(clientArea());
    layout->addWidget(PanelText, 1);
    layout->addLayout(buttons);
    resize(520, 360);

    // Every edit of either box runs EnableButtons again.
    connect(rtfCnnString, &QPlainTextEdit::textChanged, this, &frmWizard::EnableButtons);
    connect(rtfQuery, &QPlainTextEdit::textChanged, this, &frmWizard::EnableButtons);
    connect(cmdEditCnnString, &QPushButton::clicked, this, &frmWizard::EditCnnString);
    connect(cmdTestCnnString, &QPushButton::clicked, this, &frmWizard::TestCnnString);
    connect(cmdOk, &QPushButton::clicked, this, &frmWizard::cmdOk_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmWizard::reject);
}

void frmWizard::Show()
{
    Form_Load();
    rtfCnnString->setFocus();
    exec();
}

void frmWizard::Form_Load()
{
    // Runs before the dialog shows, so the buttons already match the empty boxes.
    EnableButtons();
    ApplySkin();
    ChangeLanguage();
}

void frmWizard::EnableButtons()
{
    // Test needs a connection string that is not empty after vbTrim; OK needs that and a query
    // that is not empty after vbTrim.
    const bool connection = !Com::vbTrim(rtfCnnString->toPlainText()).isEmpty();
    cmdTestCnnString->setEnabled(connection);
    cmdOk->setEnabled(connection && !Com::vbTrim(rtfQuery->toPlainText()).isEmpty());
}

void frmWizard::ApplySkin()
{
    if (!oSkin)
        return;
    using G = Controls::General;
    using Widgets::Paint;
    const G &g = general();
    Widgets::applySkin(
        this, {{Paint::Fore, g.skinColour(&G::GetColorFont, oSkin),
                {u"lblCnnString", u"lblQuery", u"cmdEditCnnString", u"cmdTestCnnString", u"cmdOk", u"cmdCancel"}},
               {Paint::Back, g.skinColour(&G::GetFormBackColor, oSkin), {u""}},
               {Paint::Back, g.skinColour(&G::GetTabBackColor, oSkin), {u"lblCnnString", u"lblQuery", u"PanelText"}},
               {Paint::Back, g.skinColour(&G::GetButtonBackColor, oSkin),
                {u"cmdEditCnnString", u"cmdTestCnnString", u"cmdOk", u"cmdCancel"}}});
}

void frmWizard::ChangeLanguage()
{
    std::unique_ptr<Outside::LanguageStep> step;
    if (!general().guard(QStringLiteral(" frmWizard.ChangeLanguage() "), QString(), true)(
            [&] { step = std::make_unique<Outside::LanguageStep>(sInterfaceLanguage, sPathData); }))
        return;
    Widgets::applyTexts(this, Widgets::sectionTexts(*step, QStringLiteral("frmWizard")), QStringLiteral(" "));
}

void frmWizard::EditCnnString()
{
    general().guard(QStringLiteral(" frmWizard.EditCnnString() "), QString(), true)([&] {
        // The box's text is trimmed, and the trimmed string is what is written back at the end,
        // even when nothing is edited.
        QString connection = Com::vbTrim(rtfCnnString->toPlainText());
        ADODB::DataLinks links;
        // The data-link dialog opens over this window.
        links.setHWnd(this);
        // An existing string is loaded into a connection and edited in place, and cancelling keeps
        // it. With no string a new connection is prompted for, and cancelling leaves the box
        // empty.
        if (!connection.isEmpty()) {
            auto edited = std::make_shared<ADODB::Connection>();
            edited->setConnectionString(connection);
            if (links.PromptEdit(edited))
                connection = edited->ConnectionString();
        } else if (const std::shared_ptr<ADODB::Connection> made = links.PromptNew()) {
            connection = made->ConnectionString();
        }
        rtfCnnString->setPlainText(connection);
    });
}

void frmWizard::TestCnnString()
{
    // A connection that does not open is the test's answer, in a box of its own. The layer's
    // errors name the provider and the file, never the string or its password.
    const Com::SlotGuard test(QStringLiteral(" frmWizard.TestCnnString() "), [this](const Com::ComError &error, const QString &) {
        Outside::Prompts::current().MsgBox(QStringLiteral("Error: %1\rDescription: %2\rSource: %3")
                                               .arg(QString::number(error.number()), error.description(), error.source()),
                                           Outside::vbInformation, windowTitle());
    });
    // If Open fails, Close and the "Ok!" box are skipped and the error goes to the guard's box.
    test([&] {
        ADODB::Connection connection;
        connection.setCursorLocation(2);
        // The test uses the trimmed string.
        connection.setConnectionString(Com::vbTrim(rtfCnnString->toPlainText()));
        connection.Open();
        connection.Close();
        Outside::Prompts::current().MsgBox(QStringLiteral("Ok!"), Outside::vbInformation, QStringLiteral("Tressik"));
    });
}

void frmWizard::cmdOk_Click()
{
    // The flag is cleared before accept, so the caller reads Code.
    setCancelado(false);
    // Newlines become CR LF in both texts before they go into the script: a query typed as "SELECT
    // a" and "FROM t" on two lines arrives as "SELECT a\r\nFROM t".
    m_code = DatabaseScript(rtfQuery->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n")),
                            rtfCnnString->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n")));
    accept();
}

} // namespace Tressik
