/*
 * Compiles script text into a CompiledBlock of statement trees, or into one expression, against a
 * Module of global names. The Compiler parses tokens by recursive descent; each use of a name is
 * recorded as a NameRef in m_refs together with the Scope it appeared in, and nothing is resolved
 * while parsing. After the whole text is read, resolveAll defines the block's names, binds every
 * reference in a fixed order (procedure locals and constants, class members, block constants,
 * module globals, built-ins, built-in constants, implicit declarations) and gives each procedure
 * its name tables. CompiledBlock::install is a later step that marks the block's globals declared
 * and attaches its constants, classes and procedures to the module. Given an enclosing procedure
 * and its call's names, the text is compiled as code that Execute or Eval runs inside that
 * procedure and sees its locals.
 */
#include "platform/script/Compiler.h"

#include "platform/script/Lexer.h"
#include "platform/script/ScriptClass.h"
#include "platform/script/ScriptErrors.h"

#include <QHash>
#include <QSet>

namespace Script {

// Applies a compiled block to its module; until this runs, the Globals named by the block only
// exist and are not declared.
void CompiledBlock::install(Module &module) const
{
    for (Global *g : variables)
        g->declared = true;
    for (const auto &[g, value] : constants) {
        g->isConst = true;
        g->declared = true;
        // Constant values are stored on the Global, so later blocks can fold them into literals.
        g->value = value;
    }
    for (const auto &[g, def] : classes) {
        g->isClass = true;
        g->declared = true;
        g->cls = def;
        // The class learns its module and the module lists it among its classes.
        def->module = &module;
        module.classes.push_back(def);
    }
    for (const auto &[g, proc] : procedures) {
        // An earlier procedure of the same name is moved into module.retired, not dropped, before
        // the new one takes over the name.
        if (g->proc)
            module.retired.push_back(std::move(g->proc));
        g->proc = proc;
        g->declared = true;
    }
}

namespace {

// How deep the tree of one block may grow: nested statements, nested expressions, and the links
// of an operator chain (a + b + c nests to the left) all count, so that neither the compiler nor
// the evaluator can run out of stack.
constexpr int MaxNesting = 1000;

// A procedure (or the global code) while its names are collected.
struct Scope {
    // Set for a Function, Sub or Property, and null at the global level or in a class body.
    Procedure *proc = nullptr;    // null for global code and class bodies
    QString key;                  // the procedure's own name, lower case
    bool returnsValue = false;
    bool inClass = false;
    ClassDef *cls = nullptr;      // the class of a class body or method
    // Lower-case name to slot in the procedure's frame: parameters, Dim names and implicit locals.
    QHash<QString, qint32> locals;
    QHash<QString, Variant> constants;
    // Names the scope writes (assignment targets, ReDim, Erase, For and For Each variables);
    // resolveAll makes an undeclared one of these a local instead of a global.
    QSet<QString> assigned;
    bool runsExecute = false;     // its code names Execute or Eval (which may run Execute)
};

// One use of a name waiting for resolveAll: the Binding to fill, the lower-case key, the scope it
// was seen in, and whether it was in call form (a name with a parenthesised argument list or the
// head of a call statement).
struct NameRef {
    // Points into a node of the tree; rebind updates it when the Binding is moved into another
    // node.
    Binding *binding;
    QString key;
    Scope *scope;
    bool callForm;
};

// How many Do and For loops enclose the current point of the procedure being parsed; Exit Do and
// Exit For are allowed only when the matching count is above zero.
struct ExitContext {
    int doDepth = 0;
    int forDepth = 0;
};

// The parser and name resolver for one block or expression; an instance compiles one text and is
// discarded.
class Compiler {
public:
    // The call's names are kept only together with an enclosing procedure; without one, the text
    // is plain global code.
    Compiler(const QString &source, Module &module, const Procedure *enclosing, CallNames *call)
        : m_tokens(tokenize(source)), m_module(module), m_block(std::make_unique<CompiledBlock>()),
          m_enclosing(enclosing), m_call(enclosing ? call : nullptr)
    {
        // The first scope is the global one and stays at the bottom of m_scopes.
        m_scopes.push_back(std::make_unique<Scope>());
        m_global = m_scopes.back().get();
        m_scope = m_global;
    }

    std::unique_ptr<CompiledBlock> run()
    {
        // The whole text is one statement list with no ending word, so only the end of the text
        // closes it.
        parseList(m_block->code, {}, 0);
        if (cur().type != Tok::Eof)
            fail(ErrExpectedStatement);
        // Names are resolved only once everything is parsed, so a call to a procedure defined
        // further down the text still finds it.
        resolveAll();
        return std::move(m_block);
    }

    // expression := the whole text, one expression
    ExprPtr runExpression(std::unique_ptr<CompiledBlock> &block)
    {
        skipSeparators();
        ExprPtr e = parseExpr();
        skipSeparators();
        if (cur().type != Tok::Eof)
            fail(ErrExpectedEndOfStatement);
        // An expression has no statements, but its names may still create module globals, which
        // the returned block carries for install.
        resolveAll();
        block = std::move(m_block);
        return e;
    }

private:
    // ---- tokens

    const Token &cur() const { return m_tokens[m_pos]; }
    const Token &peek(std::size_t n = 1) const
    {
        // Lookahead past the end returns the last token instead of reading out of range.
        return m_tokens[std::min(m_pos + n, m_tokens.size() - 1)];
    }
    void advance()
    {
        // The position never passes the last token, so cur() keeps returning it at the end of the
        // text.
        if (m_pos + 1 < m_tokens.size())
            ++m_pos;
    }
    bool at(Tok t) const { return cur().type == t; }
    bool atKw(Kw k) const { return cur().type == Tok::Ident && cur().keyword == k; }
    bool peekKw(Kw k, std::size_t n = 1) const { return peek(n).type == Tok::Ident && peek(n).keyword == k; }
    bool acceptKw(Kw k)
    {
        if (!atKw(k))
            return false;
        advance();
        return true;
    }
    bool accept(Tok t)
    {
        if (!at(t))
            return false;
        advance();
        return true;
    }

    [[noreturn]] void fail(qint32 number) const { failAt(number, cur()); }
    [[noreturn]] static void failAt(qint32 number, const Token &t)
    {
        throw CompileError{number, t.line, t.column};
    }
    void expectKw(Kw k, qint32 error)
    {
        if (!acceptKw(k))
            fail(error);
    }
    void expect(Tok t, qint32 error)
    {
        if (!accept(t))
            fail(error);
    }

    // An Ident token counts as a name only when isContextualKeyword accepts its keyword.
    bool atIdentifier() const { return at(Tok::Ident) && isContextualKeyword(cur().keyword); }
    Token identifier()
    {
        if (!atIdentifier())
            fail(ErrExpectedIdentifier);
        Token t = cur();
        advance();
        return t;
    }
    // After a dot every word names a member, reserved or not.
    Token memberName()
    {
        if (!at(Tok::Ident))
            fail(ErrExpectedIdentifier);
        Token t = cur();
        advance();
        return t;
    }

    bool atEndOfStatement() const
    {
        // Inside a single-line If, Else also ends a statement, so `If c Then a Else b` stops `a`
        // before Else.
        return at(Tok::Newline) || at(Tok::Colon) || at(Tok::Eof) || (m_singleLineIf > 0 && atKw(Kw::Else));
    }
    void endStatement()
    {
        if (!atEndOfStatement())
            fail(ErrExpectedEndOfStatement);
    }
    void skipSeparators()
    {
        while (at(Tok::Newline) || at(Tok::Colon))
            advance();
    }

    // ---- names

    void bind(Binding &b, const Token &t, bool callForm, bool assigned)
    {
        // Only records the use; names are matched case-insensitively, so the key is lower case
        // while the Binding keeps the spelling.
        b.name = t.text;
        const QString key = t.text.toLower();
        if (assigned)
            m_scope->assigned.insert(key);
        m_refs.push_back({&b, key, m_scope, callForm});
    }

    // A name moved from one node into another (an assignment target, a call).
    void rebind(const Binding *from, Binding *to, bool assigned, bool callForm)
    {
        // Searched from the newest record, since the Binding being moved was recorded just before;
        // an unknown Binding changes nothing.
        for (auto it = m_refs.rbegin(); it != m_refs.rend(); ++it) {
            if (it->binding == from) {
                it->binding = to;
                it->callForm = callForm;
                if (assigned)
                    m_scope->assigned.insert(it->key);
                return;
            }
        }
    }

    // Declares a local (in a procedure) or a block-level name (in global code).
    void declare(const Token &t, bool isArray = false, std::vector<qint32> bounds = {}, bool dynamic = false)
    {
        // A procedure gives the name the next frame slot, a class body the next field index, and
        // global code a block name; in a procedure a name may not repeat a local, a constant or
        // the procedure's own name.
        const QString key = t.text.toLower();
        if (m_scope->proc) {
            if (m_scope->locals.contains(key) || m_scope->constants.contains(key) || key == m_scope->key)
                failAt(ErrNameRedefined, t);
            const qint32 slot = m_scope->proc->frameSize++;
            m_scope->locals.insert(key, slot);
            if (isArray)
                m_scope->proc->arrays.push_back({slot, nullptr, std::move(bounds), dynamic});
            return;
        }
        if (m_scope->inClass) {
            ClassMember &member = newMember(t);
            member.field = m_class->fieldCount++;
            if (isArray)
                m_class->fieldArrays.push_back({member.field, nullptr, std::move(bounds), dynamic});
            return;
        }
        declareVariableOrConstant(t);
        // Kept apart from constants so resolveAll can list the block's variables for install.
        m_blockVariables.insert(key);
        if (isArray)
            m_globalArrays.push_back({key, std::move(bounds), dynamic});
    }

    void declareBlockName(const Token &t)
    {
        const QString key = t.text.toLower();
        // Variables, constants, procedures and classes of a block share one namespace, so each
        // name may be declared only once per block.
        if (m_blockNames.contains(key) || m_callDeclared.contains(key))
            failAt(ErrNameRedefined, t);
        m_blockNames.insert(key, t.text);
    }

    // A variable or constant of the block's own code. Execute in a procedure declares it for
    // that call, where a name the procedure has already cannot be declared again.
    void declareVariableOrConstant(const Token &t)
    {
        if (!m_call) {
            declareBlockName(t);
            return;
        }
        const QString key = t.text.toLower();
        if (m_blockNames.contains(key) || m_callDeclared.contains(key) || m_enclosing->localNames.contains(key)
            || m_enclosing->constants.contains(key))
            failAt(ErrNameRedefined, t);
        // Recorded with its spelling; resolveAll defines it in the call's names.
        m_callDeclared.insert(key, t.text);
    }

    // Where a variable or constant the block declares lives: the call's names or the module's.
    Global *blockName(const QString &key) const
    {
        // Only valid after resolveAll has defined the names, since both lookups expect the entry
        // to exist.
        return m_callDeclared.contains(key) ? m_call->lookup(key) : m_module.lookup(key);
    }

    Global *callName(const QString &key, const QString &name)
    {
        // An entry the call already has is reused, so repeated Execute calls in one call share a
        // variable.
        if (Global *g = m_call->lookup(key))
            return g;
        return m_call->define(key, name);
    }

    // A member of the class being compiled; the name may be used once.
    ClassMember &newMember(const Token &t)
    {
        const QString key = t.text.toLower();
        if (m_class->index.contains(key) || m_class->constants.contains(key))
            failAt(ErrNameRedefined, t);
        // index maps the lower-case name to the member's position in members, which resolveInClass
        // and the default member use.
        m_class->index.insert(key, static_cast<qint32>(m_class->members.size()));
        ClassMember &member = m_class->members.emplace_back();
        member.name = t.text;
        member.isPublic = m_memberPublic;
        return member;
    }

    qint32 hiddenLocal()
    {
        // An unnamed slot, used to hold the object of a With statement.
        return m_scope->proc->frameSize++;
    }

    Global *defineGlobal(const QString &key, const QString &name)
    {
        // A name that an earlier block already put in the module is shared, not defined again.
        if (Global *g = m_module.lookup(key))
            return g;
        return m_module.define(key, name);
    }

    void resolveAll()
    {
        // Names of the block first: they win over built-ins and earlier blocks.
        for (auto it = m_blockNames.cbegin(); it != m_blockNames.cend(); ++it)
            defineGlobal(it.key(), it.value());
        // Names declared for the running call go into the call's names instead of the module.
        for (auto it = m_callDeclared.cbegin(); it != m_callDeclared.cend(); ++it)
            callName(it.key(), it.value());
        for (const auto &[key, value] : m_blockConstants)
            m_block->constants.push_back({blockName(key), value});
        for (const QString &key : m_blockVariables)
            m_block->variables.push_back(blockName(key));
        // Classes and procedures are always module names, also in code run by Execute.
        for (const auto &[key, def] : m_blockClasses)
            m_block->classes.push_back({m_module.lookup(key), def});
        for (auto &[key, proc] : m_blockProcedures)
            m_block->procedures.push_back({m_module.lookup(key), proc});
        // An array outside a procedure is known by its Global; the slot field is unused and left
        // 0.
        for (GlobalArray &a : m_globalArrays)
            m_block->arrays.push_back({0, blockName(a.key), std::move(a.bounds), a.dynamic});
        // The block's constants are split by where they live; those declared for the call are
        // looked up first by Execute code.
        QHash<QString, Variant> blockConstants;
        QHash<QString, Variant> callConstants;
        for (const auto &[key, value] : m_blockConstants)
            (m_callDeclared.contains(key) ? callConstants : blockConstants).insert(key, value);
        // A scope runs Execute when any of its references names Execute or Eval, wherever it
        // appears; a procedure then gets one extra frame slot for its call's names, only the first
        // time.
        for (const NameRef &ref : m_refs) {
            Scope &s = *ref.scope;
            if ((ref.key == u"execute" || ref.key == u"eval") && !s.runsExecute) {
                s.runsExecute = true;
                if (s.proc)
                    s.proc->callNamesSlot = s.proc->frameSize++;
            }
        }

        // Each reference is bound by the first rule that matches, in the order below.
        for (const NameRef &ref : m_refs) {
            Binding &b = *ref.binding;
            Scope &s = *ref.scope;
            // Execute code at its top level sees first the constants it declares for the call,
            // then the enclosing procedure's names.
            if (&s == m_global && m_enclosing) {
                if (auto it = callConstants.constFind(ref.key); it != callConstants.cend()) {
                    b.kind = Binding::Kind::Literal;
                    b.literal = it.value();
                    continue;
                }
                if (resolveEnclosing(b, ref.key))
                    continue;
            }
            if (s.proc) {
                // A function's own name not in call form is its return value in slot 0: `F = 3`
                // sets the result, `F(1)` calls it.
                if (ref.key == s.key && s.returnsValue && !ref.callForm) {
                    b.kind = Binding::Kind::Local;
                    b.slot = 0;
                    continue;
                }
                if (auto it = s.locals.constFind(ref.key); it != s.locals.cend()) {
                    b.kind = Binding::Kind::Local;
                    b.slot = it.value();
                    continue;
                }
                if (auto it = s.constants.constFind(ref.key); it != s.constants.cend()) {
                    b.kind = Binding::Kind::Literal;
                    b.literal = it.value();
                    continue;
                }
                if (s.cls && resolveInClass(b, ref.key, *s.cls))
                    continue;
            }
            // Constants of this block are folded into literals at compile time.
            if (auto it = blockConstants.constFind(ref.key); it != blockConstants.cend()) {
                b.kind = Binding::Kind::Literal;
                b.literal = it.value();
                continue;
            }
            if (Global *g = m_module.lookup(ref.key);
                g && (g->declared || m_blockNames.contains(ref.key) || g->proc)) {
                // Constants of earlier blocks are folded to their value; a name this block
                // declares itself stays a Global.
                if (g->isConst && !m_blockNames.contains(ref.key)) {
                    b.kind = Binding::Kind::Literal;
                    b.literal = g->value;
                } else {
                    b.kind = Binding::Kind::Global;
                    b.global = g;
                }
                continue;
            }
            if (const Builtin *f = findBuiltin(ref.key)) {
                b.kind = Binding::Kind::Builtin;
                b.builtin = f;
                continue;
            }
            Variant constant;
            if (findConstant(ref.key, constant)) {
                b.kind = Binding::Kind::Literal;
                b.literal = constant;
                continue;
            }
            // Option Explicit anywhere in the block's global code affects every reference of the
            // block, since resolution runs after parsing.
            if (m_optionExplicit && !ref.callForm) {
                b.kind = Binding::Kind::Undefined;
                continue;
            }
            // In a procedure an undeclared name that is written somewhere becomes a new local
            // there; one that is only read falls through to a global.
            if (s.proc && !ref.callForm && s.assigned.contains(ref.key)) {
                const qint32 slot = s.proc->frameSize++;
                s.locals.insert(ref.key, slot);
                b.kind = Binding::Kind::Local;
                b.slot = slot;
                continue;
            }
            // Execute code run for a procedure creates a written undeclared name in the call's
            // names rather than in the module.
            if (&s == m_global && m_call && !ref.callForm && s.assigned.contains(ref.key)) {
                b.kind = Binding::Kind::Global;
                b.global = callName(ref.key, b.name);
                continue;
            }
            b.kind = Binding::Kind::Global;
            b.global = defineGlobal(ref.key, b.name);
            // Global code declares what it names; code run for a procedure declares nothing there.
            if (!s.proc && !s.inClass && !ref.callForm && !b.global->declared && !(&s == m_global && m_enclosing))
                m_block->variables.push_back(b.global);
        }
        // Where Execute runs for a procedure, what it declares hides a global of the same name
        // from then on: only there do global variables cost a look into the call's names.
        for (const NameRef &ref : m_refs) {
            Binding &b = *ref.binding;
            const Scope &s = *ref.scope;
            // The slot comes from the procedure itself or, for Execute code at its top level, from
            // the enclosing procedure.
            const qint32 slot = s.proc ? s.proc->callNamesSlot
                                : &s == m_global && m_enclosing ? m_enclosing->callNamesSlot
                                                                : -1;
            // Procedures, classes and globals that already are the call's own entry stay plain
            // Globals; others become lookups by key in that slot.
            if (b.kind == Binding::Kind::Global && s.runsExecute && slot >= 0 && !b.global->proc
                && !b.global->isClass && !(m_call && m_call->lookup(ref.key) == b.global)) {
                b.kind = Binding::Kind::CallName;
                b.slot = slot;
                b.key = ref.key;
            }
        }
        // Getters are examined only now, because markFieldGetter reads the binding kinds resolved
        // above.
        for (const auto &[key, def] : m_blockClasses)
            for (const ClassMember &member : def->members)
                markFieldGetter(member.get.get());
        // Each procedure keeps its names for Execute and Eval.
        for (const std::unique_ptr<Scope> &s : m_scopes) {
            if (!s->proc)
                continue;
            s->proc->localNames = s->locals;
            s->proc->constants = s->constants;
            // A function's own name is added as slot 0 so Execute code can set the return value.
            if (s->returnsValue && !s->locals.contains(s->key))
                s->proc->localNames.insert(s->key, 0);
        }
    }

    // Property Get X : X = m_x : End Property reads the field without a call.
    static void markFieldGetter(Procedure *get)
    {
        // Only a getter without parameters whose single statement is a plain (non-Set) assignment
        // to the return slot 0 qualifies.
        if (!get || get->body.stmts.size() != 1 || !get->byRef.empty())
            return;
        const auto *assign = dynamic_cast<const AssignStmt *>(get->body.stmts.front().get());
        if (!assign || assign->isSet || assign->target.kind != Target::Kind::Name
            || assign->target.binding.kind != Binding::Kind::Local || assign->target.binding.slot != 0)
            return;
        if (const auto *field = dynamic_cast<const NameExpr *>(assign->value.get());
            field && field->binding.kind == Binding::Kind::Field)
            get->returnsField = field->binding.slot;
    }

    // A constant, field or member of the class.
    static bool resolveInClass(Binding &b, const QString &key, const ClassDef &cls)
    {
        // Class constants become literals; a member is a Field bound to its field index when it
        // has one, otherwise a Member bound to its position in members.
        if (auto it = cls.constants.constFind(key); it != cls.constants.cend()) {
            b.kind = Binding::Kind::Literal;
            b.literal = it.value();
            return true;
        }
        const auto it = cls.index.constFind(key);
        if (it == cls.index.cend())
            return false;
        const ClassMember &member = cls.members[static_cast<std::size_t>(it.value())];
        b.kind = member.field >= 0 ? Binding::Kind::Field : Binding::Kind::Member;
        b.slot = member.field >= 0 ? member.field : it.value();
        return true;
    }

    // A name of the procedure that runs Execute or Eval: its locals and constants, what earlier
    // Execute declared in this call, and its class.
    bool resolveEnclosing(Binding &b, const QString &key) const
    {
        if (auto it = m_enclosing->localNames.constFind(key); it != m_enclosing->localNames.cend()) {
            b.kind = Binding::Kind::Local;
            b.slot = it.value();
            return true;
        }
        if (auto it = m_enclosing->constants.constFind(key); it != m_enclosing->constants.cend()) {
            b.kind = Binding::Kind::Literal;
            b.literal = it.value();
            return true;
        }
        // What earlier Execute declared in this call: a constant is folded, a variable is a Global
        // in the call's names.
        if (Global *g = m_call ? m_call->lookup(key) : nullptr) {
            if (g->isConst) {
                b.kind = Binding::Kind::Literal;
                b.literal = g->value;
            } else {
                b.kind = Binding::Kind::Global;
                b.global = g;
            }
            return true;
        }
        return m_enclosing->owner && resolveInClass(b, key, *m_enclosing->owner);
    }

    // ---- statement lists

    struct Ending {
        Kw endWord = Kw::None;         // End <word> closes the list
        qint32 missing = ErrExpectedEnd; // error at the end of the text
        std::initializer_list<Kw> stops = {};  // other words that close it (Else, Loop …)
    };

    bool atStop(const Ending &e) const
    {
        for (Kw k : e.stops)
            if (atKw(k))
                return true;
        return false;
    }

    // statementList := { statement (newline | ":") } up to its ending word
    void parseList(Block &block, const Ending &e, int depth)
    {
        // Separators between statements are skipped, so blank lines and repeated colons are
        // allowed.
        for (;;) {
            skipSeparators();
            if (at(Tok::Eof)) {
                // Reaching the end of the text while a closing word is expected is that list's
                // missing-end error.
                if (e.endWord != Kw::None || e.stops.size() > 0)
                    fail(e.missing);
                return;
            }
            if (atKw(Kw::End) && e.endWord != Kw::None) {
                // The matching End is left in place for the caller's closeWith to consume.
                if (peekKw(e.endWord))
                    return;
                const Kw next = peek().keyword;
                // An End of some other block, such as End Sub inside an If, is reported as the
                // word this list expects, at the token after End.
                if (next == Kw::If || next == Kw::Function || next == Kw::Sub || next == Kw::Select
                    || next == Kw::With || next == Kw::Class || next == Kw::Property) {
                    advance();
                    fail(expectedWordError(e.endWord));
                }
            }
            if (atStop(e))
                return;
            // Declarations return no statement and add nothing to the block.
            if (StmtPtr s = parseStatement(depth))
                block.stmts.push_back(std::move(s));
            if (!atEndOfStatement() && !atStop(e))
                fail(ErrExpectedEndOfStatement);
        }
    }

    static qint32 expectedWordError(Kw word)
    {
        switch (word) {
        case Kw::If: return ErrExpectedIf;
        case Kw::Function: return ErrExpectedFunction;
        case Kw::Sub: return ErrExpectedSub;
        case Kw::Select: return ErrExpectedSelect;
        case Kw::With: return ErrExpectedWith;
        case Kw::Class: return ErrExpectedClass;
        case Kw::Property: return ErrExpectedProperty;
        default: return ErrSyntax;
        }
    }

    // Consumes End and the word that must follow it.
    void closeWith(Kw word)
    {
        expectKw(Kw::End, ErrExpectedEnd);
        expectKw(word, expectedWordError(word));
    }

    template <class T>
    std::unique_ptr<T> node(const Token &at)
    {
        // Every node records the line of the token it starts at.
        auto n = std::make_unique<T>();
        n->line = at.line;
        return n;
    }

    // statement := simpleStatement | Call | Set | Let | Dim | ReDim | Const | Erase | If | For | Do
    //              | While | Select | With | Exit | On Error | Option Explicit | Stop | procedure | Class
    StmtPtr parseStatement(int depth)
    {
        // Every statement level counts against MaxNesting until it returns.
        const Nesting nesting(*this);
        const Token &t = cur();
        // Inside With, `.x = 1` and `.Go` start with a dot.
        if (t.type == Tok::Dot && m_withDepth > 0)
            return parseSimpleStatement(depth);
        if (t.type != Tok::Ident)
            fail(ErrExpectedStatement);
        switch (t.keyword) {
        // These keywords may also serve as names, so a statement starting with one is an
        // assignment or a call.
        case Kw::None:
        case Kw::Error:
        case Kw::Explicit:
        case Kw::Step:
        case Kw::Preserve:
        case Kw::Resume:
        case Kw::Get:
            return parseSimpleStatement(depth);
        case Kw::Me:
            if (!meAllowed())
                fail(ErrInvalidMe);
            return parseSimpleStatement(depth);
        case Kw::Call: return parseCall(depth);
        case Kw::Set: {
            advance();
            return parseAssignment(true, depth);
        }
        case Kw::Let: {
            advance();
            return parseAssignment(false, depth);
        }
        // Dim produces no statement; the declaration is all it does.
        case Kw::Dim: advance(); parseDim(); return nullptr;
        case Kw::ReDim: return parseReDim(depth);
        case Kw::Const: advance(); parseConst(); return nullptr;
        case Kw::Erase: return parseErase();
        case Kw::If: return parseIf(depth);
        case Kw::For: return parseFor(depth);
        case Kw::Do: return parseDo(depth);
        case Kw::While: return parseWhile(depth);
        case Kw::Select: return parseSelect(depth);
        case Kw::With: return parseWith(depth);
        case Kw::Exit: return parseExit();
        case Kw::On: return parseOnError();
        case Kw::Option: {
            advance();
            expectKw(Kw::Explicit, ErrExpectedIdentifier);
            // Option Explicit is accepted only in global code outside any block.
            if (m_scope != m_global || depth > 0)
                fail(ErrExpectedStatement);
            m_optionExplicit = true;
            return nullptr;
        }
        case Kw::Stop: advance(); return nullptr;   // without a debugger it stops nothing
        case Kw::Function:
        case Kw::Sub:
            parseProcedure(depth, false);
            return nullptr;
        case Kw::Public:
        case Kw::Private: return parseVisibility(depth);
        case Kw::Property:
            if (!m_scope->inClass)
                fail(ErrMustBeInsideClass);
            parseProcedure(depth, true);
            return nullptr;
        case Kw::Class: parseClass(depth); return nullptr;
        // Loop or Next here has no open Do or For that would have stopped at it.
        case Kw::Loop: fail(ErrLoopWithoutDo);
        case Kw::Next: fail(ErrUnexpectedNext);
        default: fail(ErrExpectedStatement);
        }
    }

    // visibility := (Public [Default] | Private) (procedure | Property … | Const … | variableList)
    StmtPtr parseVisibility(int depth)
    {
        const Token start = cur();
        advance();
        const bool isDefault = acceptKw(Kw::Default);
        if (isDefault && start.keyword != Kw::Public)
            fail(ErrDefaultNeedsPublic);
        if (isDefault && !m_scope->inClass)
            fail(ErrDefaultPlacement);
        m_memberPublic = start.keyword == Kw::Public;
        m_memberDefault = isDefault;
        struct Reset {
            Compiler &c;
            // Runs on every exit, including a CompileError thrown by fail, so the next declaration
            // starts Public and not Default.
            ~Reset() { c.m_memberPublic = true; c.m_memberDefault = false; }
        } reset{*this};
        if (atKw(Kw::Function) || atKw(Kw::Sub)) {
            // Public or Private procedures are allowed only in global code or a class body.
            if (m_scope != m_global && !m_scope->inClass)
                fail(ErrExpectedStatement);
            parseProcedure(depth, false);
            return nullptr;
        }
        if (atKw(Kw::Property)) {
            if (!m_scope->inClass)
                fail(ErrMustBeInsideClass);
            parseProcedure(depth, true);
            return nullptr;
        }
        // Default may only precede a procedure or property.
        if (isDefault)
            fail(ErrDefaultPlacement);
        if (acceptKw(Kw::Const)) {
            parseConst();
            return nullptr;
        }
        // Public and Private variables cannot be declared inside a procedure.
        if (m_scope->proc)
            fail(ErrExpectedStatement);
        parseDim();
        return nullptr;
    }

    // variableList := name ["(" [integer {"," integer}] ")"] {"," …}
    void parseDim()
    {
        for (;;) {
            const Token name = identifier();
            if (accept(Tok::LParen)) {
                std::vector<qint32> bounds;
                if (!at(Tok::RParen)) {
                    for (;;) {
                        // Bounds must be integer literals: `Dim a(3, 4)` gives bounds {3, 4},
                        // while `Dim a()` gives none and makes the array dynamic.
                        if (!at(Tok::Number) || !cur().value.isIntegral())
                            fail(ErrExpectedInteger);
                        bounds.push_back(cur().value.longValue());
                        advance();
                        if (!accept(Tok::Comma))
                            break;
                    }
                }
                expect(Tok::RParen, ErrExpectedRParen);
                declare(name, true, bounds, bounds.empty());
            } else {
                declare(name);
            }
            if (!accept(Tok::Comma))
                break;
        }
    }

    // constList := name "=" constant {"," name "=" constant}
    void parseConst()
    {
        for (;;) {
            const Token name = identifier();
            expect(Tok::Eq, ErrExpectedEquals);
            // The value is known at compile time, so a constant never needs a slot.
            const Variant value = constantValue();
            const QString key = name.text.toLower();
            if (m_scope->proc) {
                if (m_scope->locals.contains(key) || m_scope->constants.contains(key))
                    failAt(ErrNameRedefined, name);
                // A procedure constant is folded wherever the procedure uses it.
                m_scope->constants.insert(key, value);
            } else if (!m_scope->inClass) {
                declareVariableOrConstant(name);
                m_blockConstants.push_back({key, value});
            } else {
                if (m_class->index.contains(key) || m_class->constants.contains(key))
                    failAt(ErrNameRedefined, name);
                // Class constants are folded by resolveInClass.
                m_class->constants.insert(key, value);
            }
            if (!accept(Tok::Comma))
                break;
        }
    }

    // constant := {"-" | "+"} (literal | built-in constant | constant name)
    Variant constantValue()
    {
        const Token start = cur();
        bool negative = false;
        while (at(Tok::Minus) || at(Tok::Plus)) {
            // Each minus toggles the sign: `- -5` reads as 5.
            negative ^= at(Tok::Minus);
            advance();
        }
        Variant v;
        if (at(Tok::Number) || at(Tok::String) || at(Tok::Date)) {
            v = cur().value;
        } else if (atKw(Kw::True) || atKw(Kw::False)) {
            v = Variant(atKw(Kw::True));
        } else if (atKw(Kw::Empty)) {
            v = Variant();
        } else if (atKw(Kw::Null)) {
            v = Variant::null();
        } else if (atKw(Kw::Nothing)) {
            v = Variant::nothing();
        } else if (atIdentifier() && findConstant(cur().text.toLower(), v)) {
        } else if (atIdentifier() && m_scope->constants.contains(cur().text.toLower())) {
            v = m_scope->constants.value(cur().text.toLower());
        } else {
            fail(ErrExpectedLiteral);
        }
        // One advance moves past the single token read above.
        advance();
        if (negative) {
            // A sign is only valid before a number; the error points at the sign.
            if (!v.isNumber())
                failAt(ErrExpectedLiteral, start);
            v = opNegate(v);
        }
        return v;
    }

    // ReDim := "ReDim" [Preserve] name "(" expression {"," expression} ")" {"," …}
    StmtPtr parseReDim(int)
    {
        auto s = node<ReDimStmt>(cur());
        advance();
        s->preserve = acceptKw(Kw::Preserve);
        std::vector<Token> names;
        for (;;) {
            names.push_back(identifier());
            s->variables.emplace_back();
            expect(Tok::LParen, ErrExpectedLParen);
            ExprList bounds;
            for (;;) {
                bounds.push_back(parseExpr());
                if (!accept(Tok::Comma))
                    break;
            }
            expect(Tok::RParen, ErrExpectedRParen);
            s->bounds.push_back(std::move(bounds));
            if (!accept(Tok::Comma))
                break;
        }
        // Bindings are recorded only once the list is complete, because s->variables may
        // reallocate while it grows and leave m_refs pointing at moved Bindings.
        for (std::size_t i = 0; i < s->variables.size(); ++i)
            bind(s->variables[i], names[i], false, true);
        return s;
    }

    // Erase := "Erase" name
    StmtPtr parseErase()
    {
        auto s = node<EraseStmt>(cur());
        advance();
        const Token name = identifier();
        bind(s->variable, name, false, true);
        return s;
    }

    // Call := "Call" postfix
    StmtPtr parseCall(int)
    {
        const Token start = cur();
        advance();
        auto s = node<CallStmt>(start);
        // Call needs a name, or a `.member` inside With.
        if (!atIdentifier() && !(at(Tok::Dot) && m_withDepth > 0))
            fail(ErrExpectedIdentifier);
        // The whole postfix is parsed, so the parentheses after Call form the argument list.
        s->setCall(parsePostfix(SIZE_MAX));
        return s;
    }

    // simpleStatement := postfix "=" expression | postfix [bareArguments]
    // A statement that starts with a name: an assignment or a call.
    StmtPtr parseSimpleStatement(int depth)
    {
        const Token start = cur();
        const std::size_t refMark = m_refs.size();
        const std::size_t begin = m_pos;
        // The parenthesis trackers start fresh for this statement.
        m_lastParen = SIZE_MAX;
        ExprPtr head = parsePostfix(SIZE_MAX);
        if (at(Tok::Eq)) {
            // An assignment: the tokens are read again by parseAssignment, and the references
            // recorded by the first attempt are dropped, since their nodes are about to be
            // destroyed.
            m_pos = begin;
            m_refs.resize(refMark);
            return parseAssignment(false, depth);
        }
        auto s = node<CallStmt>(start);
        if (atEndOfStatement()) {
            // A statement call ending in a parenthesised group of two or more arguments, such as
            // `Foo(a, b)`, is an error.
            if (auto *call = dynamic_cast<CallExpr *>(head.get()); call && m_lastParenCount > 1 && m_lastParenIsLast)
                fail(ErrParenthesesOnSubCall);
            if (auto *member = dynamic_cast<MemberExpr *>(head.get()); member && m_lastParenCount > 1 && m_lastParenIsLast)
                fail(ErrParenthesesOnSubCall);
            parenthesiseSingleArgument(head.get());
            s->setCall(std::move(head));
            return s;
        }
        // Arguments without parentheses; a parenthesised group at the end was the first of them.
        const std::size_t stop = m_lastParenIsLast ? m_lastParen : SIZE_MAX;
        // Example: for `Foo (a), b` the first parse read `Foo (a)` as a call; this time the parse
        // stops before `(`, leaving Foo as a name with `(a)` and `b` as bare arguments.
        m_pos = begin;
        m_refs.resize(refMark);
        head = parsePostfix(stop);
        ExprList args = parseBareArguments();
        if (auto *name = dynamic_cast<NameExpr *>(head.get())) {
            auto call = std::make_unique<CallExpr>();
            call->line = start.line;
            // The name's Binding moves into the call, and its record is updated to the new place
            // and to call form.
            call->binding = std::move(name->binding);
            rebind(&name->binding, &call->binding, false, true);
            call->args = std::move(args);
            markArguments(*call);
            head = std::move(call);
        } else if (auto *member = dynamic_cast<MemberExpr *>(head.get()); member && member->args.empty()) {
            // A member without its own parentheses takes the bare arguments: `obj.Add 1, 2`.
            member->args = std::move(args);
        } else {
            // Anything else followed by more tokens, such as a member that already has
            // parenthesised arguments, is not a statement.
            fail(ErrExpectedEndOfStatement);
        }
        s->setCall(std::move(head));
        return s;
    }

    // `Foo(x)` as a statement passes x by value: the parentheses belong to the argument.
    static void parenthesiseSingleArgument(Expr *e)
    {
        ExprList *args = nullptr;
        if (auto *call = dynamic_cast<CallExpr *>(e))
            args = &call->args;
        else if (auto *member = dynamic_cast<MemberExpr *>(e))
            args = &member->args;
        // A single argument already in parentheses is left as it is.
        if (args && args->size() == 1 && !dynamic_cast<ParenExpr *>((*args)[0].get())) {
            auto paren = std::make_unique<ParenExpr>();
            paren->line = (*args)[0]->line;
            paren->inner = std::move((*args)[0]);
            (*args)[0] = std::move(paren);
        }
    }

    // bareArguments := [expression] {"," [expression]}
    ExprList parseBareArguments()
    {
        ExprList args;
        for (;;) {
            if (at(Tok::Comma)) {
                // An empty position is a missing argument: `Foo , 2` gives a missing argument,
                // then 2.
                args.push_back(std::make_unique<MissingExpr>());
            } else {
                args.push_back(parseExpr());
            }
            if (!accept(Tok::Comma))
                break;
            // A trailing comma adds a missing last argument: `Foo 1,` has two arguments.
            if (atEndOfStatement())
                args.push_back(std::make_unique<MissingExpr>());
        }
        return args;
    }

    // assignment := postfix "=" expression
    StmtPtr parseAssignment(bool isSet, int)
    {
        const Token start = cur();
        auto s = node<AssignStmt>(start);
        s->isSet = isSet;
        // A target must be a name, a `.member` inside With, or start with Me.
        if (!atIdentifier() && !(at(Tok::Dot) && m_withDepth > 0) && !atKw(Kw::Me))
            fail(ErrExpectedIdentifier);
        ExprPtr target = parsePostfix(SIZE_MAX);
        expect(Tok::Eq, ErrExpectedEquals);
        if (auto *name = dynamic_cast<NameExpr *>(target.get())) {
            s->target.kind = Target::Kind::Name;
            s->target.binding = std::move(name->binding);
            // The Binding is moved by value into the statement, so its record must follow it and
            // is marked as written.
            rebind(&name->binding, &s->target.binding, true, false);
        } else if (auto *call = dynamic_cast<CallExpr *>(target.get())) {
            // `a(1) = x` assigns to an element or an indexed property, keeping the index
            // arguments.
            s->target.kind = Target::Kind::Index;
            s->target.binding = std::move(call->binding);
            s->target.args = std::move(call->args);
            rebind(&call->binding, &s->target.binding, true, false);
        } else if (auto *member = dynamic_cast<MemberExpr *>(target.get())) {
            s->target.kind = Target::Kind::Member;
            // The object expression keeps its node, so the Bindings inside it stay where they were
            // recorded.
            s->target.object = std::move(member->target);
            s->target.member = member->name;
            s->target.args = std::move(member->args);
        } else {
            failAt(ErrSyntax, start);
        }
        s->value = parseExpr();
        // A plain name on the right is remembered so it can be read in place.
        s->valueName = dynamic_cast<const NameExpr *>(s->value.get());
        markAppend(*s);
        return s;
    }

    // s = s & a & b … with literals and names for pieces: appended in place at run time.
    static void markAppend(AssignStmt &s)
    {
        if (s.isSet || s.target.kind != Target::Kind::Name)
            return;
        std::vector<AssignStmt::AppendPiece> pieces;
        const Expr *node = s.value.get();
        // The concatenations nest to the left, so `s = s & a & "x"` is ((s & a) & "x"); the pieces
        // are met from right to left.
        while (auto *concat = dynamic_cast<const BinaryExpr *>(node)) {
            // Any other operator, or more pieces than MaxAppendPieces, leaves the statement an
            // ordinary assignment.
            if (concat->op != BinOp::Concat || pieces.size() == AssignStmt::MaxAppendPieces)
                return;
            if (auto *lit = dynamic_cast<const LiteralExpr *>(concat->right.get()))
                pieces.push_back({&lit->value, nullptr});
            else if (auto *name = dynamic_cast<const NameExpr *>(concat->right.get()))
                pieces.push_back({nullptr, name});
            else
                return;
            node = concat->left.get();
        }
        auto *self = dynamic_cast<const NameExpr *>(node);
        // The innermost left operand must be the target itself, compared by name
        // case-insensitively.
        if (pieces.empty() || !self || self->binding.name.compare(s.target.binding.name, Qt::CaseInsensitive) != 0)
            return;
        // Reversed so the pieces are appended in text order: a, then "x".
        s.appendPieces.assign(pieces.rbegin(), pieces.rend());
    }

    // If := "If" expression "Then" (lineStatements [Else lineStatements] | newline statementList
    //        {ElseIf expression Then statementList} [Else statementList] End If)
    StmtPtr parseIf(int depth)
    {
        auto s = node<IfStmt>(cur());
        advance();
        s->conditions.push_back(parseExpr());
        expectKw(Kw::Then, ErrExpectedThen);
        // Anything after Then on the same line makes it the single-line form.
        if (!at(Tok::Newline) && !at(Tok::Eof)) {
            // Single-line form: If c Then a: b Else c: d
            ++m_singleLineIf;
            s->branches.emplace_back();
            parseLineStatements(s->branches.back(), depth);
            if (acceptKw(Kw::Else))
                parseLineStatements(s->elseBranch, depth);
            --m_singleLineIf;
            // A single-line If may be closed with End If, which is consumed.
            if (atKw(Kw::End) && peekKw(Kw::If)) {
                advance();
                advance();
            }
            return s;
        }
        for (;;) {
            s->branches.emplace_back();
            // Each branch ends at ElseIf, Else or End If; the conditions and branches line up by
            // index.
            parseList(s->branches.back(), {Kw::If, ErrExpectedEnd, {Kw::ElseIf, Kw::Else}}, depth + 1);
            if (acceptKw(Kw::ElseIf)) {
                s->conditions.push_back(parseExpr());
                expectKw(Kw::Then, ErrExpectedThen);
                continue;
            }
            if (acceptKw(Kw::Else)) {
                parseList(s->elseBranch, {Kw::If, ErrExpectedEnd, {}}, depth + 1);
            }
            closeWith(Kw::If);
            return s;
        }
    }

    // lineStatements := statement {":" statement} up to Else or the end of the line
    void parseLineStatements(Block &block, int depth)
    {
        for (;;) {
            // Leading colons are skipped.
            while (accept(Tok::Colon)) {
            }
            if (at(Tok::Newline) || at(Tok::Eof) || atKw(Kw::Else))
                return;
            if (atKw(Kw::End) && peekKw(Kw::If))
                return;
            // Statements of a single-line If count one level deeper for nesting.
            if (StmtPtr st = parseStatement(depth + 1))
                block.stmts.push_back(std::move(st));
            if (!atEndOfStatement() && !(atKw(Kw::End) && peekKw(Kw::If)))
                fail(ErrExpectedEndOfStatement);
        }
    }

    // For := "For" (Each name In expression | name "=" expression To expression [Step expression]) loopBody
    StmtPtr parseFor(int depth)
    {
        const Token start = cur();
        advance();
        if (acceptKw(Kw::Each)) {
            auto s = node<ForEachStmt>(start);
            const Token name = identifier();
            // The element is bound as written, so in a procedure an undeclared one becomes a
            // local.
            bind(s->element, name, false, true);
            expectKw(Kw::In, ErrExpectedIn);
            s->collection = parseExpr();
            parseLoopBody(s->body, depth);
            return s;
        }
        auto s = node<ForStmt>(start);
        if (!atIdentifier())
            fail(ErrInvalidForVariable);
        const Token name = identifier();
        bind(s->counter, name, false, true);
        expect(Tok::Eq, ErrExpectedEquals);
        s->from = parseExpr();
        expectKw(Kw::To, ErrExpectedTo);
        s->to = parseExpr();
        // Without Step, s->step stays null.
        if (acceptKw(Kw::Step))
            s->step = parseExpr();
        parseLoopBody(s->body, depth);
        return s;
    }

    // loopBody := newline statementList Next [name]
    void parseLoopBody(Block &body, int depth)
    {
        endStatement();
        // Both For and For Each raise the count that Exit For checks.
        ++m_exits.forDepth;
        parseList(body, {Kw::None, ErrExpectedNext, {Kw::Next}}, depth + 1);
        --m_exits.forDepth;
        expectKw(Kw::Next, ErrExpectedNext);
        // A name after Next is skipped without checking it against the loop variable.
        if (atIdentifier())
            advance();
    }

    // Do := "Do" [(While | Until) expression] statementList Loop [(While | Until) expression]
    StmtPtr parseDo(int depth)
    {
        auto s = node<DoStmt>(cur());
        advance();
        if (atKw(Kw::While) || atKw(Kw::Until)) {
            s->until = atKw(Kw::Until);
            advance();
            // A pre-test condition; otherwise only the end of the statement may follow Do.
            s->condition = parseExpr();
        } else if (!atEndOfStatement()) {
            fail(ErrExpectedWhileUntilEnd);
        }
        ++m_exits.doDepth;
        parseList(s->body, {Kw::None, ErrExpectedLoop, {Kw::Loop}}, depth + 1);
        --m_exits.doDepth;
        expectKw(Kw::Loop, ErrExpectedLoop);
        if (atKw(Kw::While) || atKw(Kw::Until)) {
            // A condition may appear after Do or after Loop, not both.
            if (s->condition)
                fail(ErrExpectedEndOfStatement);
            s->until = atKw(Kw::Until);
            s->testFirst = false;
            advance();
            s->condition = parseExpr();
        }
        return s;
    }

    // While := "While" expression statementList Wend
    StmtPtr parseWhile(int depth)
    {
        auto s = node<DoStmt>(cur());
        advance();
        // While … Wend shares the Do node, marked so it can be told apart.
        s->isWhileWend = true;
        s->condition = parseExpr();
        endStatement();
        // Both counts are cleared, so inside While … Wend neither Exit Do nor Exit For is
        // accepted, even within an outer loop; they are restored after Wend.
        const ExitContext saved = m_exits;
        m_exits = {};   // Exit Do does not leave a While loop
        parseList(s->body, {Kw::None, ErrExpectedWend, {Kw::Wend}}, depth + 1);
        m_exits = saved;
        expectKw(Kw::Wend, ErrExpectedWend);
        return s;
    }

    // Select := "Select Case" expression {Case expression {"," expression} statementList}
    //            [Case Else statementList] End Select
    StmtPtr parseSelect(int depth)
    {
        auto s = node<SelectStmt>(cur());
        advance();
        expectKw(Kw::Case, ErrExpectedCase);
        s->subject = parseExpr();
        endStatement();
        skipSeparators();
        // The first thing after Select Case must be a Case or End Select.
        if (!atKw(Kw::Case) && !(atKw(Kw::End) && peekKw(Kw::Select)))
            fail(ErrExpectedCase);
        while (acceptKw(Kw::Case)) {
            if (acceptKw(Kw::Else)) {
                // Case Else may appear once and must be the last case.
                if (s->hasElse)
                    fail(ErrExpectedEnd);
                s->hasElse = true;
                parseList(s->elseBranch, {Kw::Select, ErrExpectedEnd, {Kw::Case}}, depth + 1);
                continue;
            }
            if (s->hasElse)
                fail(ErrExpectedEnd);
            ExprList values;
            for (;;) {
                values.push_back(parseExpr());
                if (!accept(Tok::Comma))
                    break;
            }
            // cases and branches line up by index.
            s->cases.push_back(std::move(values));
            s->branches.emplace_back();
            parseList(s->branches.back(), {Kw::Select, ErrExpectedEnd, {Kw::Case}}, depth + 1);
        }
        closeWith(Kw::Select);
        return s;
    }

    // With := "With" expression statementList End With
    StmtPtr parseWith(int depth)
    {
        auto s = node<WithStmt>(cur());
        advance();
        s->object = parseExpr();
        endStatement();
        // The With object is stored once in a hidden local or hidden module global; each `.member`
        // inside reads it from there.
        if (m_scope->proc) {
            s->holder.kind = Binding::Kind::Local;
            s->holder.slot = hiddenLocal();
        } else {
            s->holder.kind = Binding::Kind::Global;
            s->holder.global = m_module.hidden();
        }
        // Nested With statements push their holders, and a leading dot always uses the innermost
        // one.
        m_withHolders.push_back(&s->holder);
        ++m_withDepth;
        parseList(s->body, {Kw::With, ErrExpectedEnd, {}}, depth + 1);
        --m_withDepth;
        m_withHolders.pop_back();
        closeWith(Kw::With);
        return s;
    }

    // Exit := "Exit" (Do | For | Function | Sub | Property)
    StmtPtr parseExit()
    {
        auto s = node<ExitStmt>(cur());
        advance();
        if (atKw(Kw::Do)) {
            if (m_exits.doDepth == 0)
                fail(ErrInvalidExit);
            advance();
            s->flow = Flow::ExitDo;
        } else if (atKw(Kw::For)) {
            if (m_exits.forDepth == 0)
                fail(ErrInvalidExit);
            advance();
            s->flow = Flow::ExitFor;
        } else if (atKw(Kw::Function) || atKw(Kw::Sub) || atKw(Kw::Property)) {
            // Exit Function, Sub or Property must match the kind of the procedure being parsed; in
            // global code m_procKind is None, so each of them fails there.
            if (m_procKind != cur().keyword)
                fail(ErrInvalidExit);
            advance();
            s->flow = Flow::ExitProc;
        } else {
            fail(ErrInvalidExit);
        }
        return s;
    }

    // OnError := "On Error" (Resume Next | GoTo 0)
    StmtPtr parseOnError()
    {
        auto s = node<OnErrorStmt>(cur());
        advance();
        expectKw(Kw::Error, ErrSyntax);
        if (acceptKw(Kw::Resume)) {
            expectKw(Kw::Next, ErrSyntax);
            s->resumeNext = true;
        } else if (acceptKw(Kw::GoTo)) {
            // Only GoTo 0 is accepted, no other label or line.
            if (!at(Tok::Number) || !cur().value.isIntegral() || cur().value.longValue() != 0)
                fail(ErrSyntax);
            advance();
            s->resumeNext = false;
        } else {
            fail(ErrSyntax);
        }
        return s;
    }

    // procedure := (Function | Sub | Property (Get | Let | Set)) name ["(" [parameter {"," parameter}] ")"]
    //              statementList End (Function | Sub | Property)
    void parseProcedure(int depth, bool property)
    {
        // Procedures may only be defined at the top of global code or of a class body.
        if (depth > 0 || (m_scope != m_global && !m_scope->inClass))
            fail(ErrExpectedStatement);
        Kw kind = cur().keyword;
        advance();
        Kw accessor = Kw::None;
        if (property) {
            if (!atKw(Kw::Get) && !atKw(Kw::Let) && !atKw(Kw::Set))
                fail(ErrExpectedLetSetGet);
            accessor = cur().keyword;
            advance();
        }
        const Token name = identifier();
        auto proc = std::make_shared<Procedure>();
        proc->name = name.text;
        proc->line = name.line;
        // A Function and a Property Get return a value; a Sub, Let or Set does not.
        proc->isFunction = kind == Kw::Function || accessor == Kw::Get;
        proc->owner = m_scope->cls;
        auto scope = std::make_unique<Scope>();
        scope->proc = proc.get();
        scope->key = name.text.toLower();
        scope->returnsValue = proc->isFunction;
        scope->inClass = m_scope->inClass;
        scope->cls = m_scope->cls;
        if (accept(Tok::LParen)) {
            if (!at(Tok::RParen)) {
                for (;;) {
                    // Parameters are ByRef unless marked ByVal.
                    bool byRef = true;
                    if (acceptKw(Kw::ByVal))
                        byRef = false;
                    else
                        acceptKw(Kw::ByRef);
                    const Token param = identifier();
                    // `a()` marks an array parameter; the parentheses are accepted and otherwise
                    // ignored.
                    if (accept(Tok::LParen))
                        expect(Tok::RParen, ErrExpectedRParen);
                    const QString key = param.text.toLower();
                    if (scope->locals.contains(key))
                        failAt(ErrNameRedefined, param);
                    // Parameters take the first frame slots in order, and byRef gets one entry per
                    // parameter, so its size is the parameter count.
                    scope->locals.insert(key, proc->frameSize++);
                    proc->byRef.push_back(byRef);
                    if (!accept(Tok::Comma))
                        break;
                }
            }
            expect(Tok::RParen, ErrExpectedRParen);
        }
        endStatement();
        if (!m_scope->inClass) {
            declareBlockName(name);
            m_blockProcedures.push_back({scope->key, proc});
        } else {
            addClassMember(name, proc, accessor);
        }
        // The enclosing scope, procedure kind and loop counts are saved and restored around the
        // body, so Exit inside it refers only to the procedure.
        Scope *outer = m_scope;
        const Kw outerKind = m_procKind;
        const ExitContext savedExits = m_exits;
        m_scope = scope.get();
        m_scopes.push_back(std::move(scope));
        m_procKind = kind;
        m_exits = {};
        const Kw closing = kind == Kw::Function ? Kw::Function : kind == Kw::Sub ? Kw::Sub : Kw::Property;
        parseList(proc->body, {closing, ErrExpectedEnd, {}}, 0);
        closeWith(closing);
        m_scope = outer;
        m_procKind = outerKind;
        m_exits = savedExits;
    }

    // A method or property accessor of the class being compiled.
    void addClassMember(const Token &name, const std::shared_ptr<Procedure> &proc, Kw accessor)
    {
        const QString key = name.text.toLower();
        // Class_Initialize and Class_Terminate may take no parameters.
        const bool isEvent = key == QLatin1String("class_initialize") || key == QLatin1String("class_terminate");
        if (isEvent && !proc->byRef.empty())
            failAt(ErrInitializeArguments, name);
        // Property Let and Set need at least one parameter for the assigned value.
        if ((accessor == Kw::Let || accessor == Kw::Set) && proc->byRef.empty())
            failAt(ErrPropertyNeedsArgument, name);
        // Default may mark only a method or a Property Get.
        if (m_memberDefault && accessor != Kw::None && accessor != Kw::Get)
            failAt(ErrDefaultOnlyGet, name);
        const auto found = m_class->index.constFind(key);
        ClassMember *member = nullptr;
        // The accessors of one property share a member, so Get and Let of X fill two slots of the
        // same ClassMember; a field or method of that name is a clash.
        if (accessor != Kw::None && found != m_class->index.cend()) {
            member = &m_class->members[static_cast<std::size_t>(found.value())];
            if (member->field >= 0 || member->method)
                failAt(ErrNameRedefined, name);
            // The property is public if any of its accessors is.
            member->isPublic = member->isPublic || m_memberPublic;
        } else {
            member = &newMember(name);
        }
        std::shared_ptr<Procedure> *slot = accessor == Kw::Get   ? &member->get
                                           : accessor == Kw::Let ? &member->let
                                           : accessor == Kw::Set ? &member->set
                                                                 : &member->method;
        // Each accessor or method may be defined only once.
        if (*slot)
            failAt(ErrNameRedefined, name);
        *slot = proc;
        if (m_memberDefault) {
            const qint32 index = m_class->index.value(key);
            // A class has at most one default member, though its several accessors may each be
            // marked Default.
            if (m_class->defaultMember >= 0 && m_class->defaultMember != index)
                failAt(ErrMultipleDefault, name);
            m_class->defaultMember = index;
        }
        if (key == QLatin1String("class_initialize"))
            m_class->initialize = proc;
        else if (key == QLatin1String("class_terminate"))
            m_class->terminate = proc;
    }

    // Class := "Class" name {visibility | Dim … | procedure | Const …} End Class
    void parseClass(int depth)
    {
        if (depth > 0 || m_scope != m_global)
            fail(ErrExpectedStatement);
        advance();
        const Token name = identifier();
        // The class name shares the block's namespace with its variables and procedures.
        declareBlockName(name);
        auto def = std::make_shared<ClassDef>();
        def->name = name.text;
        m_blockClasses.push_back({name.text.toLower(), def});
        // Declarations inside the body add fields, constants and members to this class through
        // m_class.
        m_class = def.get();
        endStatement();
        auto scope = std::make_unique<Scope>();
        scope->inClass = true;
        scope->cls = def.get();
        Scope *outer = m_scope;
        m_scope = scope.get();
        m_scopes.push_back(std::move(scope));
        // A class body holds only declarations and procedures, each ending its own statement.
        for (;;) {
            skipSeparators();
            if (at(Tok::Eof))
                fail(ErrExpectedEnd);
            if (atKw(Kw::End)) {
                advance();
                expectKw(Kw::Class, ErrExpectedClass);
                break;
            }
            if (atKw(Kw::Public) || atKw(Kw::Private)) {
                parseVisibility(0);
            } else if (atKw(Kw::Dim)) {
                advance();
                parseDim();
            } else if (atKw(Kw::Function) || atKw(Kw::Sub)) {
                parseProcedure(0, false);
            } else if (atKw(Kw::Property)) {
                parseProcedure(0, true);
            } else if (atKw(Kw::Const)) {
                advance();
                parseConst();
            } else {
                fail(ErrExpectedStatement);
            }
            endStatement();
        }
        m_scope = outer;
        // Cleared so that later declarations outside the class cannot reach it.
        m_class = nullptr;
    }

    // ---- expressions

    // How tightly each operator binds, loosest first. `Not` and negation are prefix levels; every
    // binary level is left-associative.
    enum Level : int {
        ImpLevel, EqvLevel, XorLevel, OrLevel, AndLevel, NotLevel, CompareLevel, ConcatLevel,
        AdditiveLevel, ModLevel, IntDivLevel, MultiplicativeLevel, NegationLevel, PowerLevel, OperandLevel
    };

    // Which node combine builds for the operator.
    enum class Makes : std::uint8_t { Binary, Compare, Is };

    struct BinaryOperator {
        Tok token;        // Tok::Ident for a word operator
        Kw word;
        Level level;
        Makes makes;
        BinOp binOp;
        CompareOp compareOp;
    };

    // For Binary rows compareOp is ignored, and for Compare and Is rows binOp is, as combine
    // shows.
    static constexpr BinaryOperator binaryOperators[] = {
        {Tok::Ident, Kw::Imp, ImpLevel, Makes::Binary, BinOp::Imp, CompareOp::Eq},
        {Tok::Ident, Kw::Eqv, EqvLevel, Makes::Binary, BinOp::Eqv, CompareOp::Eq},
        {Tok::Ident, Kw::Xor, XorLevel, Makes::Binary, BinOp::Xor, CompareOp::Eq},
        {Tok::Ident, Kw::Or, OrLevel, Makes::Binary, BinOp::Or, CompareOp::Eq},
        {Tok::Ident, Kw::And, AndLevel, Makes::Binary, BinOp::And, CompareOp::Eq},
        {Tok::Eq, Kw::None, CompareLevel, Makes::Compare, BinOp::Add, CompareOp::Eq},
        {Tok::Ne, Kw::None, CompareLevel, Makes::Compare, BinOp::Add, CompareOp::Ne},
        {Tok::Lt, Kw::None, CompareLevel, Makes::Compare, BinOp::Add, CompareOp::Lt},
        {Tok::Gt, Kw::None, CompareLevel, Makes::Compare, BinOp::Add, CompareOp::Gt},
        {Tok::Le, Kw::None, CompareLevel, Makes::Compare, BinOp::Add, CompareOp::Le},
        {Tok::Ge, Kw::None, CompareLevel, Makes::Compare, BinOp::Add, CompareOp::Ge},
        {Tok::Ident, Kw::Is, CompareLevel, Makes::Is, BinOp::Add, CompareOp::Eq},
        {Tok::Amp, Kw::None, ConcatLevel, Makes::Binary, BinOp::Concat, CompareOp::Eq},
        {Tok::Plus, Kw::None, AdditiveLevel, Makes::Binary, BinOp::Add, CompareOp::Eq},
        {Tok::Minus, Kw::None, AdditiveLevel, Makes::Binary, BinOp::Sub, CompareOp::Eq},
        {Tok::Ident, Kw::Mod, ModLevel, Makes::Binary, BinOp::Mod, CompareOp::Eq},
        {Tok::Backslash, Kw::None, IntDivLevel, Makes::Binary, BinOp::IntDiv, CompareOp::Eq},
        {Tok::Star, Kw::None, MultiplicativeLevel, Makes::Binary, BinOp::Mul, CompareOp::Eq},
        {Tok::Slash, Kw::None, MultiplicativeLevel, Makes::Binary, BinOp::Div, CompareOp::Eq},
        {Tok::Caret, Kw::None, PowerLevel, Makes::Binary, BinOp::Pow, CompareOp::Eq},
    };

    // The binary operator at the current token, or null.
    const BinaryOperator *binaryOperator() const
    {
        // The first matching row wins; word operators match by keyword.
        for (const BinaryOperator &op : binaryOperators)
            if (cur().type == op.token && (op.token != Tok::Ident || cur().keyword == op.word))
                return &op;
        return nullptr;
    }

    // Counts one level of a recursive production; too deep a nesting is compile error 1001, never
    // an overflow of the stack.
    class Nesting {
    public:
        explicit Nesting(Compiler &compiler) : m_compiler(compiler) { deeper(); }
        // Undoes every level this object counted, including those added by deeper().
        ~Nesting() { m_compiler.m_nesting -= m_levels; }
        Nesting(const Nesting &) = delete;
        Nesting &operator=(const Nesting &) = delete;

        // One level more for what this production builds (a link of an operator chain).
        void deeper()
        {
            ++m_levels;
            if (++m_compiler.m_nesting > MaxNesting)
                m_compiler.fail(ErrCompileOutOfMemory);
        }

    private:
        Compiler &m_compiler;
        int m_levels = 0;
    };

    // expression := subExpression(Imp)
    ExprPtr parseExpr() { return parseSubExpr(ImpLevel); }

    // subExpression(p) := operand { binaryOperator(q >= p) subExpression(q + 1) }
    ExprPtr parseSubExpr(Level least)
    {
        Nesting nesting(*this);
        ExprPtr left = parseOperand();
        // Precedence climbing: an operator binds here only if its level is at least `least`, and
        // its right side is parsed one level tighter, which makes each level left-associative.
        // Example: in `1 + 2 * 3` the right side of + is parsed from ModLevel, which still takes
        // `* 3`, giving 1 + (2 * 3); in `a - b - c` the second - is below ModLevel, giving (a - b)
        // - c.
        while (const BinaryOperator *op = binaryOperator()) {
            if (op->level < least)
                break;
            const qint32 line = cur().line;
            advance();
            nesting.deeper();   // the tree built so far becomes the left operand, one level down
            ExprPtr right = parseSubExpr(static_cast<Level>(op->level + 1));
            left = combine(*op, std::move(left), std::move(right), line);
        }
        return left;
    }

    ExprPtr combine(const BinaryOperator &op, ExprPtr left, ExprPtr right, qint32 line)
    {
        // An Is node keeps its operands as written; comparison and arithmetic nodes drop grouping
        // parentheses and record their quick operands.
        switch (op.makes) {
        case Makes::Binary: return binary(op.binOp, std::move(left), std::move(right), line);
        case Makes::Is: {
            auto e = std::make_unique<IsExpr>();
            e->line = line;
            e->left = std::move(left);
            e->right = std::move(right);
            return e;
        }
        case Makes::Compare: break;
        }
        auto e = std::make_unique<CompareExpr>();
        e->line = line;
        e->op = op.compareOp;
        e->left = unparenthesised(std::move(left));
        e->right = unparenthesised(std::move(right));
        markOperands(*e);
        markQuickOperands(*e);
        return e;
    }

    ExprPtr binary(BinOp op, ExprPtr l, ExprPtr r, qint32 line)
    {
        auto b = std::make_unique<BinaryExpr>();
        b->line = line;
        b->op = op;
        b->left = unparenthesised(std::move(l));
        b->right = unparenthesised(std::move(r));
        markOperands(*b);
        markQuickOperands(*b);
        return b;
    }

    template <class Node>
    static void markQuickOperands(Node &n)
    {
        // Child nodes are built first, so an operand's own quick flags are already set when this
        // runs.
        n.quickLeft = quickOperand(*n.left);
        n.quickRight = quickOperand(*n.right);
        n.quickOperands = isQuick(n.quickLeft) && isQuick(n.quickRight);
    }

    static bool isQuick(const QuickOperand &q) { return q.constant || q.name || q.element || q.binary; }

    // A literal, a plain name, a single-argument call with a literal or name index, or a binary
    // node with quick arithmetic whose own operands are quick, such as the `a + 1` of `(a + 1) *
    // b`.
    static QuickOperand quickOperand(const Expr &e)
    {
        QuickOperand q;
        if (auto *lit = dynamic_cast<const LiteralExpr *>(&e))
            q.constant = &lit->value;
        q.name = dynamic_cast<const NameExpr *>(&e);
        if (auto *call = dynamic_cast<const CallExpr *>(&e); call && (call->indexConstant || call->indexName))
            q.element = call;
        if (auto *b = dynamic_cast<const BinaryExpr *>(&e); b && hasQuickArithmetic(b->op) && b->quickOperands)
            q.binary = b;
        return q;
    }

    // Parentheses around an operand only grouped it.
    static ExprPtr unparenthesised(ExprPtr e)
    {
        // `((a))` becomes `a`; ParenExpr is kept only where it means something, such as a ByVal
        // argument.
        while (auto *paren = dynamic_cast<ParenExpr *>(e.get()))
            e = std::move(paren->inner);
        return e;
    }

    // Operands read in place: a literal or a name on the right, and a name on the left unless
    // reading it in place could see a change made while the right one is evaluated.
    template <class Node>
    static void markOperands(Node &n)
    {
        if (auto *lit = dynamic_cast<LiteralExpr *>(n.right.get()))
            n.rightConstant = &lit->value;
        n.rightName = dynamic_cast<NameExpr *>(n.right.get());
        // A literal or name on the right runs no code, so the left name cannot change in between;
        // for any other right side leftName stays unset.
        if (!n.rightConstant && !n.rightName)
            return;
        n.leftName = dynamic_cast<NameExpr *>(n.left.get());
    }

    // Arguments that can be passed ByRef, and an only argument that can be read in place.
    static void markArguments(CallExpr &call)
    {
        call.argIsName.clear();
        for (const ExprPtr &a : call.args)
            call.argIsName.push_back(dynamic_cast<NameExpr *>(a.get()) ? 1 : 0);
        // Only a single-argument call gets the index shortcuts, as in `a(i)` or `a(3)`.
        if (call.args.size() != 1)
            return;
        if (auto *lit = dynamic_cast<LiteralExpr *>(call.args[0].get()))
            call.indexConstant = &lit->value;
        call.indexName = dynamic_cast<NameExpr *>(call.args[0].get());
    }

    // operand := "Not" subExpression(Compare) | ("-" | "+") subExpression(Negation) | primary
    ExprPtr parseOperand()
    {
        const qint32 line = cur().line;
        if (acceptKw(Kw::Not)) {
            auto u = std::make_unique<UnaryExpr>();
            u->line = line;
            u->negate = false;
            // Not takes its operand from the comparison level, so `Not a = b` is Not (a = b) while
            // `Not a And b` is (Not a) And b.
            u->operand = parseSubExpr(CompareLevel);
            return u;
        }
        // Unary plus leaves no node, and a sign takes its operand from the negation level: `-a *
        // b` is (-a) * b, while `-2 ^ 2` is -(2 ^ 2), -4.
        if (accept(Tok::Plus))
            return parseSubExpr(NegationLevel);
        if (!accept(Tok::Minus))
            return parsePrimary();
        ExprPtr operand = parseSubExpr(NegationLevel);
        // Fold a negative literal so that it stays a hard-typed constant.
        if (auto *lit = dynamic_cast<LiteralExpr *>(operand.get()); lit && lit->value.isNumber()) {
            lit->value = opNegate(lit->value);
            return operand;
        }
        // Anything but a numeric literal gets a negation node.
        auto u = std::make_unique<UnaryExpr>();
        u->line = line;
        u->operand = std::move(operand);
        return u;
    }

    ExprPtr literal(Variant v, qint32 line)
    {
        auto e = std::make_unique<LiteralExpr>(std::move(v));
        e->line = line;
        // The literal's token is consumed here.
        advance();
        return e;
    }

    // primary := literal | "(" expression ")" | True | False | Empty | Null | Nothing | New name | postfix
    ExprPtr parsePrimary()
    {
        const Token &t = cur();
        switch (t.type) {
        case Tok::Number:
        case Tok::String:
        case Tok::Date: return literal(t.value, t.line);
        case Tok::LParen: {
            advance();
            // The parentheses stay as a node: operators strip them, while in an argument list they
            // make it ByVal.
            auto p = std::make_unique<ParenExpr>();
            p->line = t.line;
            p->inner = parseExpr();
            expect(Tok::RParen, ErrExpectedRParen);
            return p;
        }
        // A leading dot is a With member and is valid only inside With.
        case Tok::Dot:
            if (m_withDepth > 0)
                return parsePostfix(SIZE_MAX);
            fail(ErrExpectedExpression);
        case Tok::Ident: break;
        default: fail(ErrExpectedExpression);
        }
        switch (t.keyword) {
        case Kw::True: return literal(Variant(true), t.line);
        case Kw::False: return literal(Variant(false), t.line);
        case Kw::Empty: return literal(Variant(), t.line);
        case Kw::Null: return literal(Variant::null(), t.line);
        case Kw::Nothing: return literal(Variant::nothing(), t.line);
        case Kw::New: {
            advance();
            const Token name = identifier();
            auto e = std::make_unique<NewExpr>();
            e->line = t.line;
            e->name = name.text;
            // The class is looked up later by its lower-case key.
            e->key = name.text.toLower();
            return e;
        }
        case Kw::Me:
            if (!meAllowed())
                fail(ErrInvalidMe);
            return parsePostfix(SIZE_MAX);
        default:
            if (!isContextualKeyword(t.keyword))
                fail(ErrExpectedExpression);
            return parsePostfix(SIZE_MAX);
        }
    }

    // parenArguments := "(" [[expression] {"," [expression]}] ")"
    ExprList parseParenArguments()
    {
        ExprList args;
        expect(Tok::LParen, ErrExpectedLParen);
        // `()` is a call with no arguments.
        if (accept(Tok::RParen))
            return args;
        for (;;) {
            // Empty positions become missing arguments: `f(, 2)` gives missing, 2 and `f(1, )`
            // gives 1, missing.
            if (at(Tok::Comma) || at(Tok::RParen))
                args.push_back(std::make_unique<MissingExpr>());
            else
                args.push_back(parseExpr());
            if (!accept(Tok::Comma))
                break;
        }
        expect(Tok::RParen, ErrExpectedRParen);
        return args;
    }

    // postfix := (name | "." name | Me) [parenArguments] {"." name [parenArguments] | parenArguments}
    // Stops before the token at index `stop` (used to read `Foo (a), b` as a call with two
    // arguments).
    ExprPtr parsePostfix(std::size_t stop)
    {
        Nesting nesting(*this);
        const Token start = cur();
        ExprPtr e;
        // m_lastParen, m_lastParenCount and m_lastParenIsLast describe the latest parenthesised
        // group and whether it ends the postfix; parseSimpleStatement reads them.
        m_lastParenIsLast = false;
        if (at(Tok::Dot)) {
            // .member inside With: a member of the With object.
            advance();
            auto holder = std::make_unique<NameExpr>();
            holder->line = start.line;
            // A copy of the innermost With holder's Binding, already bound by parseWith, so it is
            // not recorded for resolution.
            holder->binding = *m_withHolders.back();
            const Token member = memberName();
            auto m = std::make_unique<MemberExpr>();
            m->line = member.line;
            m->targetName = holder.get();
            m->target = std::move(holder);
            m->name = member.text;
            // A group at index `stop` is left unread for the bare arguments.
            if (at(Tok::LParen) && m_pos != stop) {
                m_lastParen = m_pos;
                m->args = parseParenArguments();
                m_lastParenCount = m->args.size();
                m_lastParenIsLast = true;
            }
            e = std::move(m);
        } else if (atKw(Kw::Me)) {
            advance();
            auto me = std::make_unique<MeExpr>();
            me->line = start.line;
            e = std::move(me);
        } else {
            const Token name = identifier();
            // No space check here, so `Foo (a)` is a call with one argument.
            if (at(Tok::LParen) && m_pos != stop) {
                auto call = std::make_unique<CallExpr>();
                call->line = name.line;
                m_lastParen = m_pos;
                call->args = parseParenArguments();
                m_lastParenCount = call->args.size();
                m_lastParenIsLast = true;
                bind(call->binding, name, true, false);
                markArguments(*call);
                e = std::move(call);
            } else {
                auto n = std::make_unique<NameExpr>();
                n->line = name.line;
                bind(n->binding, name, false, false);
                e = std::move(n);
            }
        }
        for (;;) {
            // Inside With, a dot with a space before it starts a new `.member` rather than
            // continuing this one, so it can be an argument.
            if (at(Tok::Dot) && !(cur().spaceBefore && m_withDepth > 0)) {
                nesting.deeper();   // a member of what came before, one level down
                advance();
                const Token member = memberName();
                auto m = std::make_unique<MemberExpr>();
                m->line = member.line;
                m->targetName = dynamic_cast<const NameExpr *>(e.get());
                m->target = std::move(e);
                m->name = member.text;
                // The new member has no parentheses yet.
                m_lastParenIsLast = false;
                if (at(Tok::LParen) && m_pos != stop) {
                    m_lastParen = m_pos;
                    m->args = parseParenArguments();
                    m_lastParenCount = m->args.size();
                    m_lastParenIsLast = true;
                }
                e = std::move(m);
                continue;
            }
            // A group straight after what came before indexes its result, as the second group of
            // `a(1)(2)`; a group after a space is left for the caller.
            if (at(Tok::LParen) && m_pos != stop && !cur().spaceBefore) {
                nesting.deeper();
                auto apply = std::make_unique<ApplyExpr>();
                apply->line = cur().line;
                apply->target = std::move(e);
                m_lastParen = m_pos;
                apply->args = parseParenArguments();
                m_lastParenCount = apply->args.size();
                m_lastParenIsLast = true;
                e = std::move(apply);
                continue;
            }
            return e;
        }
    }

    struct GlobalArray {
        QString key;
        std::vector<qint32> bounds;
        bool dynamic;
    };

    std::vector<Token> m_tokens;
    std::size_t m_pos = 0;
    Module &m_module;
    std::unique_ptr<CompiledBlock> m_block;
    std::vector<std::unique_ptr<Scope>> m_scopes;
    Scope *m_global = nullptr;
    Scope *m_scope = nullptr;
    // Every name use of the block in text order, resolved by resolveAll.
    std::vector<NameRef> m_refs;
    // Lower-case key to spelling of the names this block defines in the module.
    QHash<QString, QString> m_blockNames;
    QSet<QString> m_blockVariables;
    std::vector<std::pair<QString, Variant>> m_blockConstants;
    std::vector<std::pair<QString, std::shared_ptr<ClassDef>>> m_blockClasses;
    std::vector<std::pair<QString, std::shared_ptr<Procedure>>> m_blockProcedures;
    // Arrays of global code, turned into the block's arrays by resolveAll.
    std::vector<GlobalArray> m_globalArrays;
    ClassDef *m_class = nullptr;   // the class being compiled
    bool m_memberPublic = true;    // what the visibility before a class member says
    bool m_memberDefault = false;
    const Procedure *m_enclosing = nullptr;   // the procedure running Execute or Eval
    CallNames *m_call = nullptr;              // the names of that procedure's running call
    QHash<QString, QString> m_callDeclared;   // the block's variables and constants that go there
    // The holders of the open With statements, innermost last.
    std::vector<Binding *> m_withHolders;
    ExitContext m_exits;
    // Function, Sub or Property while a procedure body is parsed; None in global code.
    Kw m_procKind = Kw::None;
    int m_withDepth = 0;
    // How many single-line Ifs are open, which lets Else end a statement.
    int m_singleLineIf = 0;
    // The current nesting depth, checked against MaxNesting by Nesting.
    int m_nesting = 0;
    bool m_optionExplicit = false;
    std::size_t m_lastParen = SIZE_MAX;
    std::size_t m_lastParenCount = 0;
    bool m_lastParenIsLast = false;

    // Me is valid in a class body or method, or in Execute code run for a procedure of a class.
    bool meAllowed() const { return m_scope->inClass || (m_enclosing && m_enclosing->owner); }
};

} // namespace

std::unique_ptr<CompiledBlock> compileBlock(const QString &source, Module &module, const Procedure *enclosing,
                                            CallNames *call)
{
    // A fresh Compiler compiles each text; without an enclosing procedure the text is plain global
    // code.
    return Compiler(source, module, enclosing, call).run();
}

ExprPtr compileExpression(const QString &source, Module &module, const Procedure *enclosing, CallNames *call,
                          std::unique_ptr<CompiledBlock> &block)
{
    // block receives what resolveAll filled, such as module globals the expression's names
    // created, ready for install.
    return Compiler(source, module, enclosing, call).runExpression(block);
}

} // namespace Script
