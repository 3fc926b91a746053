#pragma once

#include "platform/widgets/BorderlessDialog.h"
#include "platform/xml/Dom.h"

#include <QString>
#include <functional>

class QComboBox;
class QFrame;
class QLabel;
class QPushButton;

namespace Widgets {
class LongTextBox;
}

namespace Halvane {

// The editor of one multilingual description: a plain text per description language and the
// default language. It edits `oNodos`, a copy of the Description element that the caller owns,
// completing it with the configured languages as it loads and saving the shown language's text at
// every change; the caller keeps the copy only when the user confirmed (Cancelado false).
class frmEditText : public Widgets::BorderlessDialog {
    Q_OBJECT
public:
    explicit frmEditText(QWidget *parent = nullptr);

    const Xml::Node &oNodos() const { return m_oNodos; }
    void setONodos(const Xml::Node &description) { m_oNodos = description; }
    const Xml::Node &oLanguages() const { return m_oLanguages; }
    void setOLanguages(const Xml::Node &languages) { m_oLanguages = languages; }
    // Cancelado: see BorderlessDialog.

    void ChangeLanguage();
    void ChangeSettings();
    void ClearDefaultLanguage();
    void SetDescriptionInLanguage(const QString &pLang, const QString &pDescription);
    void SetLanguageAsDefault(const QString &pLang);

    // Edits the description modally through the installed runner; true when the user
    // confirmed, `description` then being the edited copy.
    static bool Edit(Xml::Node &description, const Xml::Node &languages);

    // How the dialog is shown modally: exec() by default; tests install a driver.
    using Runner = std::function<void(frmEditText &)>;
    static void installRunner(Runner runner);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void Form_Load();
    void Form_Activate();
    void FillLanguages();
    QString GetDescriptionInLanguage(const QString &lang) const;
    void MergeLanguages();
    void SaveDescriptionData();
    void SetDefaultForDisplay();

    void cmbDescriptionLanguages_Change();
    void txtText_Change();
    void cmdOk_Click();
    void cmdSetAsDefault_Click();

    Xml::Node m_oNodos;
    Xml::Node m_oLanguages;
    QString m_shownLanguage;
    bool m_busy = false;
    bool m_loaded = false;

    QLabel *lblLanguage;
    QComboBox *cmbDescriptionLanguages;
    QPushButton *cmdSetAsDefault;
    QLabel *lblDescription;
    QFrame *panelText;
    Widgets::LongTextBox *txtText;
    QPushButton *cmdOk;
    QPushButton *cmdCancel;
};

} // namespace Halvane
