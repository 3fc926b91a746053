// One settings setter against the bare library work it cannot avoid: libxml2 parsing the
// settings file, serialising it and writing it back the way the settings must be written (a
// temporary file flushed to disk, then renamed), on a file with 500 recent files and 100 known
// servers. Once on disk, where both sides mostly wait for the flush, and once on a memory file
// system, where the flush costs nothing and the work itself shows.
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
#include <memory>

namespace {

QString settingsPath()
{
    return QString::fromLocal8Bit(qgetenv("ILBRAND_HOME")) + QStringLiteral("/Ilbrand.xml");
}

// A system folder laid in the temporary folder, or under `parent` when given.
std::unique_ptr<TestSupport::TempSystemFolder> laidFolder(const QByteArray &parent = {})
{
    const QByteArray previous = qgetenv("TMPDIR");
    if (!parent.isEmpty())
        qputenv("TMPDIR", parent);
    auto folder = std::make_unique<TestSupport::TempSystemFolder>();
    qputenv("TMPDIR", previous);
    return folder;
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
    Bench::AtomicFile output(path.toStdString());
    xmlSaveCtxtPtr save = xmlSaveToFd(output.fd(), "UTF-8", XML_SAVE_NO_DECL);
    xmlSaveDoc(save, document);
    const bool written = xmlSaveClose(save) >= 0;
    xmlFreeDoc(document);
    return written && output.commit();
}

// The setter against the bare rewrite, both on the settings file of `folder`.
void compare(const std::string &name, const TestSupport::TempSystemFolder &folder)
{
    const QByteArray home = folder.path().toLocal8Bit();
    qputenv("ILBRAND_HOME", home);
    Ilbrand::cSettings().SetLastSaved(QStringLiteral("/home/user/saved/0"));
    const qint64 size = QFileInfo(settingsPath()).size();
    const auto sizeKept = [size] { return QFileInfo(settingsPath()).size() == size; };
    Bench::compareTime(
        name, 1.5,
        [=](benchmark::State &state) {
            qputenv("ILBRAND_HOME", home);
            const Ilbrand::cSettings settings;
            int i = 0;
            for (auto _ : state) {
                settings.SetLastSaved(QStringLiteral("/home/user/saved/%1").arg(++i % 2));
                if (!sizeKept()) {
                    state.SkipWithError("the settings file was not written whole");
                    break;
                }
            }
        },
        [=](benchmark::State &state) {
            qputenv("ILBRAND_HOME", home);
            for (auto _ : state) {
                if (!rawRewrite() || !sizeKept()) {
                    state.SkipWithError("the settings file was not rewritten");
                    break;
                }
            }
        });
}

} // namespace

int main(int argc, char **argv)
{
    const auto onDisk = laidFolder();
    const auto inMemory = QFileInfo(QStringLiteral("/dev/shm")).isWritable() ? laidFolder("/dev/shm") : nullptr;
    for (const auto *folder : {onDisk.get(), inMemory.get()}) {
        qputenv("ILBRAND_HOME", folder ? folder->path().toLocal8Bit() : QByteArray());
        if (folder && !growSettings()) {
            std::fprintf(stderr, "cannot prepare the settings file\n");
            return 1;
        }
    }
    compare("settings setter (SetLastSaved), 500 recent files", *onDisk);
    if (inMemory)
        compare("settings setter, the same on a memory file system", *inMemory);
    return Bench::run(argc, argv);
}
