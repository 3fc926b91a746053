#pragma once

#include "platform/widgets/BorderlessDialog.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace Halvane {

// Asks for one line of text, optionally limited to a set of characters. OK is offered only
// while the text, without blanks around it, is not empty. Set the members, then exec(); read
// Cancelado and pText after it.
class frmInputDialog : public Widgets::BorderlessDialog {
    Q_OBJECT
public:
    explicit frmInputDialog(QWidget *parent = nullptr);

    const QString &pText() const { return m_pText; }
    void setPText(const QString &text) { m_pText = text; }
    const QString &pPrompt() const { return m_pPrompt; }
    void setPPrompt(const QString &prompt) { m_pPrompt = prompt; }
    const QString &pTitle() const { return m_pTitle; }
    void setPTitle(const QString &title) { m_pTitle = title; }
    // The characters that may be typed; empty for any.
    const QString &mFilter() const { return m_mFilter; }
    void setMFilter(const QString &filter) { m_mFilter = filter; }

    void ChangeSettings();
    void ChangeLanguage();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void Form_Load();
    void Form_Activate();
    void txtTexto_Change(const QString &text);
    void cmdOk_Click();
    void cmdCancel_Click();
    void HabilitarOk();

    QString m_pText;
    QString m_pPrompt;
    QString m_pTitle;
    QString m_mFilter;
    bool m_activatePending = true;

    QLabel *panelLabel;
    QLineEdit *txtTexto;
    QPushButton *cmdOk;
    QPushButton *cmdCancel;
};

namespace General {

// Shows frmInputDialog modal with the prompt, the text (selected) and the title; a blank title
// becomes the application title, which the caller's variable then holds. True when the user
// confirmed: `pText` then holds the text as entered; otherwise it is left as it was.
bool InputDialog(const QString &pPrompt, QString &pText, QString &pTitle, const QString &allowed);

} // namespace General

} // namespace Halvane
