// One settings setter against the bare library work it cannot avoid: libxml2 parsing the
// settings file, serialising it and writing it back the way the settings must be written (a
// temporary file flushed to disk, then renamed), on a file with 500 recent files and 100 known
// servers. Wall-clock time includes the disk's flush on both sides; processor time shows the
// work itself.
#include "bench/support/AtomicFile.h"
#include "bench/support/Comparison.h"
#include "platform/xml/Dom.h"
#include "platform/xml/Parser.h"
#include "settings/cSettings.h"
#include "tests/support/TempSystemFolder.h"

#include <QFile>
#include <QFileInfo>
#include <benchmark/benchmark.h>
#include <libxml/parser.h>
#include <libxml/xmlsave.h>

#include <cstdio>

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

int writeToBuffer(void *context, const char *data, int length)
{
    static_cast<QByteArray *>(context)->append(data, length);
    return length;
}

// Parsed from memory as the DOM does it, serialised as a whole document as the settings are,
// written atomically and flushed.
bool rawRewrite()
{
    QFile input(settingsPath());
    if (!input.open(QIODevice::ReadOnly))
        return false;
    const QByteArray text = input.readAll();
    input.close();
    const QByteArray path = QFile::encodeName(settingsPath());
    xmlDocPtr document = xmlReadMemory(text.constData(), static_cast<int>(text.size()), path.constData(), nullptr,
                                       Xml::detail::ParseOptions);
    if (!document)
        return false;
    QByteArray out;
    xmlSaveCtxtPtr save = xmlSaveToIO(writeToBuffer, nullptr, &out, "UTF-8", XML_SAVE_NO_DECL);
    xmlSaveDoc(save, document);
    xmlSaveClose(save);
    xmlFreeDoc(document);
    Bench::AtomicFile output(path.toStdString());
    return out.size() == text.size() && output.write(out.constData(), static_cast<size_t>(out.size()))
        && output.commit();
}

} // namespace

int main(int argc, char **argv)
{
    TestSupport::TempSystemFolder home;
    if (!growSettings()) {
        std::fprintf(stderr, "cannot prepare the settings file\n");
        return 1;
    }
    const Ilbrand::cSettings settings;
    settings.SetLastSaved(QStringLiteral("/home/user/saved/0"));
    const qint64 size = QFileInfo(settingsPath()).size();
    const auto sizeKept = [size] { return QFileInfo(settingsPath()).size() == size; };

    Bench::compareTime(
        "settings setter (SetLastSaved), 500 recent files",
        1.5,
        [&](benchmark::State &state) {
            int i = 0;
            for (auto _ : state) {
                settings.SetLastSaved(QStringLiteral("/home/user/saved/%1").arg(++i % 2));
                if (!sizeKept()) {
                    state.SkipWithError("the settings file was not written whole");
                    break;
                }
            }
        },
        [&](benchmark::State &state) {
            for (auto _ : state) {
                if (!rawRewrite() || !sizeKept()) {
                    state.SkipWithError("the settings file was not rewritten");
                    break;
                }
            }
        },
        {.cpuLine = true});
    return Bench::run(argc, argv);
}
