#pragma once

#include "platform/script/Operators.h"
#include "platform/script/Variant.h"

#include <QHash>
#include <QString>
#include <memory>
#include <vector>

namespace Script {

struct Context;
struct Procedure;
struct Builtin;
struct ClassDef;

// A module-level name: a variable, a constant, a procedure or a class. Its address never
// changes, so compiled code holds it directly; a later block that defines the same procedure
// name replaces `proc` in place.
struct Global {
    QString name;
    Variant value;
    std::shared_ptr<Procedure> proc;
    bool declared = false;     // Dim, Const, a procedure, or assigned by global code
    bool isConst = false;
    bool isClass = false;
    std::shared_ptr<ClassDef> cls;
};

// Where a name leads, fixed when its block is compiled.
struct Binding {
    // Field and Member: a variable or another member of the class whose method is running.
    // CallName: a name that Execute may declare while the procedure runs: the running call's
    // variable of that name when there is one, else the global.
    enum class Kind : std::uint8_t { Unresolved, Local, Global, Builtin, Literal, Undefined, Field, Member, CallName };
    Kind kind = Kind::Unresolved;
    qint32 slot = 0;   // Local: the frame slot; Field: the field; Member: the member
    Global *global = nullptr;
    const Builtin *builtin = nullptr;
    Variant literal;
    QString name;   // as written, for messages
    QString key;    // CallName: the name in lower case; `slot` is the frame's CallNames slot
};

struct Expr {
    virtual ~Expr() = default;
    virtual Variant eval(Context &ctx) const = 0;
    // The truth of the value as a condition (If, While): Null and Empty are false.
    virtual bool evalCondition(Context &ctx) const;
    // The variable an argument names, for passing ByRef; null when it is no plain variable.
    virtual Variant *reference(Context &) const { return nullptr; }
    // A literal or constant ("hard" typed) for comparisons.
    virtual bool isHard() const { return false; }
    qint32 line = 0;
    // The few nodes that the evaluator's hot paths run without a virtual call.
    enum class Form : std::uint8_t { Other, Binary, Compare };
    Form form = Form::Other;
};
using ExprPtr = std::unique_ptr<Expr>;
using ExprList = std::vector<ExprPtr>;

enum class Flow : std::uint8_t { Normal, ExitDo, ExitFor, ExitProc };

struct Stmt {
    virtual ~Stmt() = default;
    virtual Flow exec(Context &ctx) const = 0;
    qint32 line = 0;
};
using StmtPtr = std::unique_ptr<Stmt>;

// A statement list: runs each statement, handing run-time errors to On Error Resume Next.
struct Block {
    std::vector<StmtPtr> stmts;
    Flow exec(Context &ctx) const;
};

// A fixed-size array created when its scope starts (Dim a(3, 4)).
struct ArrayInit {
    qint32 slot = 0;
    Global *global = nullptr;
    std::vector<qint32> bounds;
    bool dynamic = false;   // Dim a(): an array without elements yet
};

struct Procedure {
    QString name;
    bool isFunction = false;
    std::vector<std::uint8_t> byRef;   // per parameter: 1 when ByRef
    qint32 frameSize = 1;      // slot 0 is the return value, parameters follow
    std::vector<ArrayInit> arrays;
    Block body;
    qint32 line = 0;
    // Its names, for code that Execute and Eval compile while it runs.
    QHash<QString, qint32> localNames;
    QHash<QString, Variant> constants;
    ClassDef *owner = nullptr;   // the class of a method
    qint32 returnsField = -1;    // a getter whose whole body is `Name = field`: that field
    qint32 callNamesSlot = -1;   // when it runs Execute or Eval: the hidden slot of the call's CallNames
};

// ---- expressions

struct LiteralExpr : Expr {
    explicit LiteralExpr(Variant v) : value(std::move(v)) {}
    Variant eval(Context &) const override { return value; }
    bool isHard() const override { return true; }
    Variant value;
};

// A name read without arguments: a variable, a constant, or a call of a procedure that takes none.
struct NameExpr : Expr {
    Variant eval(Context &ctx) const override;
    Variant *reference(Context &ctx) const override;
    bool isHard() const override { return binding.kind == Binding::Kind::Literal; }
    Binding binding;
};

// name(args): an array element, a procedure or built-in call, or a default member of an object.
struct CallExpr : Expr {
    Variant eval(Context &ctx) const override;
    Binding binding;
    ExprList args;
    std::vector<std::uint8_t> argIsName;   // per argument: 1 when it is a plain name (ByRef-able)
    // The one argument when it is a literal or a plain name: an index that can be read in place.
    const Variant *indexConstant = nullptr;
    const NameExpr *indexName = nullptr;
};

// The member of a script class that one place in the code reached last, so that a loop does not
// look its name up again.
struct MemberCache {
    mutable const ClassDef *cls = nullptr;
    mutable qint32 member = -1;
};

// target.name or target.name(args).
struct MemberExpr : Expr {
    Variant eval(Context &ctx) const override;
    ExprPtr target;
    const NameExpr *targetName = nullptr;   // the target when it is a plain name
    QString name;
    ExprList args;
    MemberCache cache;
};

// (expr) applied to the result of a call: f(1)(2).
struct ApplyExpr : Expr {
    Variant eval(Context &ctx) const override;
    ExprPtr target;
    ExprList args;
};

struct ParenExpr : Expr {
    Variant eval(Context &ctx) const override { return inner->eval(ctx); }
    bool isHard() const override { return inner->isHard(); }
    ExprPtr inner;
};

// An omitted argument: f(1, , 3).
struct MissingExpr : Expr {
    Variant eval(Context &) const override { return Variant::missing(); }
};

enum class BinOp : std::uint8_t { Add, Sub, Mul, Div, IntDiv, Mod, Pow, Concat, And, Or, Xor, Eqv, Imp };

// The operators whose Integer and Long operands are worked out in place, without the general rules.
constexpr bool hasQuickArithmetic(BinOp op)
{
    return op == BinOp::Add || op == BinOp::Sub || op == BinOp::Mul || op == BinOp::Mod;
}

struct BinaryExpr;

// An operand of whole-number arithmetic and comparisons that is read without evaluating
// anything: a literal, a name, an element a(i) or a function that only reads its one variable,
// Len(s), or such arithmetic itself. All null: the operand needs evaluating.
struct QuickOperand {
    const Variant *constant = nullptr;
    const NameExpr *name = nullptr;
    const CallExpr *element = nullptr;
    const BinaryExpr *binary = nullptr;
};

struct BinaryExpr final : Expr {
    BinaryExpr() { form = Form::Binary; }
    Variant eval(Context &ctx) const override;
    // Longer quick chains, else the general case: operands evaluated into temporaries.
    [[gnu::noinline]] Variant evalOperands(Context &ctx) const;
    BinOp op = BinOp::Add;
    ExprPtr left, right;
    const Variant *rightConstant = nullptr;   // the right operand when it is a literal
    const NameExpr *leftName = nullptr;       // operands that are plain names, read in place
    const NameExpr *rightName = nullptr;
    // Both operands as whole-number arithmetic reads them: nothing is evaluated before all are
    // read, so the left one is read in place whatever the right one is.
    QuickOperand quickLeft, quickRight;
    bool quickOperands = false;   // neither is all null
};

struct CompareExpr final : Expr {
    CompareExpr() { form = Form::Compare; }
    Variant eval(Context &ctx) const override;
    bool evalCondition(Context &ctx) const override;
    [[gnu::noinline]] bool conditionOfOperands(Context &ctx) const;
    CompareOp op = CompareOp::Eq;
    ExprPtr left, right;
    const Variant *rightConstant = nullptr;
    const NameExpr *leftName = nullptr;
    const NameExpr *rightName = nullptr;
    QuickOperand quickLeft, quickRight;
    bool quickOperands = false;
};

struct IsExpr : Expr {
    Variant eval(Context &ctx) const override;
    ExprPtr left, right;
};

struct UnaryExpr : Expr {
    Variant eval(Context &ctx) const override;
    bool negate = true;   // false: Not
    ExprPtr operand;
};

// New name: an instance of a script class, or of RegExp.
struct NewExpr : Expr {
    Variant eval(Context &ctx) const override;
    QString key;    // lower case
    QString name;   // as written
};

// Me: the instance whose method is running.
struct MeExpr : Expr {
    Variant eval(Context &ctx) const override;
};

// ---- statements

// An assignment target: a variable, an element or default member, or an object's member.
struct Target {
    enum class Kind : std::uint8_t { Name, Index, Member } kind = Kind::Name;
    Binding binding;     // Name, Index
    ExprPtr object;      // Member
    QString member;      // Member
    ExprList args;       // Index, Member
    MemberCache cache;   // Member
};

struct AssignStmt : Stmt {
    Flow exec(Context &ctx) const override;
    bool isSet = false;
    Target target;
    ExprPtr value;
    const NameExpr *valueName = nullptr;   // the value when it is a plain name
    // `s = s & x & y` where each piece is a literal or a name: the pieces are appended to s in
    // place when s holds a string and every piece a plain value.
    struct AppendPiece {
        const Variant *constant = nullptr;
        const NameExpr *name = nullptr;
    };
    static constexpr std::size_t MaxAppendPieces = 8;
    std::vector<AppendPiece> appendPieces;
    bool appendInPlace(Context &ctx, Variant &var) const;
    // The general case, also when a piece turns out to be no plain value.
    [[gnu::noinline]] Flow assign(Context &ctx) const;
};

// A call as a statement: `Foo a, b`, `Call Foo(a)`, `obj.Method a`.
struct CallStmt : Stmt {
    Flow exec(Context &ctx) const override;
    void setCall(ExprPtr e);
    ExprPtr call;   // a NameExpr, CallExpr, MemberExpr or ApplyExpr evaluated as a method call
    const MemberExpr *member = nullptr;   // the call when it is one of these
    const NameExpr *name = nullptr;
};

struct IfStmt : Stmt {
    Flow exec(Context &ctx) const override;
    std::vector<ExprPtr> conditions;
    std::vector<Block> branches;
    Block elseBranch;
};

struct ForStmt : Stmt {
    Flow exec(Context &ctx) const override;
    Binding counter;
    ExprPtr from, to, step;
    Block body;
};

struct ForEachStmt : Stmt {
    Flow exec(Context &ctx) const override;
    Binding element;
    ExprPtr collection;
    Block body;
};

struct DoStmt : Stmt {
    Flow exec(Context &ctx) const override;
    ExprPtr condition;        // may be null
    bool until = false;
    bool testFirst = true;
    bool isWhileWend = false; // Exit Do does not apply
    Block body;
};

struct SelectStmt : Stmt {
    Flow exec(Context &ctx) const override;
    ExprPtr subject;
    std::vector<ExprList> cases;
    std::vector<Block> branches;
    Block elseBranch;
    bool hasElse = false;
};

struct WithStmt : Stmt {
    Flow exec(Context &ctx) const override;
    Binding holder;   // the hidden variable that keeps the object
    ExprPtr object;
    Block body;
};

struct ExitStmt : Stmt {
    Flow exec(Context &) const override { return flow; }
    Flow flow = Flow::ExitProc;
};

struct OnErrorStmt : Stmt {
    Flow exec(Context &ctx) const override;
    bool resumeNext = true;
};

struct ReDimStmt : Stmt {
    Flow exec(Context &ctx) const override;
    bool preserve = false;
    std::vector<Binding> variables;
    std::vector<ExprList> bounds;
};

struct EraseStmt : Stmt {
    Flow exec(Context &ctx) const override;
    Binding variable;
};

} // namespace Script
