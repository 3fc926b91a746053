/*
 * The host keeps at most one engine per language, each created on first use by engine(), and every
 * public call clears Error first and then hands m_error to the current language's engine to fill.
 * The time limit, depth, memory limit and services are stored here, so an engine created later
 * gets them at creation and engines that already exist get them at once. Reset drops both engines,
 * and the next call starts with empty engines that carry the stored settings.
 */
#include "platform/script/ScriptHost.h"

#include "platform/script/JScriptLibrary.h"
#include "platform/script/VBScriptEngine.h"

namespace Script {

ScriptHost::ScriptHost() = default;
ScriptHost::~ScriptHost() = default;

bool ScriptHost::setLanguage(const QString &language)
{
    clearError();
    // The canonical spelling is stored whatever case was given, so the exact comparisons in
    // engine() hold.
    if (language.compare(u"VBScript", Qt::CaseInsensitive) == 0) {
        m_language = QStringLiteral("VBScript");
        return true;
    }
    if (language.compare(u"JScript", Qt::CaseInsensitive) == 0) {
        m_language = QStringLiteral("JScript");
        return true;
    }
    // An unknown name leaves m_language as it was, so the previous engine stays current. Error
    // gets number 5, the name in quotes, line and column 0, and source "ScriptHost".
    m_error = {ErrInvalidCall, errorText(ErrInvalidCall) + QStringLiteral(": '") + language + u'\'', 0, 0,
               QString(), QStringLiteral("ScriptHost")};
    return false;
}

ScriptEngine &ScriptHost::engine()
{
    // The slot is taken by reference, so creating the engine fills the member itself and later
    // calls reuse it.
    std::unique_ptr<ScriptEngine> &slot = m_language == u"JScript" ? m_jscript : m_vbscript;
    if (!slot) {
        if (m_language == u"JScript")
            slot = makeJScriptEngine();
        else
            slot = std::make_unique<VBScriptEngine>();
        slot->setTimeLimit(m_timeLimit);
        slot->setMaxDepth(m_maxDepth);
        slot->setMemoryLimit(m_memoryLimit);
        slot->setServices(m_services);
    }
    return *slot;
}

bool ScriptHost::AddCode(const QString &code)
{
    clearError();
    return engine().addCode(code, m_error);
}

bool ScriptHost::CheckSyntax(const QString &code)
{
    clearError();
    return engine().checkSyntax(code, m_error);
}

Variant ScriptHost::Run(const QString &name, const QList<Variant> &args)
{
    clearError();
    Variant result;
    // The arguments are copied into a contiguous vector because the engine takes them as a span.
    std::vector<Variant> values(args.begin(), args.end());
    // On failure any partial result is dropped and the caller gets Empty.
    if (!engine().run(name, values, result, m_error))
        return Variant();
    return result;
}

void ScriptHost::Reset()
{
    clearError();
    m_vbscript.reset();
    m_jscript.reset();
}

void ScriptHost::setTimeLimit(std::chrono::milliseconds limit)
{
    m_timeLimit = limit;
    for (auto *e : {m_vbscript.get(), m_jscript.get()})
        if (e)
            e->setTimeLimit(limit);
}

void ScriptHost::setMaxDepth(qint32 depth)
{
    m_maxDepth = depth;
    for (auto *e : {m_vbscript.get(), m_jscript.get()})
        if (e)
            e->setMaxDepth(depth);
}

void ScriptHost::setMemoryLimit(qint64 bytes)
{
    m_memoryLimit = bytes;
    for (auto *e : {m_vbscript.get(), m_jscript.get()})
        if (e)
            e->setMemoryLimit(bytes);
}

void ScriptHost::setServices(const HostServices &services)
{
    m_services = services;
    for (auto *e : {m_vbscript.get(), m_jscript.get()})
        if (e)
            e->setServices(services);
}

QString ScriptHost::errorReport() const
{
    // A failure with number 13 shows "Error.", then "Number: 13" and the other five fields, each
    // on its own CRLF-separated line.
    return QStringLiteral("Error.\r\nNumber: %1\r\nDesc: %2\r\nColumn: %3\r\nLine: %4\r\nText: %5\r\nSource: %6")
        .arg(QString::number(m_error.Number), m_error.Description, QString::number(m_error.Column),
             QString::number(m_error.Line), m_error.Text, m_error.Source);
}

} // namespace Script
