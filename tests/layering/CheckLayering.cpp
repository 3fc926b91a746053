// check-layering ROOT RULES MANIFEST WIDGETS-HEADERS FOLDER...: prints each include that breaks
// the layering as "file:line: reason" and exits with 1 when there is one.
#include "tests/layering/Layering.h"

#include <QCoreApplication>
#include <QTextStream>
#include <stdexcept>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    QTextStream out(stdout);
    if (args.size() < 6) {
        out << "usage: check-layering ROOT RULES MANIFEST WIDGETS-HEADERS FOLDER...\n";
        return 2;
    }
    try {
        const QList<Layering::Violation> violations = Layering::check(
            args[1], args.mid(5), Layering::readRules(args[2]), Layering::readManifest(args[3]), args[4]);
        for (const Layering::Violation &violation : violations)
            out << violation.text() << '\n';
        out << violations.size() << " layering violations\n";
        return violations.isEmpty() ? 0 : 1;
    } catch (const std::exception &error) {
        out << error.what() << '\n';
        return 2;
    }
}
