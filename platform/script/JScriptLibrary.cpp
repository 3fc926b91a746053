/*
 * Opens the JScript module on the first request for an engine and turns its entry point into
 * engines for the rest of the process. makeJScriptEngine keeps the result of openModule in a
 * function-local static, so the load is tried once. A failure is remembered too, and every later
 * engine is an UnavailableEngine carrying the loader's message. Engines from the module receive
 * ObjectFactory::create, so their objects come from this process's factory table.
 */
#include "platform/script/JScriptLibrary.h"

#include "platform/com/RuntimeError.h"
#include "platform/com/RuntimeLibrary.h"
#include "platform/script/ObjectFactory.h"

#include <QFileInfo>
#include <QLibrary>

#include <dlfcn.h>

namespace Script {

namespace {

// Stands in for JScript when its module is missing: a script in it fails as any other would.
class UnavailableEngine : public ScriptEngine {
public:
    explicit UnavailableEngine(QString reason) : m_reason(std::move(reason)) {}

    bool addCode(const QString &, ScriptError &error) override { return fail(error); }
    bool checkSyntax(const QString &, ScriptError &error) override { return fail(error); }
    bool run(const QString &, std::span<const Variant>, Variant &, ScriptError &error) override { return fail(error); }
    void setTimeLimit(std::chrono::milliseconds) override {}
    void setMaxDepth(qint32) override {}
    void setMemoryLimit(qint64) override {}
    void setServices(const HostServices &) override {}

private:
    // Fills the error with the cannot-create-object number, the loader's reason and "ScriptHost"
    // as source, then returns false like any failed call.
    bool fail(ScriptError &error) const
    {
        error = {ErrCannotCreateObject, QStringLiteral("JScript is not available: ") + m_reason, 0, 0, QString(),
                 QStringLiteral("ScriptHost")};
        return false;
    }

    QString m_reason;
};

// The module lies beside the platform's shared libraries, whichever program or plug-in runs it.
QString modulePath()
{
    Dl_info info{};
    // dladdr names the shared object holding Com::runtimeError; when it cannot, the bare file name
    // leaves the search to QLibrary.
    if (::dladdr(reinterpret_cast<void *>(&Com::runtimeError), &info) == 0 || !info.dli_fname)
        return QStringLiteral("libplatform_jscript.so");
    return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath() + QStringLiteral("/libplatform_jscript.so");
}

Com::OpenedLibrary<MakeJScriptEngine> openModule()
{
    QLibrary library(modulePath());
    const auto make =
        library.load() ? reinterpret_cast<MakeJScriptEngine>(library.resolve(MakeJScriptEngineName)) : nullptr;
    if (!make)
        return {std::nullopt, library.errorString()};
    return {make, QString()};
}

} // namespace

std::unique_ptr<ScriptEngine> makeJScriptEngine()
{
    static const Com::OpenedLibrary<MakeJScriptEngine> opened = openModule();
    if (!opened.api)
        return std::make_unique<UnavailableEngine>(opened.failure);
    return std::unique_ptr<ScriptEngine>((*opened.api)(&ObjectFactory::create));
}

} // namespace Script
