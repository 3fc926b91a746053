// Loading and serialising a 10 MB catalog through the DOM against the same work done with
// libxml2 directly (same parse options), side by side; prints the ratio.
#include "bench/support/TimeReporter.h"
#include "CatalogGenerator.h"
#include "platform/xml/Dom.h"
#include "platform/xml/Parser.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <libxml/xmlsave.h>

#include <cstdio>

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

void domLoadAndSerialise(benchmark::State &state)
{
    const QString path = catalogPath();
    for (auto _ : state) {
        Xml::Document doc;
        if (!doc.load(path))
            state.SkipWithError("load failed");
        const QString xml = doc.xml();
        benchmark::DoNotOptimize(xml.size());
    }
    state.SetBytesProcessed(state.iterations() * QFile(path).size());
}

int writeToBuffer(void *context, const char *buffer, int length)
{
    static_cast<QByteArray *>(context)->append(buffer, length);
    return length;
}

void rawLoadAndSerialise(benchmark::State &state)
{
    const QString path = catalogPath();
    const QByteArray name = path.toUtf8();
    for (auto _ : state) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            state.SkipWithError("open failed");
        const QByteArray bytes = file.readAll();
        xmlDocPtr doc = xmlReadMemory(bytes.constData(), int(bytes.size()), name.constData(),
                                      nullptr, Xml::detail::ParseOptions);
        if (!doc)
            state.SkipWithError("parse failed");
        QByteArray out;
        xmlSaveCtxtPtr save = xmlSaveToIO(writeToBuffer, nullptr, &out, "UTF-8", XML_SAVE_NO_DECL);
        xmlSaveDoc(save, doc);
        xmlSaveClose(save);
        xmlFreeDoc(doc);
        benchmark::DoNotOptimize(out.size());
    }
    state.SetBytesProcessed(state.iterations() * QFile(path).size());
}

BENCHMARK(rawLoadAndSerialise)->Unit(benchmark::kMillisecond);
BENCHMARK(domLoadAndSerialise)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    Xml::detail::ensureInitialised();
    benchmark::Initialize(&argc, argv);
    Bench::TimeReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double raw = reporter.ms("rawLoadAndSerialise");
    const double dom = reporter.ms("domLoadAndSerialise");
    if (raw > 0 && dom > 0)
        std::printf("DOM / raw libxml2, load + serialise of a 10 MB catalog: %.3fx (target <= 1.15x)\n",
                    dom / raw);
    benchmark::Shutdown();
    return 0;
}
