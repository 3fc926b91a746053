#pragma once

#include "designer/server/BusyState.h"
#include "platform/widgets/BorderlessDialog.h"

#include <QString>
#include <memory>

class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTimer;

namespace Gorstel {
class cSynchronize;
}

namespace Halvane {

// The dialog that connects the designer to a synchronization server. The caller sets oSyncro
// and shows it modally; its result is the state of the synchronization object. OK checks the
// URL, hands URL, user and password to the object and connects; a failure is logged in the
// dialog and reported, and the dialog stays open for another try. A connection to a URL the
// known-server list lacks adds it there. User and password are never stored, logged or shown.
class frmConnect : public Widgets::BorderlessDialog {
    Q_OBJECT
public:
    explicit frmConnect(QWidget *parent = nullptr);
    ~frmConnect() override;

    const std::shared_ptr<Gorstel::cSynchronize> &oSyncro() const { return m_oSyncro; }
    void setOSyncro(const std::shared_ptr<Gorstel::cSynchronize> &syncro) { m_oSyncro = syncro; }

    void ChangeLanguage();
    void ChangeSettings();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Form_Load();
    // False starts the busy look (window disabled, hourglass), true ends it.
    void EnabledMouse(bool enabled);
    // True when the URL combo lists the URL (both trimmed, without regard to case).
    bool ExistServer(const QString &url) const;
    void FillCombo();
    // Checks the URL and connects; true only when connected.
    bool Validate();
    void cmdOk_Click();
    void cmdCancel_Click();
    // Appends to the log and puts its caret at the end.
    void appendLog(const QString &text);

    std::shared_ptr<Gorstel::cSynchronize> m_oSyncro;
    QString msgConnectError;
    QString MsgProgress;
    // The log's text, lines ended by CR LF as they were written.
    QString m_log;

    QFrame *panelData;
    QGroupBox *SSFrame1;
    QLabel *lblDetails;
    QLabel *lblUrl;
    QComboBox *cmbURL;
    QLabel *lblUser;
    QLineEdit *txtUser;
    QLabel *lblPassword;
    QLineEdit *txtPassword;
    QPlainTextEdit *txtErrors;
    QProgressBar *panelProgress;
    QTimer *tmrSyncro;
    QPushButton *cmdOk;
    QPushButton *cmdCancel;
    std::unique_ptr<BusyState> m_busy;
};

} // namespace Halvane
