/*
 * Runs JScript-style code on a QJSEngine and converts values both ways between the host's Variant
 * type and JS values. Host objects reach JS as JsHostObject QObjects that the embedded proxy
 * script wraps, so property reads, assignments, method calls and default-value calls all come back
 * through invoke and then invokeMember. Host errors become JS error objects carrying number and
 * source, and failed turns JS errors back into ScriptError. addCode and run execute inside
 * watched, where a watchdog thread interrupts the engine when a time or memory limit is passed.
 * The constructor must build m_wrap before toJs can wrap any object.
 */
#include "platform/script/JScriptEngine.h"

#include "platform/script/ArrayHelpers.h"
#include "platform/script/Coerce.h"
#include "platform/script/ProcessLimits.h"
#include "platform/script/ScriptObject.h"

#include <QDateTime>
#include <QJSEngine>
#include <QTimeZone>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace Script {

namespace {

// Stored as the source of a ScriptError, one for parse failures and one for everything raised
// while running.
const QString CompileSource = QStringLiteral("JScript compilation error");
const QString RuntimeSource = QStringLiteral("JScript runtime error");

// Every object that crosses into JS is wrapped by this proxy factory.
const char *const ProxyScript = R"JS(
(function (factory) {
    function wrap(h) {
        return new Proxy(function () {}, {
            get: function (t, name) {
                if (typeof name !== 'string') return undefined;
                if (name === '__handle') return h;
                // JS turns an object into a value through these: give the default member.
                if (name === 'valueOf' || name === 'toString')
                    return function () { return h.invoke('', 0, []); };
                if (h.callable(name))
                    return function () { return h.invoke(name, 3, Array.prototype.slice.call(arguments)); };
                return h.invoke(name, 0, []);
            },
            set: function (t, name, v) { h.invoke(name, 1, [v]); return true; },
            apply: function (t, self, args) { return h.invoke('', 0, args); }
        });
    }
    ActiveXObject = function (progId) { return factory.create(progId); };
    return wrap;
})
)JS";

// Reads a property as text; failed uses it for the name, message and source of a JS error.
QString property(const QJSValue &v, const char *name)
{
    return v.property(QString::fromLatin1(name)).toString();
}

} // namespace

JsHostObject::JsHostObject(std::shared_ptr<ScriptObject> object, JScriptEngine *owner)
    : m_object(std::move(object)), m_owner(owner)
{
}

// kind comes from the proxy script: 0 reads a property or the default member, 1 assigns, 3 calls a
// method. The JS argument array is converted element by element through fromJs before anything is
// invoked.
QJSValue JsHostObject::invoke(const QString &name, int kind, const QJSValue &args)
{
    std::vector<Variant> values;
    const qint32 n = args.property(QStringLiteral("length")).toInt();
    for (qint32 i = 0; i < n; ++i)
        values.push_back(JScriptEngine::fromJs(args.property(static_cast<quint32>(i))));
    try {
        if (kind == 1 && values.empty())
            throw runtimeError(ErrWrongArguments, name);
        // An assignment uses its last argument as the value: `o.x = other` with a wrapped object
        // gives Set, while `o.x = 5` gives Let.
        const InvokeKind how = kind == 1 ? (values.back().isObject() ? InvokeKind::Set : InvokeKind::Let)
                               : kind == 3 ? InvokeKind::Method
                                           : InvokeKind::Get;
        // A method call reaches invokeMember as Get, so methods and property reads share one
        // invoke path.
        const Variant result = invokeMember(Variant(m_object), name, how == InvokeKind::Method ? InvokeKind::Get : how, values);
        return m_owner->toJs(result);
    } catch (const Com::ComError &e) {
        m_owner->throwError(e);
    }
    // Reached only after throwError has queued an exception, so the script sees that exception
    // instead of this undefined value.
    return QJSValue();
}

// The proxy asks this first, to decide whether a name yields a function to call or a value read at
// once.
bool JsHostObject::callable(const QString &name) const
{
    return m_object->isCallable(name);
}

// Backs the global ActiveXObject(progId) that the proxy script installs; the new object goes back
// through toJs, so it arrives already wrapped.
QJSValue JsFactory::create(const QString &progId)
{
    try {
        return m_owner->toJs(Variant(m_owner->createObject(progId)));
    } catch (const Com::ComError &e) {
        m_owner->throwError(e);
    }
    return QJSValue();
}

// Evaluating ProxyScript yields a function; calling it with the factory installs ActiveXObject and
// returns wrap, kept in m_wrap. Parenting the factory to the engine ties its lifetime to the
// engine's.
JScriptEngine::JScriptEngine(ObjectCreator create) : m_create(create), m_engine(std::make_unique<QJSEngine>())
{
    m_engine->installExtensions(QJSEngine::ConsoleExtension);
    auto *factory = new JsFactory(this);
    factory->setParent(m_engine.get());
    m_wrap = m_engine->evaluate(QString::fromUtf8(ProxyScript)).call({m_engine->newQObject(factory)});
}

JScriptEngine::~JScriptEngine()
{
    // Runs in the destructor body, so the JS value is released while m_engine still exists.
    m_wrap = QJSValue();
}

// The number and source properties set here let failed recover the host error code when the
// exception escapes the script uncaught.
void JScriptEngine::throwError(const Com::ComError &e)
{
    QJSValue error = m_engine->newErrorObject(QJSValue::GenericError, e.description());
    error.setProperty(QStringLiteral("number"), e.number());
    error.setProperty(QStringLiteral("description"), e.description());
    error.setProperty(QStringLiteral("source"), e.source());
    m_engine->throwError(error);
}

// Dereferences first, so a by-reference Variant converts as the value it points to. Byte, Integer
// and Long become numbers, dates are rebuilt from their split parts as a local QDateTime, arrays
// convert recursively, and any unhandled type gives undefined.
QJSValue JScriptEngine::toJs(const Variant &value)
{
    QJSEngine &engine = *m_engine;
    const Variant &v = value.deref();
    switch (v.type()) {
    case Variant::Type::Empty:
    case Variant::Type::Missing: return QJSValue(QJSValue::UndefinedValue);
    case Variant::Type::Null: return QJSValue(QJSValue::NullValue);
    case Variant::Type::Boolean: return QJSValue(v.boolValue());
    case Variant::Type::Byte:
    case Variant::Type::Integer:
    case Variant::Type::Long: return QJSValue(v.longValue());
    case Variant::Type::Single:
    case Variant::Type::Double:
    case Variant::Type::Currency: return QJSValue(v.doubleValue());
    case Variant::Type::Date: {
        int y, mo, d, h, mi, s;
        splitDate(v.doubleValue(), y, mo, d, h, mi, s);
        return engine.toScriptValue(QDateTime(QDate(y, mo, d), QTime(h, mi, s)));
    }
    case Variant::Type::String: return QJSValue(v.stringValue());
    case Variant::Type::Object: {
        if (!v.objectValue())
            return QJSValue(QJSValue::NullValue);
        // The handle has no parent, so under Qt's default rule the JS engine owns and collects it;
        // m_wrap then puts the proxy in front of it.
        QJSValue handle = engine.newQObject(new JsHostObject(v.objectValue(), this));
        return m_wrap.call({handle});
    }
    case Variant::Type::Array: {
        const ArrayData &a = *v.arrayValue();
        QJSValue array = engine.newArray(static_cast<quint32>(a.data.size()));
        for (std::size_t i = 0; i < a.data.size(); ++i)
            array.setProperty(static_cast<quint32>(i), toJs(a.data[i]));
        return array;
    }
    default: return QJSValue();
    }
}

Variant JScriptEngine::fromJs(const QJSValue &value)
{
    if (value.isUndefined())
        return Variant();
    if (value.isNull())
        return Variant::null();
    if (value.isBool())
        return Variant(value.toBool());
    if (value.isNumber()) {
        const double d = value.toNumber();
        // Whole numbers within the 32-bit range become integers: 3.0 gives 3, while 3.5,
        // 2147483648 and -0 stay doubles, and -0 keeps its sign that way.
        if (d == std::trunc(d) && d >= INT32_MIN && d <= INT32_MAX && !(d == 0 && std::signbit(d)))
            return Variant(static_cast<qint32>(d));
        return Variant(d);
    }
    if (value.isString())
        return Variant(value.toString());
    if (value.isDate()) {
        // The serial is the day number plus the elapsed fraction of the day, so 12:00 local time
        // adds 43200000 / 86400000 = 0.5.
        const QDateTime dt = value.toDateTime().toLocalTime();
        return Variant::date(dateSerial(dt.date().year(), dt.date().month(), dt.date().day())
                             + dt.time().msecsSinceStartOfDay() / 86400000.0);
    }
    if (value.isArray()) {
        std::vector<Variant> items;
        const qint32 n = value.property(QStringLiteral("length")).toInt();
        for (qint32 i = 0; i < n; ++i)
            items.push_back(fromJs(value.property(static_cast<quint32>(i))));
        return makeArray(std::move(items));
    }
    if (value.isObject() || value.isCallable()) {
        // Only a proxy answers __handle with its JsHostObject, which hands back the original
        // ScriptObject; any other object or function reaches the host as its string form.
        if (auto *host = qobject_cast<JsHostObject *>(value.property(QStringLiteral("__handle")).toQObject()))
            return Variant(host->object());
        return Variant(value.toString());
    }
    return Variant();
}

template <class Body>
JScriptEngine::Interruption JScriptEngine::watched(Body body)
{
    std::mutex lock;
    std::condition_variable done;
    bool finished = false;
    Interruption interruption = Interruption::None;
    const qint64 baseline = residentBytes();
    std::thread watchdog([&] {
        const auto deadline = std::chrono::steady_clock::now() + m_timeLimit;
        std::unique_lock guard(lock);
        for (;;) {
            if (done.wait_for(guard, MemoryTick, [&] { return finished; }))
                return;
            if (m_memoryLimit > 0 && residentBytes() - baseline > m_memoryLimit) {
                interruption = Interruption::OutOfMemory;
                break;
            }
            if (std::chrono::steady_clock::now() >= deadline) {
                interruption = Interruption::Deadline;
                break;
            }
        }
        // Interrupting the engine makes the running evaluate or call end early.
        m_engine->setInterrupted(true);
    });
    body();
    {
        std::lock_guard guard(lock);
        finished = true;
    }
    done.notify_all();
    watchdog.join();
    // Cleared after join so a later evaluation does not stop at once.
    m_engine->setInterrupted(false);
    // What the interrupted run left behind goes now, so that the next run starts within budget.
    if (interruption == Interruption::OutOfMemory)
        m_engine->collectGarbage();
    return interruption;
}

ScriptError JScriptEngine::interruptionError(Interruption interruption)
{
    // Every interruption other than running out of memory is reported as a timeout, with no line
    // or source text.
    const qint32 number = interruption == Interruption::OutOfMemory ? ErrOutOfMemory : ErrTimedOut;
    return {number, errorText(number), 0, 0, QString(), RuntimeSource};
}

bool JScriptEngine::failed(const QJSValue &value, const QString &code, bool compiling, ScriptError &error)
{
    // A value that is not an Error leaves error untouched.
    if (!value.isError())
        return false;
    const QString name = property(value, "name");
    const QString message = property(value, "message");
    qint32 line = value.property(QStringLiteral("lineNumber")).toInt();
    if (name == u"SyntaxError") {
        if (compiling)
            --line;
        error = {ErrSyntax, message, 0, line, sourceLine(code, line), CompileSource};
        return true;
    }
    qint32 number = 5022;   // exception thrown and not caught
    // A number set by throwError wins over any number inferred from the error name.
    if (value.property(QStringLiteral("number")).isNumber())
        number = value.property(QStringLiteral("number")).toInt();
    else if (name == u"ReferenceError")
        number = 5009;
    else if (name == u"TypeError")
        number = 5007;
    else if (name == u"RangeError" && message.contains(u"stack", Qt::CaseInsensitive))
        number = ErrOutOfStack;
    QString source = RuntimeSource;
    if (value.property(QStringLiteral("source")).isString())
        source = property(value, "source");
    error = {number, message, 0, line, QString(), source};
    return true;
}

bool JScriptEngine::addCode(const QString &code, ScriptError &error)
{
    QJSValue result;
    // Evaluated at global scope, so functions declared here stay callable through run. An
    // interruption is reported in place of whatever the evaluation returned.
    if (const Interruption i = watched([&] { result = m_engine->evaluate(code, QStringLiteral("<block>"), 1); });
        i != Interruption::None) {
        error = interruptionError(i);
        return false;
    }
    return !failed(result, code, false, error);
}

bool JScriptEngine::checkSyntax(const QString &code, ScriptError &error)
{
    // A separate engine parses the block behind a leading throw: a valid block stops at that
    // first statement, so none of its code runs, and nothing it declares stays anywhere.
    QJSEngine scratch;
    const QJSValue result = scratch.evaluate(QStringLiteral("throw 0;\n") + code, QStringLiteral("<check>"), 1);
    // A block that parses ends by throwing the plain number 0, which is not an Error object, so
    // only a parse failure reaches failed.
    if (result.isError())
        return !failed(result, code, true, error);
    return true;
}

bool JScriptEngine::run(const QString &name, std::span<const Variant> args, Variant &result, ScriptError &error)
{
    // Only callable global properties can be run; a missing name is reported with the name in the
    // message.
    const QJSValue function = m_engine->globalObject().property(name);
    if (!function.isCallable()) {
        error = {5009, QStringLiteral("'%1' is undefined").arg(name), 0, 0, QString(), RuntimeSource};
        return false;
    }
    QJSValueList values;
    for (const Variant &v : args)
        values.append(toJs(v));
    QJSValue returned;
    if (const Interruption i = watched([&] { returned = function.call(values); }); i != Interruption::None) {
        error = interruptionError(i);
        return false;
    }
    // No code is passed, because the source line is looked up only for syntax errors. result is
    // written only when the call succeeds.
    if (failed(returned, QString(), false, error))
        return false;
    result = fromJs(returned);
    return true;
}

} // namespace Script
