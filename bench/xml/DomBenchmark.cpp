// Loading and serialising a 10 MB catalog through the DOM against the same work done with
// libxml2 directly (same parse options), side by side.
#include "CatalogGenerator.h"
#include "bench/support/Comparison.h"
#include "platform/xml/Dom.h"
#include "platform/xml/Parser.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <libxml/xmlsave.h>

#include <cstdlib>

namespace {

QString catalogPath()
{
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString file = dir.filePath(QStringLiteral("catalog.xml"));
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly) || out.write(generateCatalog(10 * 1024 * 1024)) < 0)
            std::abort();
        return file;
    }();
    return path;
}

int writeToBuffer(void *context, const char *buffer, int length)
{
    static_cast<QByteArray *>(context)->append(buffer, length);
    return length;
}

// The catalog loaded and serialised by libxml2 alone; empty when it does not load.
QByteArray rawLoadAndSerialise()
{
    QFile file(catalogPath());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    const QByteArray name = catalogPath().toUtf8();
    xmlDocPtr doc = xmlReadMemory(bytes.constData(), int(bytes.size()), name.constData(), nullptr,
                                  Xml::detail::ParseOptions);
    if (!doc)
        return {};
    QByteArray out;
    xmlSaveCtxtPtr save = xmlSaveToIO(writeToBuffer, nullptr, &out, "UTF-8", XML_SAVE_NO_DECL);
    xmlSaveDoc(save, doc);
    xmlSaveClose(save);
    xmlFreeDoc(doc);
    return out;
}

// Both sides must give the whole text: its length in UTF-16 units, as the DOM hands it out.
qsizetype expectedLength()
{
    static const qsizetype length = QString::fromUtf8(rawLoadAndSerialise()).size();
    return length;
}

void domLoadAndSerialise(benchmark::State &state)
{
    const QString path = catalogPath();
    for (auto _ : state) {
        Xml::Document doc;
        if (!doc.load(path)) {
            state.SkipWithError("load failed");
            break;
        }
        const QString xml = doc.xml();
        if (xml.size() != expectedLength()) {
            state.SkipWithError("wrong output size");
            break;
        }
    }
}

void rawSide(benchmark::State &state)
{
    for (auto _ : state) {
        const QByteArray out = rawLoadAndSerialise();
        if (out.isEmpty()) {
            state.SkipWithError("load failed");
            break;
        }
        benchmark::DoNotOptimize(out.size());
    }
}

} // namespace

int main(int argc, char **argv)
{
    Xml::detail::ensureInitialised();
    if (expectedLength() == 0)
        return 1;
    Bench::compareTime("DOM load + serialise, 10 MB catalog", 1.15, domLoadAndSerialise, rawSide);
    return Bench::run(argc, argv);
}
