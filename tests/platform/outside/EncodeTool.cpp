// encode_tool encrypt|decrypt: reads one text (UTF-8) from standard input and writes the
// enciphered or deciphered text; a cipher error goes to standard error with exit code 1.
#include "platform/com/Registry.h"
#include "platform/outside/Encode.h"
#include "platform/outside/Registration.h"

#include <QCoreApplication>
#include <QFile>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2)
        return 2;
    QFile in;
    QFile out;
    if (!in.open(stdin, QIODevice::ReadOnly) || !out.open(stdout, QIODevice::WriteOnly))
        return 2;
    const QString text = QString::fromUtf8(in.readAll());
    Outside::registerAll();
    try {
        auto cipher = Com::Registry::create<MORVEXDataEncode::Encode>(
            QStringLiteral("MORVEXDataEncode.Encode"));
        const QString result =
            args[1] == QLatin1String("encrypt") ? cipher->Encrypt(text) : cipher->Decrypt(text);
        out.write(result.toUtf8());
    } catch (const Com::ComError &e) {
        QFile err;
        if (err.open(stderr, QIODevice::WriteOnly))
            err.write(e.description().toUtf8());
        return 1;
    }
    return 0;
}
