/*
 * A modal prompt for one line of text. General::InputDialog fills in the text, title, prompt and
 * allowed characters, runs exec, and writes back the edited text unless the dialog was cancelled.
 * These values have to be set before the dialog is shown, because the first show, while
 * m_activatePending is set, copies them into the widgets, applies the language and installs the
 * character filter. OK is enabled only while the text has something other than blanks.
 */
#include "designer/shell/frmInputDialog.h"

#include "designer/shell/AppTitle.h"
#include "designer/shell/ErrorReport.h"
#include "designer/shell/LanguageStep.h"
#include "designer/shell/SkinWindow.h"
#include "platform/com/Trail.h"
#include "platform/widgets/WindowSkin.h"
#include "platform/widgets/WindowTexts.h"
#include "settings/cSkin.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QValidator>
#include <QVBoxLayout>

namespace Halvane {

namespace {

// Lets through only the characters of a set.
class CharacterFilter : public QValidator {
public:
    // The validator keeps its own copy of the allowed characters.
    CharacterFilter(const QString &allowed, QObject *parent) : QValidator(parent), m_allowed(allowed) {}

    State validate(QString &input, int &) const override
    {
        // Every character must be in the set, and Intermediate is never returned. Empty text is
        // Acceptable. With an allowed set of "0123456789", typing "a" is refused by the line edit.
        for (const QChar c : input) {
            if (!m_allowed.contains(c))
                return Invalid;
        }
        return Acceptable;
    }

private:
    QString m_allowed;
};

} // namespace

frmInputDialog::frmInputDialog(QWidget *parent)
    : BorderlessDialog(parent)
    , panelLabel(new QLabel)
    , txtTexto(new QLineEdit)
    , cmdOk(new QPushButton(QStringLiteral("&Ok")))
    , cmdCancel(new QPushButton(QStringLiteral("&Cancel")))
{
    setObjectName(QStringLiteral("frmInputDialog"));
    panelLabel->setObjectName(QStringLiteral("panelLabel"));
    panelLabel->setWordWrap(true);
    panelLabel->setBuddy(txtTexto);
    txtTexto->setObjectName(QStringLiteral("txtTexto"));
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdOk->setAutoDefault(false);
    cmdCancel->setAutoDefault(false);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdOk);
    buttons->addWidget(cmdCancel);
    auto *layout = new QVBoxLayout(clientArea());
    layout->setContentsMargins(12, 10, 12, 10);
    layout->setSpacing(8);
    layout->addWidget(panelLabel);
    layout->addWidget(txtTexto);
    layout->addLayout(buttons);
    setMinimumWidth(360);

    connect(txtTexto, &QLineEdit::textChanged, this, &frmInputDialog::txtTexto_Change);
    connect(cmdOk, &QPushButton::clicked, this, &frmInputDialog::cmdOk_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmInputDialog::cmdCancel_Click);
}

void frmInputDialog::showEvent(QShowEvent *event)
{
    // The fields are loaded and activated before the base show, and only once, since Form_Activate
    // clears the flag.
    if (m_activatePending) {
        Form_Load();
        Form_Activate();
    }
    BorderlessDialog::showEvent(event);
}

void frmInputDialog::Form_Load()
{
    General::guard(QStringLiteral(" frmInputDialog.Form_Load() "), false)([&] {
        ChangeSettings();
        // The title is shown with a leading space, so "Rename" appears as " Rename".
        setWindowTitle(QLatin1Char(' ') + m_pTitle);
        panelLabel->setText(m_pPrompt);
        txtTexto->setText(m_pText);
        HabilitarOk();
    });
}

void frmInputDialog::Form_Activate()
{
    General::guard(QStringLiteral(" frmInputDialog.Form_Activate() "), true)([&] { ChangeLanguage(); });
    // The flag is cleared between the two guarded steps, so later shows do not reload the fields.
    m_activatePending = false;
    General::guard(QStringLiteral(" frmInputDialog.Form_Activate() "), true)([&] {
        // An empty filter installs no validator and allows any text. The validator is installed
        // after the starting text is set, so that text is not checked by it.
        if (!m_mFilter.isEmpty())
            txtTexto->setValidator(new CharacterFilter(m_mFilter, txtTexto));
        txtTexto->setFocus();
        txtTexto->selectAll();
    });
}

void frmInputDialog::txtTexto_Change(const QString &text)
{
    General::guard(QStringLiteral(" frmInputDialog.txtTexto_Change() "), true)([&] {
        m_pText = text;
        HabilitarOk();
    });
}

void frmInputDialog::HabilitarOk()
{
    Com::trail(u" frmInputDialog.HabilitarOk() ", [&] {
        // Text of only spaces, such as "   ", counts as empty. Default follows enabled, so Enter
        // presses OK only when OK is usable.
        const bool filled = !txtTexto->text().trimmed().isEmpty();
        cmdOk->setEnabled(filled);
        cmdOk->setDefault(filled);
    });
}

void frmInputDialog::cmdOk_Click()
{
    const bool done = General::guard(QStringLiteral(" frmInputDialog.cmdOk_Click() "), true)([&] {
        setCancelado(false);
        accept();
    });
    // If accepting fails, the dialog is marked cancelled and hidden, which ends exec as a cancel.
    if (!done) {
        setCancelado(true);
        hide();
    }
}

void frmInputDialog::cmdCancel_Click()
{
    // A failed reject falls back in the same way, marked cancelled and hidden.
    if (!General::guard(QStringLiteral(" frmInputDialog.cmdCancel_Click() "), true)([&] { reject(); })) {
        setCancelado(true);
        hide();
    }
}

void frmInputDialog::ChangeLanguage()
{
    General::guard(QStringLiteral(" frmInputDialog.ChangeLanguage() "), false)([&] {
        const auto language = General::CurrentLanguage();
        if (!language)
            return;
        Widgets::applyTexts(this, Widgets::sectionTexts(*language, QStringLiteral("frmInputDialog")));
    });
}

void frmInputDialog::ChangeSettings()
{
    using Ilbrand::cSkin;
    using Widgets::Paint;
    General::skinWindow(this, QStringLiteral(" frmInputDialog.ChangeSettings() "),
                        {{Paint::Fore, &cSkin::GetColorFont, {u"cmdOk", u"cmdCancel", u"panelLabel"}},
                         {Paint::Back, &cSkin::GetFormBackColor, {u"", u"panelLabel"}},
                         {Paint::Back, &cSkin::GetButtonBackColor, {u"cmdOk", u"cmdCancel"}}});
}

namespace General {

bool InputDialog(const QString &pPrompt, QString &pText, QString &pTitle, const QString &allowed)
{
    return Com::trail(u" General.InputDialog() ", [&] {
        frmInputDialog dialog(QApplication::activeWindow());
        // A blank title is replaced by AppTitle and written back to the caller through pTitle.
        if (pTitle.trimmed().isEmpty())
            pTitle = AppTitle();
        dialog.setPText(pText);
        dialog.setPTitle(pTitle);
        dialog.setPPrompt(pPrompt);
        dialog.setMFilter(allowed);
        dialog.exec();
        // pText is written back only on OK; on cancel the caller's text is unchanged and the
        // result is false.
        if (dialog.Cancelado())
            return false;
        pText = dialog.pText();
        return true;
    });
}

} // namespace General

} // namespace Halvane
