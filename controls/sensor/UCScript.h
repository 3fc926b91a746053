#pragma once

#include "controls/common/ControlContract.h"
#include "controls/sensor/cSensor.h"
#include "platform/jobcontrol/Engine.h"
#include "platform/script/ScriptHost.h"

#include <QFont>
#include <QString>
#include <QWidget>
#include <memory>

QT_BEGIN_NAMESPACE
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QTabWidget;
class QTextEdit;
class QToolButton;
class QFrame;
QT_END_NAMESPACE

namespace Widgets {
class ToolBarView;
}

namespace Tressik {

// The script-sensor job control (ProgID "Tressik.UCScript"): the general script whose Main gives
// the sensor value, the danger, warning and good level scripts, the sensor's options and the
// job's common editors, in one window ("frmJob") that the designer hosts through Engine.
class UCScript : public QWidget, public JobControl::Engine {
    Q_OBJECT
    Q_INTERFACES(JobControl::Engine)

public:
    explicit UCScript(QWidget *parent = nullptr);
    ~UCScript() override;

    // Engine
    void SetData(const QString &pData) override;
    QString GetData() override;
    bool Validate() override;
    QString Caption() override;
    void SetPathData(const QString &pData) override;
    void ShowData() override;
    void UpdateLanguages(const Xml::Node &pLanguages) override;
    void ChangeInterfaceLanguage(const QString &pLanguageId) override;
    void ChangeSettings(const std::shared_ptr<Ilbrand::cSkin> &pSkin) override;
    void InitControl(JobControl::FormEventNotifier *pNotifier, const Xml::Node &pLanguages,
                     const std::shared_ptr<Ilbrand::cSkin> &pSkin) override;

    // The control's own interface: UpdateLanguages does nothing; Validate checks the window and
    // writes it into the sensor model.
    void UpdateLanguagesOwn(const Xml::Node &pLanguages);
    bool ValidateOwn();

    // Box text as stored: lines joined by CR LF.
    static QString boxText(const QTextEdit *box);
    // Puts a script into a box coloured by the code colourer ("Brisvold.Engine"), in one change
    // of the box's document; the caret goes to the start and the undo history starts again.
    static void setColouredText(QTextEdit *box, const QString &text, const QString &language);
    // "Courier New" where the system has it, else the system's fixed font.
    static QFont scriptFont();

private:
    // Building the window.
    void createControls();
    QWidget *createGeneralPage();
    QWidget *createEvaluationPage();
    QTextEdit *createScriptBox(const QString &name);
    QToolButton *createButton(const QString &name, const QString &picture, const QString &caption,
                              QWidget *parent);
    void connectHandlers();

    // Life cycle (Part of the contract).
    void InitDataToProcess();
    void FillDataToProcess();
    void fillWindow();

    // Window procedures.
    void ssToolBarJob_ToolClick(const QString &id);
    void ssTabValues_BeforeTabClick(int index);
    void ChangeStatusTabValues(bool enabled);
    void ChangeLanguage(const QString &languageId);
    void ApplySkin();
    void setToolPictures();
    void EditProperties();
    void EditSchedule();
    void EditDocumentation();
    // The test run of the scripts the window shows; the result window or the error box.
    void Evaluate();

    // Script boxes.
    QTextEdit *targetBox(bool general, const QString &levelKey) const;
    QComboBox *targetLanguage(bool general, const QString &levelKey) const;
    QString selectedLevelKey() const;
    void Copy(bool general);
    void Cut(bool general);
    void Paste(bool general);
    void ColorizeCode(bool general, const QString &levelKey);
    bool CheckScriptSyntax(QString &errorText, bool general);
    void CheckSyntax(bool general);
    void chkEvalData_Click();
    void boxChanged();
    // The events editor of the selected level.
    void EditEvents();
    // The database query wizard: its script replaces the general script.
    void WizardResult();
    // The conditions wizard: its script replaces the selected level's script.
    void cmdWizardValues_Click();
    // Runs a box command; an error goes to the reporter with the command's label and a box.
    template <class Work>
    void command(const QString &label, Work &&work);

    void FormModified();

    // State of the control.
    Controls::ControlContract m_contract;
    QString m_sMsgNoComparable;
    QString m_sMsgNoEvaluate;
    cSensor m_oSensor;
    Script::ScriptHost m_ScriptControl;
    // Filling the window is no change of the user's.
    bool m_bFilling = false;

    // Controls of the window, named as their objectName.
    Widgets::ToolBarView *ssToolBarJob = nullptr;
    QTabWidget *ssTabDatos = nullptr;
    QGroupBox *fraDescription = nullptr;
    QTextEdit *rtfDescription = nullptr;
    QGroupBox *fraScript = nullptr;
    QFrame *ssToolScript = nullptr;
    QComboBox *cmbLanguageScript = nullptr;
    QToolButton *cmdCopyScript = nullptr;
    QToolButton *cmdPasteScript = nullptr;
    QToolButton *cmdCutScript = nullptr;
    QToolButton *cmdColorizeScript = nullptr;
    QToolButton *cmdCheckSyntaxScript = nullptr;
    QToolButton *cmdWizard = nullptr;
    QTextEdit *rtfScript = nullptr;
    QGroupBox *fraStatus = nullptr;
    QLineEdit *pvDataPersistence = nullptr;
    QComboBox *cmbDataPersistence = nullptr;
    QLabel *lblDataPersistence = nullptr;
    QCheckBox *chkActive = nullptr;
    QCheckBox *chkViewInMarquee = nullptr;
    QCheckBox *chkQuantity = nullptr;
    QCheckBox *chkEvalData = nullptr;
    QTabWidget *ssTabValues = nullptr;
    QTextEdit *rtfScriptDanger = nullptr;
    QTextEdit *rtfScriptWarning = nullptr;
    QTextEdit *rtfScriptGood = nullptr;
    QFrame *panelToolbar = nullptr;
    QLabel *lblReferenceValue = nullptr;
    QLineEdit *pvDangerRef = nullptr;
    QLineEdit *pvWarningRef = nullptr;
    QLineEdit *pvGoodRef = nullptr;
    QComboBox *cmbLanguageScriptDanger = nullptr;
    QComboBox *cmbLanguageScriptWarning = nullptr;
    QComboBox *cmbLanguageScriptGood = nullptr;
    QToolButton *cmdCopy = nullptr;
    QToolButton *cmdPaste = nullptr;
    QToolButton *cmdCut = nullptr;
    QToolButton *cmdColorizeCode = nullptr;
    QToolButton *cmdCheckSyntax = nullptr;
    QToolButton *cmdEvents = nullptr;
    QToolButton *cmdWizardValues = nullptr;
};

} // namespace Tressik
