// check-window-rules ROOT ALLOWANCES FOLDER...: prints each chain of tool-ID comparisons and each
// catch in a handler as "file:line: reason" and exits with 1 when there is one.
#include "tests/layering/WindowRules.h"

#include <QCoreApplication>
#include <QTextStream>
#include <stdexcept>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    QTextStream out(stdout);
    if (args.size() < 4) {
        out << "usage: check-window-rules ROOT ALLOWANCES FOLDER...\n";
        return 2;
    }
    try {
        const QList<Layering::Violation> violations =
            Layering::checkWindowRules(args[1], args.mid(3), Layering::readCatchAllowances(args[2]));
        for (const Layering::Violation &violation : violations)
            out << violation.text() << '\n';
        out << violations.size() << " breaches of the command rule\n";
        return violations.isEmpty() ? 0 : 1;
    } catch (const std::exception &error) {
        out << error.what() << '\n';
        return 2;
    }
}
