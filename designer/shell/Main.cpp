/*
 * Keeps the application object, the splash window and the process-end function as function-local
 * statics, each made at its first use. Main makes them in order. On any std::exception it releases
 * the splash, reports the failure and releases the application object. EndApplication queues the
 * release and the exit so that they run after the calling handler returns.
 */
#include "designer/shell/Main.h"

#include "designer/shell/AppTitle.h"
#include "designer/shell/ErrorReport.h"
#include "designer/shell/Pictures.h"
#include "designer/shell/cApplication.h"
#include "designer/shell/frmSplash.h"

#include <QApplication>
#include <memory>

namespace Halvane::General {

namespace {

// A function-local static is built at its first call, so no order between globals matters.
std::unique_ptr<cApplication> &application()
{
    static std::unique_ptr<cApplication> object;
    return object;
}

std::unique_ptr<frmSplash> &splash()
{
    static std::unique_ptr<frmSplash> window;
    return window;
}

std::function<void(int)> &processEnd()
{
    static std::function<void(int)> end = [](int exitCode) { QCoreApplication::exit(exitCode); };
    return end;
}

} // namespace

cApplication *App()
{
    return application().get();
}

bool Main()
{
    try {
        SetAppTitle(QStringLiteral("Halvane"));
        QApplication::setWindowIcon(Pictures::picture(QStringLiteral("Halvane")));
        application() = std::make_unique<cApplication>();
        splash() = std::make_unique<frmSplash>();
        application()->AppInit();
        return true;
    } catch (const std::exception &caught) {
        // An exception that is not a ComError is wrapped as ErrAutomation, carrying its what()
        // text.
        const auto *comError = dynamic_cast<const Com::ComError *>(&caught);
        const Com::ComError error =
            comError ? *comError : Com::ComError(Com::ErrAutomation, QString::fromUtf8(caught.what()));
        UnloadSplash();
        // From here on nothing may stop the program from ending.
        try {
            // A report that itself throws is swallowed, so that the release below and the false
            // return always follow.
            ReportStartupFailure(error);
        } catch (...) {
        }
        // After this, App() returns nullptr.
        application().reset();
        return false;
    }
}

void EndApplication()
{
    // The call is queued, so the handler that asked for the end finishes before the object it may
    // belong to is destroyed.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [] {
            application().reset();
            processEnd()(0);
        },
        Qt::QueuedConnection);
}

void UnloadSplash()
{
    splash().reset();
}

void setProcessEnd(std::function<void(int exitCode)> end)
{
    // Every later EndApplication calls this function in place of QCoreApplication::exit.
    processEnd() = std::move(end);
}

} // namespace Halvane::General
