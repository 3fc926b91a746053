// One settings setter against the bare library work it cannot avoid: libxml2 parsing the
// settings file, serialising it and writing it back (temporary file, then rename), on a file
// with 500 recent files and 100 known servers.
#include "bench/support/TimeReporter.h"
#include "platform/xml/Dom.h"
#include "settings/cSettings.h"
#include "tests/support/TempSystemFolder.h"

#include <QFile>
#include <benchmark/benchmark.h>
#include <libxml/parser.h>
#include <libxml/xmlsave.h>

#include <algorithm>
#include <cstdio>
#include <unistd.h>

namespace {

QString settingsPath()
{
    return QString::fromLocal8Bit(qgetenv("ILBRAND_HOME")) + QStringLiteral("/Ilbrand.xml");
}

// Fills the laid settings file with the lists of a long-used installation.
bool growSettings()
{
    Xml::Document document;
    if (!document.load(settingsPath()))
        return false;
    Xml::Node recent = document.selectSingleNode(QStringLiteral("/Settings/RecentUsed"));
    Xml::Node servers = document.selectSingleNode(QStringLiteral("/Settings/Servers"));
    for (int i = 0; i < 500; ++i) {
        Xml::Node file = recent.appendChild(document.createElement(QStringLiteral("File")));
        file.appendChild(document.createCDATASection(QStringLiteral("/home/user/jobs/folder %1/job %1.mjf").arg(i)));
    }
    for (int i = 0; i < 100; ++i) {
        Xml::Node server = servers.appendChild(document.createElement(QStringLiteral("Server")));
        server.appendChild(document.createElement(QStringLiteral("Url")))
            .appendChild(document.createCDATASection(QStringLiteral("https://server%1.example/sync/Service.wsdl").arg(i)));
        server.appendChild(document.createElement(QStringLiteral("FunctionFile")))
            .appendChild(document.createCDATASection(QStringLiteral("functions%1.xml").arg(i)));
    }
    document.save(settingsPath());
    return true;
}

void BM_SettingsSetter(benchmark::State &state)
{
    const Ilbrand::cSettings settings;
    int i = 0;
    for (auto _ : state)
        settings.SetLastSaved(QStringLiteral("/home/user/saved/%1").arg(++i % 2));
}

void BM_RawLibxml2(benchmark::State &state)
{
    // Read and written the way the settings library does it: the file read whole and parsed
    // from memory (the DOM's entity loader refuses files), the output flushed to disk and
    // renamed over the original.
    const QByteArray path = QFile::encodeName(settingsPath());
    const QByteArray temporary = path + ".tmp";
    for (auto _ : state) {
        QFile input(settingsPath());
        if (!input.open(QIODevice::ReadOnly)) {
            state.SkipWithError("cannot read the settings file");
            break;
        }
        const QByteArray text = input.readAll();
        xmlDocPtr document = xmlReadMemory(text.constData(), static_cast<int>(text.size()), path.constData(),
                                           nullptr, XML_PARSE_NONET | XML_PARSE_NOBLANKS);
        if (!document) {
            state.SkipWithError("libxml2 cannot parse the settings file");
            break;
        }
        xmlBufferPtr buffer = xmlBufferCreate();
        xmlSaveCtxtPtr save = xmlSaveToBuffer(buffer, "UTF-8", XML_SAVE_NO_DECL);
        xmlSaveTree(save, xmlDocGetRootElement(document));
        xmlSaveClose(save);
        FILE *file = std::fopen(temporary.constData(), "wb");
        std::fwrite(xmlBufferContent(buffer), 1, static_cast<size_t>(xmlBufferLength(buffer)), file);
        std::fflush(file);
        ::fdatasync(fileno(file));
        std::fclose(file);
        std::rename(temporary.constData(), path.constData());
        xmlBufferFree(buffer);
        xmlFreeDoc(document);
    }
}

// The least disturbed of three runs of each side: other work on the machine only ever
// slows a run down.
double fastest(const std::vector<double> &times)
{
    return *std::min_element(times.begin(), times.end());
}

BENCHMARK(BM_SettingsSetter)->Unit(benchmark::kMicrosecond)->Repetitions(3)->ComputeStatistics("min", fastest);
BENCHMARK(BM_RawLibxml2)->Unit(benchmark::kMicrosecond)->Repetitions(3)->ComputeStatistics("min", fastest);

} // namespace

int main(int argc, char **argv)
{
    TestSupport::TempSystemFolder home;
    if (!growSettings()) {
        std::fprintf(stderr, "cannot prepare the settings file\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    Bench::TimeReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double setter = reporter.ms("BM_SettingsSetter/repeats:3_min");
    const double raw = reporter.ms("BM_RawLibxml2/repeats:3_min");
    if (raw > 0)
        std::printf("settings setter / raw libxml2 parse+serialise+write = %.2f (target at most 2.00)\n",
                    setter / raw);
    benchmark::Shutdown();
    return 0;
}
