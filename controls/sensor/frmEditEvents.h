#pragma once

#include "controls/sensor/cEvalData.h"
#include "controls/sensor/cEvent.h"
#include "platform/script/ScriptHost.h"

#include <QDialog>
#include <QString>
#include <memory>

QT_BEGIN_NAMESPACE
QT_END_NAMESPACE

namespace Ilbrand {
class cSkin;
}

namespace Commands {
class CommandTable;
}
namespace Widgets {
class ToolBarView;
}

namespace Tressik {

class ScriptBox;

class cSensor;

// The events editor of one evaluation level: the events' scripts and languages are edited on a
// private copy of the level, which OK writes back into the sensor model whole; Cancel drops it,
// and the close command asks which of the two to do.
class frmEditEvents : public QDialog {
    Q_OBJECT
public:
    explicit frmEditEvents(QWidget *parent = nullptr);
    ~frmEditEvents() override;

    QString sLevel;
    QString sInterfaceLanguage;
    QString sPathData;
    cSensor *oSensor = nullptr;
    std::shared_ptr<Ilbrand::cSkin> oSkin;

    // Form_Load, then shown modally until it closes.
    void Show();
    // True once OK wrote the level into the sensor model.
    bool Written() const { return m_written; }

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    // Escape is the close command: it asks too.
    void reject() override;

private:
    void Form_Load();
    void Form_Activate();
    void ApplySkin();
    void ChangeLanguage();
    void InitData();
    void addCommands();
    void ssToolEvents_CtlClick(const QString &id);
    // The event chosen in the list: the one shown before is kept, the chosen one shown.
    void ShowEvent();
    void SaveData();
    void Copy();
    void Cut();
    void Paste();
    void ColorizeCode();
    void CheckSyntax();
    void Ok();
    // Closes without asking.
    void finish();
    qint32 levelType() const;

    std::unique_ptr<cEvalData> oEvalData;
    std::shared_ptr<cEvent> oEvent;
    bool bInitPending = true;
    QString sMsgSaveChanges;
    bool m_written = false;
    bool m_closing = false;

    // The tools' commands and the lists' choices, each reporting as its handler.
    Commands::CommandTable *m_tools;
    Commands::CommandTable *m_lists;
    Widgets::ToolBarView *ssToolEvents;
    ScriptBox *rtfScript;
    Script::ScriptHost ScriptControl;
};

} // namespace Tressik
