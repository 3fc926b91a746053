#pragma once

#include "controls/common/ControlContract.h"
#include "controls/vistrel/cVistrel.h"
#include "platform/com/SlotGuard.h"
#include "platform/jobcontrol/Engine.h"

#include <QString>
#include <QWidget>
#include <memory>

QT_BEGIN_NAMESPACE
class QCheckBox;
class QGroupBox;
class QLineEdit;
class QTabWidget;
class QTableWidget;
class QTableWidgetItem;
class QToolBar;
class QToolButton;
QT_END_NAMESPACE

namespace Toolbar {
class ToolBar;
}
namespace Widgets {
class ToolBarView;
}

namespace Wrenfal {

// The control panel of a Vistrel job ("Wrenfal.UCVistrelCP"): which activities of a business
// process are watched and how. The grid lists the controllable activities of the stored process
// with three check columns; the user's choices reach the panel at Validate, and every change of
// an activity's flags is kept in the change list (mszModify) that GetData hands back after the
// job, so the designer can apply just those changes.
class UCVistrelCP : public QWidget, public JobControl::Engine {
    Q_OBJECT
    Q_INTERFACES(JobControl::Engine)
    Q_PROPERTY(QString mszModify READ mszModify WRITE setMszModify)

public:
    explicit UCVistrelCP(QWidget *parent = nullptr);
    ~UCVistrelCP() override;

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

    // The change list: Data entries, oldest first.
    QString mszModify() const { return m_mszModify; }
    void setMszModify(const QString &value) { m_mszModify = value; }

private:
    // The control's own Validate; its errors are reported, giving false.
    bool ValidateControl();
    void InitDataToProcess();
    void FillDataToProcess();
    void EditProperties();
    void EditSchedule();
    void EditDocumentation();
    void ToolClick(const QString &id);

    void FillActivitiesGrid();
    void CellChanged(QTableWidgetItem *item);
    void AllActivitiesClick(QCheckBox *box, int column);
    void ShowRowView(int row);

    void LoadProcess();
    void DeleteDefinition();
    void ShowActivityView(qint32 ActId, const QString &Description);

    void ChangeLanguage(const QString &LanguageId);
    void ApplySkin();

    void buildWindow();
    // Runs a handler, reporting its error in a box titled with the caption.
    void guarded(const QString &label, const std::function<void()> &work);
    void appendEntry(int row);
    bool cellChecked(int row, int column) const;
    // Sets a check cell without running the cell-edit behaviour (that is the user's edit).
    void setCell(int row, int column, bool checked);
    qint32 ask(const QString &text, qint32 buttons) const;

    Controls::ControlContract m_contract;
    cVistrel m_oVistrel;
    QString m_mszModify;
    bool m_bGridFilling = false;
    bool m_bSettingCells = false;

    QString MsgWarningDeleteData;
    QString MsgReplaceProcess;
    QString MsgErrorVersion;
    QString MsgErrorVersionNotExists;
    QString MsgErrorLoadProcess;
    QString MsgErrorCantNotTransform;
    QString MsgNoActivityData;
    QString MsgErrorLoadTransformDoc;
    QString MsgNoVistrelInformation;

    std::shared_ptr<Toolbar::ToolBar> m_toolModel;
    Widgets::ToolBarView *m_toolView = nullptr;
    QToolBar *ssToolBarJob = nullptr;
    QTabWidget *ssTabDatos = nullptr;
    QGroupBox *fraProcess = nullptr;
    QGroupBox *fraStatus = nullptr;
    QGroupBox *fraUpdate = nullptr;
    QLineEdit *txtDescription = nullptr;
    QToolButton *cmdLoadProcess = nullptr;
    QToolButton *cmdDeleteDefinition = nullptr;
    QTableWidget *dtActivities = nullptr;
    QCheckBox *chkTraceTime = nullptr;
    QCheckBox *chkActivirtyTime = nullptr;
    QCheckBox *chkInstanceCount = nullptr;
    QCheckBox *chkActive = nullptr;
    QCheckBox *chkUpdate = nullptr;
};

} // namespace Wrenfal
