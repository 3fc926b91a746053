// Feeds arbitrary bytes to the settings library as its settings file and reads every value of
// the file itself: each member answers or raises an automation error, nothing else.
#include "platform/com/ComError.h"
#include "settings/cSettings.h"
#include "tests/fuzz/loaders/FuzzFiles.h"

namespace {

// Calls the member, discards its result and swallows only automation errors; any other exception
// reaches the fuzzer.
template <class Read>
void read(Read &&member)
{
    try {
        (void)member();
    } catch (const Com::ComError &) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // A static initializer runs once per process and points ILBRAND_HOME at the shared folder
    // before any cSettings is built; the comma expression exists only to yield a value.
    static const bool home = (qputenv("ILBRAND_HOME", Fuzz::folder().path().toUtf8()), true);
    (void)home;
    // Written under the fixed name Ilbrand.xml and rewritten on every run; the returned path is
    // not needed.
    Fuzz::inputFile(QStringLiteral("Ilbrand.xml"), data, size);
    // Construction is not wrapped, so any exception it raises fails the run.
    const Ilbrand::cSettings settings;
    read([&] { return settings.GetPathSkins(); });
    read([&] { return settings.GetPathTemplates(); });
    read([&] { return settings.GetPathLanguages(); });
    read([&] { return settings.GetPathDataExchange(); });
    read([&] { return settings.GetPathFunctions(); });
    read([&] { return settings.GetFunctionsAppId(); });
    read([&] { return settings.GetFunctionsExeName(); });
    read([&] { return settings.GetCurrentLanguage(); });
    read([&] { return settings.GetJobDefinitionTemplateName(); });
    read([&] { return settings.GetDocumentationDefaultLanguage(); });
    read([&] { return settings.GetPathLastOpened(); });
    read([&] { return settings.GetPathLastSaved(); });
    read([&] { return settings.GetRecentUsed(); });
    // Node-valued settings are serialized with xml(), so the nodes returned are also written out.
    read([&] { return settings.GetConnection().xml(); });
    read([&] { return settings.GetCatalogs().xml(); });
    read([&] { return settings.GetServers().xml(); });
    read([&] { return settings.GetLanguages().xml(); });
    return 0;
}
