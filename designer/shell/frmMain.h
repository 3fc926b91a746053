#pragma once

#include <QMainWindow>
#include <QTimer>
#include <memory>

class QLabel;
class QMdiArea;

namespace Toolbar {
class ToolBar;
}
namespace Widgets {
class ToolBarView;
}

namespace Halvane {

// The designer's main window: the frame of every document window (an MDI area), the tool bar
// through which every command is given (its menu bar "Menu Bar" and bar "General"), and a
// status bar with the connection state, the date and the time.
class frmMain : public QMainWindow {
    Q_OBJECT
public:
    // Builds the window and runs its load step (pictures, status bar).
    explicit frmMain(QWidget *parent = nullptr);
    ~frmMain() override;

    // The tool bar's model, whose tools the application dispatches and switches on and off.
    const std::shared_ptr<Toolbar::ToolBar> &oToolBarMain() const { return m_toolbar; }
    Widgets::ToolBarView *toolBarView() const { return m_view; }
    QStatusBar *StatusBar() const { return statusBar(); }
    QMdiArea *mdiArea() const { return m_mdiArea; }
    // The pictures of the image lists: a tool ID (and "ID_Disconnect"), or "CHECK".
    static QIcon imgToolbar(const QString &key);
    static QIcon imgGraphicTool(const QString &key);

    // The application object applies the window's texts itself.
    void ChangeLanguage();
    // Applies the current skin: tool bars, their text, and the frame behind the documents.
    void ChangeSettings();
    // Shows the connection state in the status bar's "Connect" panel.
    void ChangeStatusBarConnectStatus(bool pConnected, const QString &text);
    // Closes the window from code; only such a close passes.
    void Unload();

Q_SIGNALS:
    // The user closed the window (raised once that close has been refused); the window stays
    // open for the application to shut down.
    void Destroy();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void Form_Load();
    void showClock();

    std::shared_ptr<Toolbar::ToolBar> m_toolbar;
    Widgets::ToolBarView *m_view;
    QMdiArea *m_mdiArea;
    QLabel *m_connectPicture;
    QLabel *m_connectText;
    QLabel *m_date;
    QLabel *m_time;
    QTimer m_clock;
    bool m_unloading = false;
};

} // namespace Halvane
