// sync-server: the synchronization service of the tests, on a chosen port of 127.0.0.1, so that
// the designer can be tried against it by hand. Stops after the given minutes or on Ctrl+C.
#include "tests/support/SyncService.h"

#include <QCoreApplication>
#include <QTextStream>

#include <csignal>
#include <cstdio>
#include <ctime>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2 || args.size() > 3) {
        std::fprintf(stderr, "usage: sync-server PORT [MINUTES]\n"
                             "Serves http://127.0.0.1:PORT/JobSync/KorlidenJB.WSDL (user demo, "
                             "password demo) for MINUTES (default 60).\n");
        return 2;
    }
    bool ok = false;
    const uint port = args.at(1).toUInt(&ok);
    const int minutes = args.size() == 3 ? args.at(2).toInt() : 60;
    if (!ok || port > 65535 || minutes <= 0) {
        std::fprintf(stderr, "sync-server: bad port or minutes\n");
        return 2;
    }
    // Ctrl+C is taken synchronously here, never in a handler: the service's threads inherit
    // the blocked mask.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    try {
        TestSupport::SyncService service(static_cast<quint16>(port), std::chrono::minutes(minutes));
        QTextStream(stdout) << "Serving " << service.jobWsdlUrl() << '\n'
                            << "Server URL for the designer: " << service.baseUrl()
                            << " (user demo, password demo)" << Qt::endl;
        const timespec second{1, 0};
        while (service.isRunning() && sigtimedwait(&stopSignals, nullptr, &second) < 0) {
        }
        service.stop();
    } catch (const std::exception &e) {
        std::fprintf(stderr, "sync-server: %s\n", e.what());
        return 1;
    }
    return 0;
}
