/*
 * Implements the model side of the script-sensor control: the overrides that pass the cSensor
 * model to and from the base class as XML, the filling of the window from the model, and the check
 * that writes the window back into it. fillWindow reads every option, the general script and the
 * three level scripts into the controls. ValidateOwn first checks the level scripts when
 * evaluation is on, then copies everything back. The three evaluation levels are reached through
 * levels(), which ties each model type to its tab key and its controls, so both directions walk
 * them in the same Danger, Warning, Good order.
 */
#include "controls/sensor/UCScript.h"

#include "controls/sensor/ScriptBox.h"
#include "controls/sensor/SensorNodes.h"
#include "controls/sensor/SensorProfile.h"
#include "platform/com/Convert.h"
#include "platform/com/RuntimeError.h"
#include "platform/outside/Prompts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>

namespace Tressik {

namespace {

// Selects the first item whose text equals the value exactly; else the selection stays.
void selectItem(QComboBox *list, const QString &value)
{
    // If no item matches, for example a language the list lacks, the selection stays as it is.
    // fillWindow sets every language list to index 0 first, so that case falls back to the first
    // item.
    for (int index = 0; index < list->count(); ++index) {
        if (list->itemText(index) == value) {
            list->setCurrentIndex(index);
            return;
        }
    }
}

bool isBlank(const QString &text)
{
    return Com::vbTrim(text).isEmpty();
}

} // namespace

// The base gets the shared general() object and this control's settings, with the profile's title
// as the caption.
UCScript::UCScript(QWidget *parent)
    : NodeExchangeControlBase(general(),
                              {.className = QStringLiteral("UCScript"),
                               .caption = general().profile().title,
                               .identity = sensorIdentity(),
                               .modelElement = QStringLiteral("Sensor"),
                               .initDataLabel = QStringLiteral(" UCScript.InitDataToProcess() "),
                               .setDataTrail = false,
                               .validateTrail = true},
                              parent)
{
    setObjectName(QStringLiteral("UCScript"));
    // The order matters: addCommands binds ssToolBarJob, and connectHandlers connects the widget
    // members, and both start as null until createControls has built them.
    createControls();
    addCommands();
    connectHandlers();
}

UCScript::~UCScript() = default;

// These four model overrides only forward to m_oSensor.
Xml::Node UCScript::modelXml() const
{
    return m_oSensor.GetSensorXML();
}

void UCScript::openModel(const Xml::Node &element)
{
    m_oSensor.SetSensorXML(element);
}

void UCScript::createModel(const QString &pathData)
{
    m_oSensor.Create(pathData);
}

void UCScript::setModelProperties(const Xml::Node &properties)
{
    m_oSensor.SetProperties(properties);
}

void UCScript::propertiesChanged()
{
    // The description box is read-only, so it is refreshed here from the job's default
    // description.
    rtfDescription->setText(contract().oJob().GetDefaultDescription());
}

bool UCScript::ValidateOwn()
{
    // valid becomes true only when the lambda reaches its end. An early return for a blank level
    // script leaves it false.
    bool valid = false;
    guard(QStringLiteral(" UCScript.Validate() "), general().profile().title)([&] {
        // Level scripts are required only while Evaluate Data is checked. The first blank one, in
        // Danger, Warning, Good order, is reported, its tab is selected and its box focused, and
        // nothing is written to the model.
        if (chkEvalData->isChecked()) {
            for (const Level &level : levels()) {
                if (!isBlank(level.box->script()))
                    continue;
                Outside::Prompts::current().MsgBox(level.key + QStringLiteral(" Script Must Be Filled In."),
                                                   Outside::vbInformation, general().profile().title);
                // The tab is found by the key in its tab data, not by its caption, which
                // ChangeLanguage may have translated.
                for (int index = 0; index < ssTabValues->count(); ++index)
                    if (ssTabValues->tabBar()->tabData(index).toString() == level.key)
                        ssTabValues->setCurrentIndex(index);
                level.box->setFocus();
                return;
            }
        }
        m_oSensor.SetPersistenceQuantity(Com::cvLong(pvDataPersistence->text()));
        // The unit is stored as the list index: 0 for Hour(s) up to 3 for Year(s). fillWindow
        // reads it back the same way.
        m_oSensor.SetPersistenceUnitTime(cmbDataPersistence->currentIndex());
        // The check boxes are stored as 1 or 0.
        m_oSensor.SetStatus(chkActive->isChecked() ? 1 : 0);
        m_oSensor.SetMarquee(chkViewInMarquee->isChecked() ? 1 : 0);
        m_oSensor.SetNumeric(chkQuantity->isChecked() ? 1 : 0);
        m_oSensor.SetEvaluation(chkEvalData->isChecked() ? 1 : 0);
        const QString script = rtfScript->script();
        // A blank general script is stored as SensorNodes::defaultScript with the language
        // "VBScript", whatever the language list shows.
        if (isBlank(script)) {
            m_oSensor.SetEvalCode(SensorNodes::defaultScript());
            m_oSensor.SetLanguage(QStringLiteral("VBScript"));
        } else {
            m_oSensor.SetEvalCode(script);
            m_oSensor.SetLanguage(cmbLanguageScript->currentText());
        }
        // This loop also runs when evaluation is off, so each level's script, language, type and
        // reference value are written, even when blank. evalDataOf throws if the model lacks a
        // level.
        for (const Level &level : levels()) {
            const std::shared_ptr<cEvalData> evalData = evalDataOf(level);
            evalData->SetEvalCode(level.box->script());
            evalData->SetLanguage(level.language->currentText());
            evalData->SetType(level.type);
            evalData->SetReferenceValue(SensorNodes::readDecimal(level.reference->text()));
        }
        valid = true;
    });
    return valid;
}

void UCScript::fillWindow(qint32)
{
    // The four language lists are reset to VBScript, so a language that selectItem cannot match
    // does not keep a previous job's choice.
    for (QComboBox *list : {cmbLanguageScriptDanger, cmbLanguageScriptWarning, cmbLanguageScriptGood, cmbLanguageScript})
        list->setCurrentIndex(0);

    pvDataPersistence->setText(QString::number(m_oSensor.GetPersistenceQuantity()));
    const qint32 unit = m_oSensor.GetPersistenceUnitTime();
    // -1 is let through, and setCurrentIndex(-1) leaves the list with no unit selected. Any value
    // outside -1 to count-1, for example 4 with the four units, throws before the rest of the
    // window is filled.
    if (unit < -1 || unit >= cmbDataPersistence->count())
        throw Com::ComError(380, QStringLiteral("Invalid property value (DataPersistence/UnitTime %1).").arg(unit));
    cmbDataPersistence->setCurrentIndex(unit);
    chkActive->setChecked(m_oSensor.GetStatus() != 0);
    chkViewInMarquee->setChecked(m_oSensor.GetMarquee() != 0);
    chkQuantity->setChecked(m_oSensor.GetNumeric() != 0);
    rtfDescription->setText(contract().oJob().GetDefaultDescription());
    const QString script = m_oSensor.GetEvalCode();
    selectItem(cmbLanguageScript, m_oSensor.GetLanguage());
    // A blank stored script shows as the default script. The box is coloured in the language just
    // selected in cmbLanguageScript.
    rtfScript->setScript(isBlank(script) ? SensorNodes::defaultScript() : script, cmbLanguageScript->currentText());
    chkEvalData->setChecked(m_oSensor.GetEvaluation() != 0);
    // setChecked emits toggled, and so reaches chkEvalData_Click, only when the state changes.
    // This direct call sets the level controls' enabled state in either case.
    ChangeStatusTabValues(chkEvalData->isChecked());

    for (const Level &level : levels()) {
        const std::shared_ptr<cEvalData> evalData = evalDataOf(level);
        selectItem(level.language, evalData->GetLanguage());
        level.box->setScript(evalData->GetEvalCode(), level.language->currentText());
        level.reference->setText(SensorNodes::decimalText(evalData->GetReferenceValue()));
    }
    // After filling, only the Danger level's language list and reference box are visible.
    showLevelControls(QStringLiteral("Danger"));
}

void UCScript::FormModified()
{
    contract().FormModified();
}

// The model types are 2 for danger, 1 for warning and 0 for good, listed in the order of their
// tabs. The pointers are read from the members on each call, so they are null before
// createControls has run.
std::array<UCScript::Level, 3> UCScript::levels() const
{
    return {{{2, QStringLiteral("Danger"), rtfScriptDanger, cmbLanguageScriptDanger, pvDangerRef},
             {1, QStringLiteral("Warning"), rtfScriptWarning, cmbLanguageScriptWarning, pvWarningRef},
             {0, QStringLiteral("Good"), rtfScriptGood, cmbLanguageScriptGood, pvGoodRef}}};
}

std::optional<UCScript::Level> UCScript::levelOf(const QString &key) const
{
    for (const Level &level : levels())
        if (level.key == key)
            return level;
    return std::nullopt;
}

std::shared_ptr<cEvalData> UCScript::evalDataOf(const Level &level) const
{
    // A null result from the model becomes an exception, so callers never get a null pointer.
    const std::shared_ptr<cEvalData> evalData = m_oSensor.GetEvalData(level.type);
    if (!evalData)
        throw Com::ComError(Com::ErrObjectNotSet,
                            QStringLiteral("The sensor has no evaluation level of type %1.").arg(level.type));
    return evalData;
}

void UCScript::showLevelControls(const QString &key)
{
    for (const Level &level : levels()) {
        // An unknown key hides all three language lists and reference boxes.
        level.language->setVisible(level.key == key);
        level.reference->setVisible(level.key == key);
    }
}

} // namespace Tressik
