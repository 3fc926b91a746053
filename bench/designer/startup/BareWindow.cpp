// A main window as plain Qt code builds it: a QMdiArea, the menus and the tool bar read from a
// definition file (the designer's, written by the benchmark), each action with its picture read
// from its drawing, a status line, shown at the size given. It links Qt's widgets and nothing of
// ours, so that its start-up is the bare one the designer's is compared with.
//   bench-bare-window DEFINITION PICTURES WIDTH HEIGHT
// The definition has one line per item, fields split by tabs: "menu CAPTION", "bar NAME", then
// "item ID CAPTION SEPARATOR VISIBLE" for the items of the menu or bar above.
#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() != 5)
        return 2;
    QFile definition(arguments[1]);
    if (!definition.open(QIODevice::ReadOnly | QIODevice::Text))
        return 2;
    const QString pictures = arguments[2];
    QMainWindow window;
    window.setCentralWidget(new QMdiArea);
    QWidget *place = nullptr;
    while (!definition.atEnd()) {
        const QStringList fields = QString::fromUtf8(definition.readLine()).chopped(1).split(QLatin1Char('\t'));
        if (fields[0] == QLatin1String("menu") && fields.size() == 2) {
            place = window.menuBar()->addMenu(fields[1]);
        } else if (fields[0] == QLatin1String("bar") && fields.size() == 2) {
            place = window.addToolBar(fields[1]);
        } else if (fields[0] == QLatin1String("item") && fields.size() == 5 && place) {
            const QString picture = pictures + QLatin1Char('/') + fields[1] + QStringLiteral(".svg");
            auto *action = new QAction(QFile::exists(picture) ? QIcon(picture) : QIcon(), fields[2], place);
            action->setSeparator(fields[3] == QLatin1String("1"));
            action->setVisible(fields[4] == QLatin1String("1"));
            place->addAction(action);
        } else {
            return 2;
        }
    }
    window.statusBar()->showMessage(QStringLiteral("Offline"));
    window.resize(arguments[3].toInt(), arguments[4].toInt());
    window.show();
    return QApplication::exec();
}
