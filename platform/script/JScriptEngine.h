#pragma once

#include "platform/script/JScriptLibrary.h"
#include "platform/script/ScriptEngine.h"

#include <QJSValue>
#include <QObject>
#include <memory>

class QJSEngine;

namespace Script {

class ScriptObject;
class JScriptEngine;

// One of our script objects as JScript sees it; a JS proxy turns property reads, writes and
// calls into `invoke`.
class JsHostObject : public QObject {
    Q_OBJECT
public:
    JsHostObject(std::shared_ptr<ScriptObject> object, JScriptEngine *owner);

    Q_INVOKABLE QJSValue invoke(const QString &name, int kind, const QJSValue &args);
    Q_INVOKABLE bool callable(const QString &name) const;

    const std::shared_ptr<ScriptObject> &object() const { return m_object; }

private:
    std::shared_ptr<ScriptObject> m_object;
    JScriptEngine *m_owner;
};

// Creates allowed objects for `new ActiveXObject(progId)`.
class JsFactory : public QObject {
    Q_OBJECT
public:
    explicit JsFactory(JScriptEngine *owner) : m_owner(owner) {}
    Q_INVOKABLE QJSValue create(const QString &progId);

private:
    JScriptEngine *m_owner;
};

// JScript on QJSEngine: blocks are evaluated (their global code runs), a check parses without
// running, and a watchdog interrupts a run at its deadline or when the memory the process holds
// has grown past the limit since the run started (the engine's heap is not ours to count, so
// the watchdog reads the resident set).
class JScriptEngine : public ScriptEngine {
public:
    explicit JScriptEngine(ObjectCreator create);
    ~JScriptEngine() override;

    bool addCode(const QString &code, ScriptError &error) override;
    bool checkSyntax(const QString &code, ScriptError &error) override;
    bool run(const QString &name, std::span<const Variant> args, Variant &result, ScriptError &error) override;

    void setTimeLimit(std::chrono::milliseconds limit) override { m_timeLimit = limit; }
    void setMaxDepth(qint32) override {}
    void setMemoryLimit(qint64 bytes) override { m_memoryLimit = bytes; }
    // JScript has no message boxes of its own.
    void setServices(const HostServices &) override {}

    // Value mapping between our variants and JS values.
    QJSValue toJs(const Variant &value);
    static Variant fromJs(const QJSValue &value);
    // Raises a JS exception carrying the error's number, description and source.
    void throwError(const Com::ComError &e);
    // An object of `new ActiveXObject`, from the host's allow-list.
    std::shared_ptr<ScriptObject> createObject(const QString &progId) const { return m_create(progId); }

private:
    enum class Interruption { None, Deadline, OutOfMemory };
    // How often the watchdog looks at the memory a run holds.
    static constexpr std::chrono::milliseconds MemoryTick{10};

    // Runs `body` under the deadline and the memory limit; says which one stopped it.
    template <class Body>
    Interruption watched(Body body);
    static ScriptError interruptionError(Interruption interruption);
    bool failed(const QJSValue &value, const QString &code, bool compiling, ScriptError &error);

    ObjectCreator m_create;
    std::unique_ptr<QJSEngine> m_engine;
    QJSValue m_wrap;
    std::chrono::milliseconds m_timeLimit{30000};
    qint64 m_memoryLimit = DefaultMemoryLimit;
};

} // namespace Script
