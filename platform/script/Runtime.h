#pragma once

#include "platform/script/Ast.h"
#include "platform/script/ScriptErrors.h"
#include "platform/script/ScriptObject.h"

#include <QHash>
#include <chrono>
#include <deque>
#include <functional>
#include <span>

namespace Script {

class ClassInstance;
class ErrObject;
struct ClassDef;

// A built-in function of VBScript; arguments arrive evaluated, without ByRef indirections.
struct Builtin {
    const char *name;
    qint8 minArgs;
    qint8 maxArgs;
    Variant (*fn)(Context &ctx, std::span<Variant> args);
    // Only reads its argument and runs no script code: a caller's variable holding a text or a
    // number can be passed as it is, without a copy.
    bool readsOnly = false;
};

// The built-in function of that lower-case name, or null.
const Builtin *findBuiltin(const QString &lowerName);
// The value of a built-in constant (vbCrLf, vbObjectError …); false when there is none.
bool findConstant(const QString &lowerName, Variant &out);

// What a script may ask of the program that runs it.
struct HostServices {
    // MsgBox(prompt, buttons, title) → the button pressed (1 = OK when unset).
    std::function<qint32(const QString &, qint32, const QString &)> msgBox;
    // InputBox(prompt, title, default) → the text typed, or "" for Cancel.
    std::function<QString(const QString &, const QString &, const QString &)> inputBox;
};

// The memory one run may take unless the host says otherwise.
constexpr qint64 DefaultMemoryLimit = 512LL * 1024 * 1024;

// The global namespace of one VBScript engine: the names of every block added so far.
class Module {
public:
    Module();
    ~Module();

    Global *lookup(const QString &key) const { return m_names.value(key, nullptr); }
    Global *define(const QString &key, const QString &name);
    // An unnamed global: the hidden variable of a With block in global code.
    Global *hidden();

    std::shared_ptr<ErrObject> err;
    HostServices services;
    std::chrono::milliseconds timeLimit{30000};
    qint32 maxDepth = 1000;
    qint64 memoryLimit = DefaultMemoryLimit;   // 0: none
    // State of Rnd: the platform's 24-bit generator.
    quint32 rndSeed = 0x50000;

    // The run-time stack of every frame, allocated once.
    std::vector<Variant> stack;

    // The run going on now, if any: objects reach the engine through it.
    Context *active = nullptr;
    // Instances released whose Class_Terminate has still to run.
    std::deque<std::shared_ptr<ClassInstance>> pendingTerminates;
    // Every class compiled here, told when the module goes.
    std::vector<std::shared_ptr<ClassDef>> classes;
    // Procedures replaced by a later definition: one of them may still be running.
    std::vector<std::shared_ptr<Procedure>> retired;

private:
    std::deque<Global> m_globals;
    QHash<QString, Global *> m_names;
};

// The variables and constants that Execute declares while one procedure call runs: they are
// that call's own, as its locals are, and go when it ends, since they live in a hidden slot of
// its frame (the procedure's callNamesSlot). Compiled code holds their cells directly, as it
// holds the module's. No script reaches the object itself.
class CallNames : public ScriptObject {
public:
    // The names in the slot; null while Execute has declared none in this call.
    static CallNames *of(const Variant &slot)
    {
        return slot.isObject() ? static_cast<CallNames *>(slot.objectValue().get()) : nullptr;
    }
    // The names of the running call of `proc`, made on first use.
    static CallNames &in(Context &ctx, const Procedure &proc);

    Global *lookup(const QString &key) const { return m_names.value(key, nullptr); }
    Global *define(const QString &key, const QString &name);

    QString typeName() const override { return QStringLiteral("Object"); }
    Variant invoke(const QString &name, InvokeKind kind, std::span<Variant> args) override;

private:
    std::deque<Global> m_cells;
    QHash<QString, Global *> m_names;
};

// The state of one run: the current frame and the guards.
struct Context {
    explicit Context(Module &m);
    ~Context();
    Context(const Context &) = delete;
    Context &operator=(const Context &) = delete;

    Module &module;
    Variant *locals = nullptr;    // the current procedure's slots; null in global code
    Variant *top = nullptr;       // the first free slot
    Variant *end = nullptr;
    bool resumeNext = false;      // On Error Resume Next of the current frame
    ClassInstance *self = nullptr;   // Me of the method running
    const Procedure *proc = nullptr; // the procedure running; null in global code
    Context *previous = nullptr;     // the module's run this one interrupts (a call from outside)
    Context *outerContext = nullptr; // the thread's run this one interrupts
    qint32 depth = 0;
    qint32 line = 0;              // line of the statement running
    quint32 ticks = 0;
    std::chrono::steady_clock::time_point deadline;
    qint64 memoryBaseline = 0;    // what the process held when the run started
    const char *stackFloor = nullptr;   // calls stop here (28), keeping room for one deep expression
    std::chrono::steady_clock::time_point nextMemoryCheck;

    // Checked at loop back-edges and calls: ends the run when it is past its deadline, or when
    // the process has grown by more than the memory limit since the run started (7).
    void tick()
    {
        if ((++ticks & 0x3FF) == 0)
            checkLimits();
    }
    void checkLimits();
    // The run going on in this thread, if any: objects that loop (RegExp) tick it.
    static Context *current();
    // A text of that many characters about to be made: 7 when it alone would pass the memory
    // limit (the doubling loop s = s & s gets there long before the next look at the process).
    void checkTextLength(qint64 length) const { checkBytes(length * qint64(sizeof(QChar))); }
    // The same for any one block about to be made (an array's elements).
    void checkBytes(qint64 bytes) const
    {
        if (module.memoryLimit > 0 && bytes > module.memoryLimit)
            throw ScriptAbort{ErrOutOfMemory, errorText(ErrOutOfMemory)};
    }
};

// Calls a script procedure with evaluated arguments (ByVal) and returns its result.
Variant callProcedure(Context &ctx, const Procedure &proc, std::span<const Variant> args);

// Calls a method of a class instance, with Me set to it.
Variant callMethod(Context &ctx, const Procedure &proc, ClassInstance &self, std::span<const Variant> args);

// Applies arguments to a value: an array element, or the default member of an object.
Variant applyArgs(const Variant &value, std::span<Variant> args, const QString &name);

// Reads or calls a member of an object, with the rule that arguments given to a member that
// takes none apply to the default member of its value (Rs.Fields(0), Rs("name")).
Variant invokeMember(const Variant &object, const QString &name, InvokeKind kind,
                     std::span<Variant> args);

} // namespace Script
