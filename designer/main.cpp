#include "designer/catalog/CatalogEditorWindow.h"
#include "designer/catalog/OptionsDialogs.h"
#include "designer/server/InstallConnect.h"
#include "designer/server/InstallManage.h"
#include "designer/server/InstallSynchronization.h"
#include "designer/shell/CommandLine.h"
#include "designer/shell/Main.h"
#include "editors/Registration.h"
#include "editors/windows/Dialogs.h"
#include "platform/com/ProgramStart.h"
#include "platform/outside/QtPrompts.h"
#include "sync/client/Registration.h"

#include <QApplication>
#include <QDir>

int main(int argc, char **argv)
{
    Com::startProgram();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Halvane"));
    Outside::Prompts::install(std::make_shared<Outside::QtPrompts>());
    // What the program creates by name (the synchronization client and what it creates, the
    // editors), the editors' dialogs, and the catalog editor as the catalog documents' window.
    Gorstel::registerAll();
    Olmeret::registerAll();
    Olmeret::installDialogs();
    Halvane::installCatalogWindow();
    Halvane::installOptionsDialogs();
    Halvane::installConnect();
    Halvane::installManage();
    Halvane::installSynchronization();
    Halvane::General::SetCommand(Halvane::General::commandLineOf(QApplication::arguments().mid(1), QDir::currentPath()));
    if (!Halvane::General::Main())
        return 1;
    return QApplication::exec();
}
