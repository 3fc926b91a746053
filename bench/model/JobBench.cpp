// Opening a large job file, reading every part of it through cJob and saving it, side by side
// with libxml2 alone loading, serialising and writing the same file the way a save must (a
// temporary file flushed to disk, then renamed): time on a 2 MB job, peak memory on a 2 MB job
// (20 MB with ILB_BENCH_FULL).
#include "bench/support/AtomicFile.h"
#include "bench/support/Comparison.h"
#include "model/cJob.h"
#include "model/cJobServer.h"
#include "model/cJobServers.h"
#include "model/cUser.h"
#include "platform/xml/Parser.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <libxml/parser.h>
#include <libxml/xmlsave.h>

#include <cstdio>
#include <tuple>

namespace {

QTemporaryDir &folder()
{
    // One temporary directory for the whole process, made at first use; the job files and the
    // shared save path live in it.
    static QTemporaryDir instance;
    return instance;
}

// A job of about `bytes`, nearly all of it a large free definition.
QString writeLargeJob(const QString &name, qsizetype bytes)
{
    // Twenty server entries with ids 0..19, each with a date, time and user.
    QString servers;
    for (int i = 0; i < 20; ++i) {
        servers += QStringLiteral("<Server><ServerId><![CDATA[http://server%1/]]></ServerId><JobId>%1</JobId>"
                   "<LastUpdate><DateValue>45000</DateValue><TimeValue>0.5</TimeValue></LastUpdate>"
                   "<User><UsrId>u</UsrId><FirstName>A</FirstName><LastName>B</LastName>"
                   "<Gender>F</Gender><EMail>a@b.c</EMail></User></Server>").arg(i);
    }
    QString free;
    // Activities are appended until `free` reaches `bytes` characters, so the file ends a little
    // over the size asked for; each activity's name and script hold & and < inside CDATA.
    for (int i = 0; free.size() < bytes; ++i) {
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
    const QString path = folder().filePath(name);
    QFile file(path);
    // A failed write is only reported; the path is still returned, and main's size check is what
    // stops the run.
    if (!file.open(QIODevice::WriteOnly) || file.write(job.toUtf8()) < 0)
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return path;
}

QString savedPath()
{
    // Both sides save to this one path, so each save overwrites the last.
    return folder().filePath(QStringLiteral("saved.mjf"));
}

// libxml2 alone: read, parse with the DOM's options, serialise the root into a flushed atomic write.
bool rawLoadAndSave(const QString &job)
{
    QFile input(job);
    if (!input.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = input.readAll();
    input.close();
    xmlDocPtr document = xmlReadMemory(bytes.constData(), int(bytes.size()), nullptr, nullptr,
                                       Xml::detail::ParseOptions);
    if (!document)
        return false;
    Bench::AtomicFile output(QFile::encodeName(savedPath()).toStdString());
    xmlSaveCtxtPtr context = xmlSaveToFd(output.fd(), "UTF-8", XML_SAVE_NO_DECL);
    // Only the root element is serialised, and XML_SAVE_NO_DECL leaves out the XML declaration.
    xmlSaveTree(context, xmlDocGetRootElement(document));
    const bool written = xmlSaveClose(context) >= 0;
    xmlFreeDoc(document);
    // The atomic file is committed only when xmlSaveClose reported success.
    return written && output.commit();
}

bool castoweOpenReadAndSave(const QString &path)
{
    Xml::Document document;
    if (!document.load(path))
        return false;
    Castowe::cJob job;
    job.SetJobNodeXML(document.documentElement());
    // DoNotOptimize keeps each getter's result from being discarded, so every read is really done.
    benchmark::DoNotOptimize(job.GetType());
    benchmark::DoNotOptimize(job.GetSubType());
    benchmark::DoNotOptimize(job.GetExecutionEngine());
    benchmark::DoNotOptimize(job.GetSchedule());
    benchmark::DoNotOptimize(job.GetProperties());
    benchmark::DoNotOptimize(job.GetDescription());
    benchmark::DoNotOptimize(job.GetFreeDefinition());
    benchmark::DoNotOptimize(job.GetDefaultDescription());
    benchmark::DoNotOptimize(job.GetDocumentation());
    // Reads every server's getters, twenty servers in the generated job.
    for (const auto &server : job.oJobServers()->GetServersAsCollection()) {
        benchmark::DoNotOptimize(server->GetServerId());
        benchmark::DoNotOptimize(server->GetJobId());
        benchmark::DoNotOptimize(server->GetDate());
        benchmark::DoNotOptimize(server->GetTime());
        benchmark::DoNotOptimize(server->GetUser()->GetCompleteUserName());
    }
    // Save's result is dropped; the saved size compared against expectedSize stands in for it.
    std::ignore = job.Save(savedPath(), Fs::Expected::confirmed());
    return true;
}

// Both sides write the same text: the size of what libxml2 alone writes.
qint64 expectedSize(const QString &job)
{
    // Runs one raw save and returns its size, or -1 when it fails.
    return rawLoadAndSave(job) ? QFileInfo(savedPath()).size() : -1;
}

Bench::Body side(bool (*work)(const QString &), QString job, qint64 size)
{
    return [=](benchmark::State &state) {
        for (auto _ : state) {
            // Each iteration must leave exactly `size` bytes at the save path, so cJob's save has
            // to match libxml2's output length byte for byte.
            if (!work(job) || QFileInfo(savedPath()).size() != size) {
                state.SkipWithError("the job was not saved whole");
                break;
            }
        }
    };
}

} // namespace

int main(int argc, char **argv)
{
    // Asks for 2,000,000 characters of free definition, which is roughly 2 MB since the generated
    // text is ASCII.
    const QString job = writeLargeJob(QStringLiteral("job2.mjf"), 2'000'000);
    const qint64 size = expectedSize(job);
    // A size of zero or -1 means the job could not be read or written, so nothing is benchmarked.
    if (size <= 0)
        return 1;
    Bench::compareTime("cJob 2 MB: open, read every property, save", 1.5, side(castoweOpenReadAndSave, job, size),
                       side(rawLoadAndSave, job, size));

    const bool full = Bench::fullSize();
    // The full run writes a 20 MB job and takes its own expected size; otherwise the 2 MB job and
    // its size are reused.
    const QString memoryJob = full ? writeLargeJob(QStringLiteral("job20.mjf"), 20'000'000) : job;
    const qint64 memorySize = full ? expectedSize(memoryJob) : size;
    const auto checked = [memoryJob, memorySize](bool (*work)(const QString &)) {
        // Turns either side into the no-argument check comparePeakMemory takes, bound to the
        // memory job and its expected size.
        return [=] { return work(memoryJob) && QFileInfo(savedPath()).size() == memorySize; };
    };
    Bench::comparePeakMemory(full ? "cJob 20 MB: open and save, peak memory" : "cJob 2 MB: open and save, peak memory",
                             1.3, checked(castoweOpenReadAndSave), checked(rawLoadAndSave));
    return Bench::run(argc, argv);
}
