// lay-system-folder DATA TARGET: makes TARGET a ready system folder from the installed data.
#include "platform/fs/SystemFolder.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    QTextStream err(stderr);
    if (args.size() != 3) {
        err << "usage: lay-system-folder DATA-FOLDER TARGET-FOLDER\n";
        return 2;
    }
    const QString failure = Fs::laySystemFolder(args[1], args[2]);
    if (!failure.isEmpty()) {
        err << failure << '\n';
        return 1;
    }
    return 0;
}
