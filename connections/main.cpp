/*
 * Starts the connections manager: the program runtime first, then the Qt application with its
 * name, the outside registrations and the Qt prompts, and last the main window, whose event loop
 * runs until it closes.
 */
#include "connections/frmMain.h"
#include "platform/com/ProgramStart.h"
#include "platform/outside/QtPrompts.h"
#include "platform/outside/Registration.h"

#include <QApplication>

int main(int argc, char **argv)
{
    Com::startProgram();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Fenmirk"));
    Outside::registerAll();
    Outside::Prompts::install(std::make_shared<Outside::QtPrompts>());
    // The window's program folder is the folder that holds the executable.
    Fenmirk::frmMain window(QApplication::applicationDirPath());
    window.show();
    return QApplication::exec();
}
