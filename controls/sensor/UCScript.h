#pragma once

#include "controls/common/NodeExchangeControlBase.h"
#include "controls/sensor/cSensor.h"
#include "platform/script/ScriptHost.h"

#include <QFont>
#include <QString>
#include <QWidget>

#include <array>
#include <optional>

QT_BEGIN_NAMESPACE
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QTabWidget;
class QToolButton;
class QFrame;
QT_END_NAMESPACE

namespace Widgets {
class LongTextBox;
class ToolBarView;
}

namespace Tressik {

class ScriptBox;

// The script-sensor job control (ProgID "Tressik.UCScript"): the general script whose Main gives
// the sensor value, the danger, warning and good level scripts, the sensor's options and the
// job's common editors, in one window ("frmJob") that the designer hosts through Engine.
class UCScript : public Controls::NodeExchangeControlBase {
    Q_OBJECT

public:
    explicit UCScript(QWidget *parent = nullptr);
    ~UCScript() override;

    // "Courier New" where the system has it, else the system's fixed font.
    static QFont scriptFont();

private:
    // Building the window.
    void createControls();
    QWidget *createGeneralPage();
    QWidget *createEvaluationPage();
    ScriptBox *createScriptBox(const QString &name);
    QToolButton *createButton(const QString &name, const QString &picture, const QString &caption,
                              QWidget *parent);
    void connectHandlers();

    // The sensor model and the window's filling.
    Xml::Node modelXml() const override;
    void openModel(const Xml::Node &element) override;
    void createModel(const QString &pathData) override;
    void setModelProperties(const Xml::Node &properties) override;
    void fillWindow(qint32 jobFromFile) override;
    void propertiesChanged() override;
    // Checks the window and writes it into the sensor model.
    bool ValidateOwn() override;

    // Window procedures.
    // The tools of the control's own: the test run and the script boxes' commands.
    void addCommands();
    void ssTabValues_BeforeTabClick(int index);
    void ChangeStatusTabValues(bool enabled);
    void ChangeLanguage(const QString &languageId) override;
    void ApplySkin() override;
    void setToolPictures() override;
    // The test run of the scripts the window shows; the result window or the error box.
    void Evaluate();

    // One evaluation level of the sensor: its type in the model, the key of its tab and the
    // controls that show it.
    struct Level {
        qint32 type;
        QString key;
        ScriptBox *box;
        QComboBox *language;
        QLineEdit *reference;
    };
    // Danger, warning and good, in the order of their tabs.
    std::array<Level, 3> levels() const;
    // The level of a tab key; none for another key.
    std::optional<Level> levelOf(const QString &key) const;
    // The sensor's data of the level; error 91 when the sensor has none.
    std::shared_ptr<cEvalData> evalDataOf(const Level &level) const;
    // Shows the language list and reference box of the level with that key only.
    void showLevelControls(const QString &key);

    // Script boxes.
    ScriptBox *targetBox(bool general, const QString &levelKey) const;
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
    void FormModified();

    // State of the control.
    QString m_sMsgNoComparable;
    QString m_sMsgNoEvaluate;
    cSensor m_oSensor;
    Script::ScriptHost m_ScriptControl;

    // Controls of the window, named as their objectName.
    Widgets::ToolBarView *ssToolBarJob = nullptr;
    QTabWidget *ssTabDatos = nullptr;
    QGroupBox *fraDescription = nullptr;
    Widgets::LongTextBox *rtfDescription = nullptr;
    QGroupBox *fraScript = nullptr;
    QFrame *ssToolScript = nullptr;
    QComboBox *cmbLanguageScript = nullptr;
    QToolButton *cmdCopyScript = nullptr;
    QToolButton *cmdPasteScript = nullptr;
    QToolButton *cmdCutScript = nullptr;
    QToolButton *cmdColorizeScript = nullptr;
    QToolButton *cmdCheckSyntaxScript = nullptr;
    QToolButton *cmdWizard = nullptr;
    ScriptBox *rtfScript = nullptr;
    QGroupBox *fraStatus = nullptr;
    QLineEdit *pvDataPersistence = nullptr;
    QComboBox *cmbDataPersistence = nullptr;
    QLabel *lblDataPersistence = nullptr;
    QCheckBox *chkActive = nullptr;
    QCheckBox *chkViewInMarquee = nullptr;
    QCheckBox *chkQuantity = nullptr;
    QCheckBox *chkEvalData = nullptr;
    QTabWidget *ssTabValues = nullptr;
    ScriptBox *rtfScriptDanger = nullptr;
    ScriptBox *rtfScriptWarning = nullptr;
    ScriptBox *rtfScriptGood = nullptr;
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
