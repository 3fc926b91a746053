#pragma once

#include "controls/sensor/WizardScripts.h"
#include "platform/widgets/BorderlessDialog.h"

#include <QString>
#include <memory>

QT_BEGIN_NAMESPACE
class QFrame;
class QPushButton;
class QTableWidget;
class QToolButton;
QT_END_NAMESPACE

namespace Ilbrand {
class cSkin;
}

namespace Tressik {

// The conditions wizard: rows of conditions on the sensor value become a level script. The
// caller reads Cancelado and, when it is false, ConditionsCode. Any way out but OK counts as
// Cancel.
class frmWizardValues : public Widgets::BorderlessDialog {
    Q_OBJECT
public:
    explicit frmWizardValues(QWidget *parent = nullptr);

    QString sInterfaceLanguage;
    QString sPathData;
    std::shared_ptr<Ilbrand::cSkin> oSkin;

    const QString &ConditionsCode() const { return m_conditionsCode; }

    // Form_Load, then shown modally until OK or Cancel hides it.
    void Show();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Form_Load();
    void ApplySkin();
    void ChangeLanguage();
    void NewCondition();
    void DeleteCondition();
    bool ValidateConditions();
    void cmdOk_Click();
    // The text of a cell, as typed or chosen.
    QString cell(int row, int column) const;
    // Row 0's connector is never read: its list is locked.
    void lockFirstConnector();
    void refuse(const QString &message, int row);

    QString m_conditionsCode;
    QString sMsgNoConditions;
    QString sMsgConditionIncomplete;
    QString sMsgConditionDuplicated;

    QFrame *panelToolbar;
    QToolButton *cmdNewCondition;
    QToolButton *cmdDeleteCondition;
    QFrame *panelContainer;
    QTableWidget *dtConditions;
    QPushButton *cmdOk;
    QPushButton *cmdCancel;
};

} // namespace Tressik
