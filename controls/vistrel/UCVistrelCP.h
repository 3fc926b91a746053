#pragma once

#include "controls/common/NodeExchangeControlBase.h"
#include "controls/vistrel/cVistrel.h"

#include <QHash>
#include <QString>
#include <QWidget>
#include <array>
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
// job, so the designer can apply just those changes. It takes and gives the exchange as a DOM
// too, so that a process with long texts reaches the window without being written out and read
// again.
class UCVistrelCP : public Controls::NodeExchangeControlBase {
    Q_OBJECT
    Q_PROPERTY(QString mszModify READ mszModify WRITE setMszModify)

public:
    explicit UCVistrelCP(QWidget *parent = nullptr);
    ~UCVistrelCP() override;

    // The change list: Data entries, oldest first.
    QString mszModify() const { return m_mszModify; }
    void setMszModify(const QString &value) { m_mszModify = value; }

private:
    // The panel and the window's filling.
    Xml::Node modelXml() const override;
    void openModel(const Xml::Node &element) override;
    void createModel(const QString &pathData) override;
    void setModelProperties(const Xml::Node &properties) override;
    void fillWindow(qint32 jobFromFile) override;
    // The control's own Validate; its errors are reported, giving false.
    bool ValidateOwn() override;
    // GetData's text carries the change list after the job, and the list starts again.
    QString completeData(QString exchange) override;
    Xml::Node completeDataNode(Xml::Node exchange) override;
    void setToolPictures() override;

    // The stored flags of each identifier: a row of the process shows the flags stored for it.
    using StoredFlags = QHash<qint32, std::array<bool, 3>>;
    static StoredFlags storedFlagsOf(const ActivityList &stored);

    // The process description in its box; one too long to lay out is shown cut after a note.
    void showDescription();
    void FillActivitiesGrid();
    // The rows of the process's activities, each with the flags stored for its identifier.
    void showActivities(const ActivityList &activities, const StoredFlags &stored);
    void CellChanged(QTableWidgetItem *item);
    void AllActivitiesClick(QCheckBox *box, int column);
    void ShowRowView(int row);

    void LoadProcess();
    void DeleteDefinition();
    void ShowActivityView(qint32 ActId, const QString &Description);

    void ChangeLanguage(const QString &LanguageId) override;
    void ApplySkin() override;

    void buildWindow();
    void appendEntry(int row);
    bool cellChecked(int row, int column) const;
    // Sets a check cell without running the cell-edit behaviour (that is the user's edit).
    void setCell(int row, int column, bool checked);
    qint32 ask(const QString &text, qint32 buttons) const;

    cVistrel m_oVistrel;
    QString m_mszModify;
    // The process was loaded or deleted since the job was shown: the job file's activities are
    // no longer what the change list describes, so none is handed back and the designer saves
    // the panel as it is.
    bool m_bProcessReplaced = false;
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
    QString MsgTextCut;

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
