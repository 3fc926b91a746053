// lay-system-folder DATA [TARGET]: makes TARGET (by default the system folder that the programs
// use: $ILBRAND_HOME, else the XDG one) a ready system folder from the installed data, unless it
// is in use already (holds its settings file); says which on standard output.
#include "platform/com/ProgramStart.h"
#include "platform/fs/FileSystem.h"
#include "platform/fs/SystemFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>

int main(int argc, char **argv)
{
    Com::startProgram();
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    QTextStream out(stdout);
    QTextStream err(stderr);
    if (args.size() != 2 && args.size() != 3) {
        err << "usage: lay-system-folder DATA-FOLDER [TARGET-FOLDER]\n";
        return 2;
    }
    const QString target = args.size() == 3 ? args[2] : Fs::GetSpecialFolder(Fs::WindowsFolder);
    if (QFileInfo::exists(QDir(target).filePath(QString::fromUtf16(Fs::SettingsFileName)))) {
        out << "Using the system folder " << target << '\n';
        return 0;
    }
    if (const Fs::Outcome laid = Fs::laySystemFolder(args[1], target); !laid) {
        err << laid.reason() << '\n';
        return 1;
    }
    out << "System folder laid in " << target << '\n';
    return 0;
}
