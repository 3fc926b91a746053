/*
 * Builds the designer's main window. The constructor sizes it to the screen, adds the tool bar
 * view with its keys, the MDI area and a status bar, and starts m_clock to refresh the date and
 * time each second. It then runs Form_Load, which puts pictures on the tools and shows the offline
 * state. ChangeSettings repaints the bars and the area's background from the current skin. A close
 * by the user is refused and turned into a queued Destroy signal; only Unload, which sets
 * m_unloading first, lets closeEvent pass to QMainWindow.
 */
#include "designer/shell/frmMain.h"

#include "designer/shell/ErrorReport.h"
#include "designer/shell/MainToolbar.h"
#include "designer/shell/Pictures.h"
#include "designer/shell/SkinWindow.h"
#include "platform/toolbar/ToolBar.h"
#include "platform/widgets/SkinColours.h"
#include "platform/widgets/ToolBarView.h"
#include "settings/cSkin.h"

#include <QAction>
#include <QCloseEvent>
#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMdiArea>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QTime>
#include <QToolBar>

namespace Halvane {

namespace {

// Side in pixels of the connection picture drawn in the status bar's connect panel.
constexpr int PanelPictureSize = 16;
constexpr QSize OpenSize(960, 680);

// The window opens at its own size where the screen's free area holds it; on a smaller screen it
// opens maximised, so that no side of it lies off the screen, and no larger than the area when
// it is restored.
void openInsideScreen(QMainWindow *window)
{
    window->resize(OpenSize);
    const QScreen *screen = window->screen();
    if (!screen)
        return;
    const QRect room = screen->availableGeometry();
    // For example, a free area of 1280x800 holds 960x680, so the window keeps that size; an area
    // of 1024x600 fails on height and goes on below.
    if (room.width() >= OpenSize.width() && room.height() >= OpenSize.height())
        return;
    // The geometry set before maximising is the one a restore returns to: for a 1024x600 area that
    // is 960x600 at the area's top-left.
    window->setGeometry(QRect(room.topLeft(), OpenSize.boundedTo(room.size())));
    window->setWindowState(Qt::WindowMaximized);
}

// Keys of the keyboard for the commands that have a usual one.
void setShortcuts(const Widgets::ToolBarView &view)
{
    const std::initializer_list<std::pair<const char *, QKeySequence>> keys = {
        {"ID_New", QKeySequence::New},       {"ID_Open", QKeySequence::Open},
        {"ID_Save", QKeySequence::Save},     {"ID_SaveAs", QKeySequence::SaveAs},
        {"ID_Close", QKeySequence(Qt::CTRL | Qt::Key_F4)}, {"ID_Exit", QKeySequence::Quit},
        {"ID_About", QKeySequence::HelpContents},
    };
    // A command that the view has no action for gets no key, since action() then yields null.
    for (const auto &[id, key] : keys) {
        if (QAction *action = view.action(QString::fromLatin1(id)))
            action->setShortcut(key);
    }
}

} // namespace

frmMain::frmMain(QWidget *parent)
    : QMainWindow(parent)
    , m_toolbar(MainToolbar::make())
    , m_view(new Widgets::ToolBarView(m_toolbar, this))
    , m_mdiArea(new QMdiArea)
    , m_connectPicture(new QLabel)
    , m_connectText(new QLabel)
    , m_date(new QLabel)
    , m_time(new QLabel)
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Halvane"));
    openInsideScreen(this);
    m_view->setObjectName(QStringLiteral("oToolBarMain"));
    setShortcuts(*m_view);

    m_mdiArea->setObjectName(QStringLiteral("mdiArea"));
    setCentralWidget(m_mdiArea);

    QStatusBar *status = statusBar();
    status->setObjectName(QStringLiteral("StatusBar"));
    // The connect panel takes stretch 1, so it fills the bar's left side, while date and time sit
    // as permanent widgets on the right.
    auto *connect = new QWidget;
    connect->setObjectName(QStringLiteral("pnlConnect"));
    auto *connectLayout = new QHBoxLayout(connect);
    connectLayout->setContentsMargins(4, 0, 4, 0);
    m_connectPicture->setObjectName(QStringLiteral("ConnectPicture"));
    m_connectText->setObjectName(QStringLiteral("Connect"));
    connectLayout->addWidget(m_connectPicture);
    connectLayout->addWidget(m_connectText, 1);
    status->addWidget(connect, 1);
    m_date->setObjectName(QStringLiteral("pnlDate"));
    m_time->setObjectName(QStringLiteral("pnlTime"));
    status->addPermanentWidget(m_date);
    status->addPermanentWidget(m_time);
    // Called once before the timer starts, so the labels are not empty during the first second.
    showClock();
    m_clock.setInterval(1000);
    QObject::connect(&m_clock, &QTimer::timeout, this, &frmMain::showClock);
    m_clock.start();

    // Runs last because it uses m_view and the connect labels made above.
    Form_Load();
}

frmMain::~frmMain() = default;

QIcon frmMain::imgToolbar(const QString &key)
{
    // Only keys in the tool bar's picture set map to a picture; any other key gives a null icon,
    // which callers test for.
    return MainToolbar::pictureKeys().contains(key) ? Pictures::picture(key) : QIcon();
}

QIcon frmMain::imgGraphicTool(const QString &key)
{
    // "CHECK" is the only graphic tool picture; every other key gives a null icon.
    return key == QLatin1String("CHECK") ? Pictures::picture(key) : QIcon();
}

void frmMain::Form_Load()
{
    General::guard(QStringLiteral(" frmMain.Form_Load() "), false)([&] {
        for (const Toolbar::ToolPtr &tool : m_toolbar->Tools()) {
            const QIcon picture = imgToolbar(tool->id());
            // A tool whose ID has no picture keeps what the view already shows.
            if (!picture.isNull())
                m_view->setPicture(tool->id(), picture);
        }
        // The window starts disconnected, with the ID_Disconnect picture and the text "Offline".
        ChangeStatusBarConnectStatus(false, QStringLiteral("Offline"));
    });
}

void frmMain::ChangeLanguage()
{
}

void frmMain::ChangeSettings()
{
    // The bars are made at run time and the area's background is no palette: no rule reaches them.
    General::skinWindow(this, QStringLiteral(" frmMain.ChangeSettings() "), {}, [&](const Ilbrand::cSkin &skin) {
        const qint32 back = skin.GetToolbarBackColor();
        const qint32 font = skin.GetToolbarColorFont();
        QList<QWidget *> bars{menuBar()};
        for (QToolBar *bar : findChildren<QToolBar *>())
            bars.append(bar);
        for (QWidget *bar : bars) {
            Widgets::setBackColor(bar, back);
            Widgets::setForeColor(bar, font);
        }
        const qint32 application = skin.GetApplicationBackColor();
        // A negative colour leaves the MDI area's background as it was.
        if (application >= 0)
            m_mdiArea->setBackground(Widgets::colorFromLong(application));
    });
}

void frmMain::ChangeStatusBarConnectStatus(bool pConnected, const QString &text)
{
    General::guard(QStringLiteral(" frmMain.ChangeStatusBarConnectStatus() "), true)([&] {
        // The same image list as the tools: ID_Connect when connected, ID_Disconnect otherwise.
        const QIcon picture = imgToolbar(pConnected ? QStringLiteral("ID_Connect") : QStringLiteral("ID_Disconnect"));
        m_connectPicture->setPixmap(picture.pixmap(PanelPictureSize, PanelPictureSize));
        m_connectText->setText(text);
    });
}

void frmMain::Unload()
{
    // Set before close() so that closeEvent lets this close through.
    m_unloading = true;
    // Stopped so no timeout updates the labels while the window goes.
    m_clock.stop();
    close();
}

void frmMain::closeEvent(QCloseEvent *event)
{
    if (m_unloading) {
        QMainWindow::closeEvent(event);
        return;
    }
    // The close is refused; the shutdown that Destroy starts closes the window from code once
    // this close has ended.
    event->ignore();
    // Each close by the user queues one emission, so two quick closes raise Destroy twice.
    QMetaObject::invokeMethod(this, &frmMain::Destroy, Qt::QueuedConnection);
}

void frmMain::showClock()
{
    // A default-constructed QLocale follows the application's default locale, so the date and time
    // use its short formats.
    const QLocale locale;
    m_date->setText(locale.toString(QDate::currentDate(), QLocale::ShortFormat));
    m_time->setText(locale.toString(QTime::currentTime(), QLocale::ShortFormat));
}

} // namespace Halvane
