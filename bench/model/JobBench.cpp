// Opening a large job file, reading every part of it through cJob and saving it, side by side
// with libxml2 alone loading and serialising the same file.
#include "bench/support/TimeReporter.h"
#include "model/cJob.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <libxml/parser.h>
#include <libxml/xmlsave.h>

#include <malloc.h>

#include <cstdio>
#include <string>


namespace {

struct Files {
    QTemporaryDir folder;
    QString job = folder.filePath(QStringLiteral("large.mjf"));
    QString saved = folder.filePath(QStringLiteral("saved.mjf"));
};

Files &files()
{
    static Files instance;
    return instance;
}

// A job of about 2 MB, nearly all of it a large free definition.
void writeLargeJob(const QString &path)
{
    QString servers;
    for (int i = 0; i < 20; ++i) {
        servers += QStringLiteral("<Server><ServerId><![CDATA[http://server%1/]]></ServerId><JobId>%1</JobId>"
                   "<LastUpdate><DateValue>45000</DateValue><TimeValue>0.5</TimeValue></LastUpdate>"
                   "<User><UsrId>u</UsrId><FirstName>A</FirstName><LastName>B</LastName>"
                   "<Gender>F</Gender><EMail>a@b.c</EMail></User></Server>").arg(i);
    }
    QString free;
    for (int i = 0; free.size() < 2'000'000; ++i) {
        free += QStringLiteral("<Activity><ActId>%1</ActId><Name><![CDATA[Activity %1 & co]]></Name>"
                "<Control><TraceTime>1</TraceTime><ActivityTime>0</ActivityTime></Control>"
                "<Script><![CDATA[If a < b Then c = \"x\"]]></Script></Activity>").arg(i);
    }
    const QString job =
        QStringLiteral("<JobDefinition><Definition><Type><![CDATA[VISTREL]]></Type><SubType><![CDATA[CONTROLPANEL]]>"
        "</SubType><ExecutionEngine><![CDATA[VISTREL]]></ExecutionEngine><Properties><Author/>"
        "<Description><Languages><Language><LanguageId>ENG</LanguageId><Default>1</Default>"
        "<Description><![CDATA[Large job]]></Description></Language></Languages></Description>"
        "</Properties><Synchronize><Servers>%1</Servers></Synchronize></Definition><Schedule>"
        "<Type>SINGLE</Type></Schedule><FreeDefinition><VistrelControlPanel><BusinessProcess>"
        "<Activities>%2</Activities></BusinessProcess></VistrelControlPanel></FreeDefinition>"
        "<Documentation><Languages/></Documentation></JobDefinition>").arg(servers, free);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(job.toUtf8()) < 0)
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
}

int writeTo(void *file, const char *data, int length)
{
    return int(static_cast<QFile *>(file)->write(data, length));
}

void RawLibxml2LoadAndSave(benchmark::State &state)
{
    for (auto _ : state) {
        QFile input(files().job);
        if (!input.open(QIODevice::ReadOnly))
            state.SkipWithError("cannot read the job");
        const QByteArray bytes = input.readAll();
        xmlDocPtr document = xmlReadMemory(bytes.constData(), int(bytes.size()), nullptr, nullptr,
                                           XML_PARSE_NONET | XML_PARSE_NOBLANKS);
        QFile output(files().saved);
        if (!output.open(QIODevice::WriteOnly))
            state.SkipWithError("cannot write the job");
        xmlSaveCtxtPtr context = xmlSaveToIO(writeTo, nullptr, &output, "UTF-8", XML_SAVE_NO_DECL);
        xmlSaveTree(context, xmlDocGetRootElement(document));
        xmlSaveClose(context);
        xmlFreeDoc(document);
    }
}
BENCHMARK(RawLibxml2LoadAndSave)->Unit(benchmark::kMillisecond);

void CastoweOpenReadAndSave(benchmark::State &state)
{
    for (auto _ : state) {
        Xml::Document document;
        document.load(files().job);
        Castowe::cJob job;
        job.SetJobNodeXML(document.documentElement());
        benchmark::DoNotOptimize(job.GetType());
        benchmark::DoNotOptimize(job.GetSubType());
        benchmark::DoNotOptimize(job.GetExecutionEngine());
        benchmark::DoNotOptimize(job.GetSchedule());
        benchmark::DoNotOptimize(job.GetProperties());
        benchmark::DoNotOptimize(job.GetDescription());
        benchmark::DoNotOptimize(job.GetFreeDefinition());
        benchmark::DoNotOptimize(job.GetDefaultDescription());
        benchmark::DoNotOptimize(job.GetDocumentation());
        for (const auto &server : job.oJobServers()->GetServersAsCollection()) {
            benchmark::DoNotOptimize(server->GetServerId());
            benchmark::DoNotOptimize(server->GetJobId());
            benchmark::DoNotOptimize(server->GetDate());
            benchmark::DoNotOptimize(server->GetTime());
            benchmark::DoNotOptimize(server->GetUser()->GetCompleteUserName());
        }
        job.Save(files().saved);
    }
}
BENCHMARK(CastoweOpenReadAndSave)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // Freed memory stays with the process: otherwise glibc returns the pages of one side's freed
    // tree to the system after every iteration and the comparison measures page faults.
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    mallopt(M_MMAP_THRESHOLD, 1 << 30);
    writeLargeJob(files().job);
    benchmark::Initialize(&argc, argv);
    Bench::TimeReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double raw = reporter.ms("RawLibxml2LoadAndSave");
    const double ours = reporter.ms("CastoweOpenReadAndSave");
    if (raw > 0 && ours > 0)
        std::printf("cJob open, read and save / raw libxml2 load and save: %.2f (target at most 2)\n",
                    ours / raw);
    benchmark::Shutdown();
    return 0;
}
