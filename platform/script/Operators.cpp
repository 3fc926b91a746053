/*
 * Implements the VBScript arithmetic, concatenation, logical and comparison operators on Variant
 * values. Each public operator dereferences its operands, takes a fast path when both are whole
 * numbers, lets Null through, and otherwise goes to toNum, which reduces each operand to a Rank
 * plus an integer or a double. Integer results go through integral, which picks the narrowest of
 * Byte, Integer, Long or Double that holds them. Non-integer results go through floating, which
 * raises overflow on infinity or NaN and keeps Currency, Single or Date where the rank calls for
 * it. Comparisons reduce to compareValues, and opCompare turns its -1, 0, 1 or CompareNull result
 * into a Boolean or Null.
 */
#include "platform/script/Operators.h"

#include "platform/script/Coerce.h"
#include "platform/script/ScriptErrors.h"
#include "platform/script/ScriptObject.h"

#include <cmath>

namespace Script {

namespace {

using T = Variant::Type;

// Rank of a numeric operand: Byte 0, Integer 1, Long 2, Currency 3, Single 4, Double 5, Date 6.
enum Rank { RByte, RInteger, RLong, RCurrency, RSingle, RDouble, RDate };

// A numeric operand reduced to its rank and one value: `i` holds it for Byte, Integer and Long,
// and `d` for Currency and above. asDouble reads whichever field the rank selects, so the other
// field is left at zero.
struct Num {
    Rank rank;
    qint64 i;   // for integral ranks
    double d;   // for the others
};

Num toNum(const Variant &value)
{
    const Variant &v = value.type() == T::Object ? defaultValue(value) : value;
    switch (v.type()) {
    case T::Empty: return {RInteger, 0, 0};
    case T::Boolean: return {RInteger, v.boolValue() ? -1 : 0, 0};
    case T::Byte: return {RByte, v.longValue(), 0};
    case T::Integer: return {RInteger, v.longValue(), 0};
    case T::Long: return {RLong, v.longValue(), 0};
    case T::Currency: return {RCurrency, 0, v.doubleValue()};
    case T::Single: return {RSingle, 0, v.doubleValue()};
    case T::Double: return {RDouble, 0, v.doubleValue()};
    case T::Date: return {RDate, 0, v.doubleValue()};
    case T::String: return {RDouble, 0, toDouble(v)};
    default: throw runtimeError(ErrTypeMismatch);
    }
}

double asDouble(const Num &n)
{
    return n.rank <= RLong ? static_cast<double>(n.i) : n.d;
}

// An integral result in the narrowest type at least as wide as `rank` that holds it.
Variant integral(qint64 value, Rank rank)
{
    // Rank only sets the narrowest type tried: Byte 200 + Byte 100 = 300 fails the Byte test and
    // becomes Integer, Integer 30000 + 30000 = 60000 becomes Long, and a Long rank never yields an
    // Integer. A value past 32 bits becomes Double.
    if (rank == RByte && value >= 0 && value <= 255)
        return Variant::byte(static_cast<quint8>(value));
    if (rank <= RInteger && value >= -32768 && value <= 32767)
        return Variant::integer(static_cast<qint16>(value));
    if (value >= INT32_MIN && value <= INT32_MAX)
        return Variant(static_cast<qint32>(value));
    return Variant(static_cast<double>(value));
}

// Infinity or NaN raises overflow. Currency, Single and Date ranks keep their type, and every
// other rank gives Double.
Variant floating(double value, Rank rank)
{
    if (!std::isfinite(value))
        throw runtimeError(ErrOverflow);
    switch (rank) {
    case RCurrency: return Variant::currency(value);
    case RSingle: return Variant::single(static_cast<float>(value));
    case RDate: return Variant::date(value);
    default: return Variant(value);
    }
}

enum class Arith { Add, Sub, Mul };

// The result rank is the wider of the two operand ranks. Up to Long the operation runs in 64 bits,
// which two 32-bit operands cannot overflow even when multiplied, and integral then narrows the
// result.
Variant arithmetic(Arith op, const Variant &a, const Variant &b)
{
    const Num x = toNum(a);
    const Num y = toNum(b);
    Rank rank = std::max(x.rank, y.rank);
    if (rank <= RLong) {
        const qint64 r = op == Arith::Add ? x.i + y.i : op == Arith::Sub ? x.i - y.i : x.i * y.i;
        return integral(r, rank);
    }
    // Date survives only in addition and in Date minus a number: Date times anything, and Date
    // minus Date, give Double.
    if (rank == RDate && (op == Arith::Mul || (op == Arith::Sub && x.rank == RDate && y.rank == RDate)))
        rank = RDouble;
    // Single mixed with Currency has rank Single by the max, but the result is made Double
    // instead.
    if (rank == RSingle && (x.rank == RCurrency || y.rank == RCurrency))
        rank = RDouble;
    const double p = asDouble(x);
    const double q = asDouble(y);
    return floating(op == Arith::Add ? p + q : op == Arith::Sub ? p - q : p * q, rank);
}

const Variant &plain(const Variant &v)
{
    return v.deref();
}

// Meant for operands that passed isWholeNumber: every whole type other than Byte and Integer is
// ranked Long.
Rank wholeRank(const Variant &v)
{
    return v.type() == T::Byte ? RByte : v.type() == T::Integer ? RInteger : RLong;
}

bool bothWhole(const Variant &a, const Variant &b)
{
    return a.isWholeNumber() && b.isWholeNumber();
}

Rank wholeRank(const Variant &a, const Variant &b)
{
    return std::max(wholeRank(a), wholeRank(b));
}

} // namespace

// The order of the tests matters. The whole-number and Double fast paths come first, then Null,
// then + joins two strings (or a string and Empty) as text, and only mixed cases go numeric. So
// "1" + "2" is "12", "1" + 2 is Double 3 through toNum, and Empty + "a" returns "a" unchanged.
Variant opAdd(const Variant &av, const Variant &bv)
{
    const Variant &a = plain(av);
    const Variant &b = plain(bv);
    if (bothWhole(a, b))
        return integral(qint64(a.longValue()) + b.longValue(), wholeRank(a, b));
    if (a.type() == T::Double && b.type() == T::Double)
        return Variant(a.doubleValue() + b.doubleValue());
    if (a.isNull() || b.isNull())
        return Variant::null();
    if (a.isString() && (b.isString() || b.isEmpty()))
        return Variant(a.stringValue() + (b.isString() ? b.stringValue() : QString()));
    if (a.isEmpty() && b.isString())
        return b;
    return arithmetic(Arith::Add, a, b);
}

// Unlike opAdd, strings are never joined here: "5" - "2" goes through toNum and gives Double 3.
Variant opSubtract(const Variant &av, const Variant &bv)
{
    const Variant &a = plain(av);
    const Variant &b = plain(bv);
    if (bothWhole(a, b))
        return integral(qint64(a.longValue()) - b.longValue(), wholeRank(a, b));
    if (a.isNull() || b.isNull())
        return Variant::null();
    return arithmetic(Arith::Sub, a, b);
}

Variant opMultiply(const Variant &av, const Variant &bv)
{
    const Variant &a = plain(av);
    const Variant &b = plain(bv);
    // Long 65536 * Long 65536 = 4294967296 does not fit in 32 bits, so it comes back as Double.
    if (bothWhole(a, b))
        return integral(qint64(a.longValue()) * b.longValue(), wholeRank(a, b));
    if (a.isNull() || b.isNull())
        return Variant::null();
    return arithmetic(Arith::Mul, a, b);
}

// Always divides as doubles and returns Double, so 6 / 3 is Double 2. Division by zero raises
// division by zero, except 0 / 0, which raises overflow.
Variant opDivide(const Variant &av, const Variant &bv)
{
    const Variant &a = plain(av);
    const Variant &b = plain(bv);
    if (a.isNull() || b.isNull())
        return Variant::null();
    const double p = asDouble(toNum(a));
    const double q = asDouble(toNum(b));
    if (q == 0)
        throw runtimeError(p == 0 ? ErrOverflow : ErrDivisionByZero);
    return floating(p / q, RDouble);
}

namespace {

// The operands of \ and Mod: rounded half to even to Integer or Long.
Rank integralOperands(const Variant &a, const Variant &b, qint64 &x, qint64 &y)
{
    const Num n = toNum(a);
    const Num m = toNum(b);
    x = n.rank <= RLong ? n.i : roundLong(n.d);
    y = m.rank <= RLong ? m.i : roundLong(m.d);
    const Rank rank = std::max(n.rank, m.rank);
    return rank <= RInteger ? rank : RLong;
}

} // namespace

Variant opIntDivide(const Variant &av, const Variant &bv)
{
    const Variant &a = plain(av);
    const Variant &b = plain(bv);
    if (a.isNull() || b.isNull())
        return Variant::null();
    qint64 x, y;
    const Rank rank = integralOperands(a, b, x, y);
    if (y == 0)
        throw runtimeError(ErrDivisionByZero);
    return integral(x / y, rank);
}

Variant opMod(const Variant &av, const Variant &bv)
{
    const Variant &a = plain(av);
    const Variant &b = plain(bv);
    if (a.isNull() || b.isNull())
        return Variant::null();
    // The fast path is skipped for a zero divisor so that the general path raises division by
    // zero. The sign of the result follows the dividend, as C++ % does: -7 Mod 3 is -1.
    if (bothWhole(a, b) && b.longValue() != 0)
        return integral(qint64(a.longValue()) % b.longValue(), wholeRank(a, b));
    qint64 x, y;
    const Rank rank = integralOperands(a, b, x, y);
    if (y == 0)
        throw runtimeError(ErrDivisionByZero);
    return integral(x % y, rank);
}

Variant opPower(const Variant &av, const Variant &bv)
{
    const Variant &a = plain(av);
    const Variant &b = plain(bv);
    if (a.isNull() || b.isNull())
        return Variant::null();
    const double p = asDouble(toNum(a));
    const double q = asDouble(toNum(b));
    // Both checks run before std::pow, so a negative base with a fractional exponent raises
    // invalid call and zero to a negative power raises division by zero. Other infinities are
    // caught by floating, and the result is always Double: 2 ^ 3 is Double 8.
    if (p < 0 && q != std::trunc(q))
        throw runtimeError(ErrInvalidCall);
    if (p == 0 && q < 0)
        throw runtimeError(ErrDivisionByZero);
    return floating(std::pow(p, q), RDouble);
}

Variant opNegate(const Variant &av)
{
    const Variant &a = plain(av);
    if (a.isNull())
        return Variant::null();
    const Num n = toNum(a);
    if (n.rank <= RLong)
        return integral(-n.i, n.rank == RByte ? RInteger : n.rank);
    return floating(-n.d, n.rank);
}

// Null joins as an empty string, and only Null & Null gives Null: Null & "a" is "a", and 1 & 2 is
// "12" through toString.
Variant opConcat(const Variant &av, const Variant &bv)
{
    const Variant &a = plain(av);
    const Variant &b = plain(bv);
    if (a.isNull() && b.isNull())
        return Variant::null();
    if (a.isString() && b.isString())
        return Variant(a.stringValue() + b.stringValue());
    QString left = a.isNull() ? QString() : toString(a);
    if (b.isNull())
        return Variant(std::move(left));
    return Variant(left.append(b.isString() ? b.stringValue() : toString(b)));
}

namespace {

// Logical operators work on Booleans, and bitwise on integers otherwise.
enum class Logic { And, Or, Xor, Eqv, Imp };

// Works bitwise in two's complement, with True as -1 (all bits set). Eqv is the complement of Xor,
// and Imp is (Not x) Or y.
qint64 bits(Logic op, qint64 x, qint64 y)
{
    switch (op) {
    case Logic::And: return x & y;
    case Logic::Or: return x | y;
    case Logic::Xor: return x ^ y;
    case Logic::Eqv: return ~(x ^ y);
    case Logic::Imp: return ~x | y;
    }
    return 0;
}

// A Boolean counts as Integer -1 or 0, so True And 5 works bitwise at Integer rank. Currency,
// Single, Double, Date and strings are rounded to a Long operand.
qint64 logicOperand(const Variant &v, Rank &rank)
{
    if (v.type() == T::Boolean) {
        rank = RInteger;
        return v.boolValue() ? -1 : 0;
    }
    const Num n = toNum(v);
    rank = n.rank <= RLong ? n.rank : RLong;
    return n.rank <= RLong ? n.i : roundLong(n.d);
}

Variant logical(Logic op, const Variant &av, const Variant &bv)
{
    const Variant &a = plain(av);
    const Variant &b = plain(bv);
    // For -1 and 0, bits gives only -1 or 0, so != 0 maps the result back to True or False.
    if (a.type() == T::Boolean && b.type() == T::Boolean)
        return Variant(bits(op, a.boolValue() ? -1 : 0, b.boolValue() ? -1 : 0) != 0);
    if (a.isNull() || b.isNull()) {
        // Three-valued logic: a known side may decide the result alone.
        const Variant &known = a.isNull() ? b : a;
        if (known.isNull())
            return Variant::null();
        // With Null as unknown, False And Null is False, True Or Null is True, and False Imp Null
        // and Null Imp True are True. Every other case stays Null. A non-Boolean side decides the
        // same way only when it is exactly 0 or -1, and then it keeps its integer rank.
        Rank r;
        const qint64 k = logicOperand(known, r);
        if (op == Logic::And && k == 0)
            return known.type() == T::Boolean ? Variant(false) : integral(0, r);
        if (op == Logic::Or && k == -1)
            return known.type() == T::Boolean ? Variant(true) : integral(-1, r);
        if (op == Logic::Imp && ((!a.isNull() && k == 0) || (a.isNull() && k == -1)))
            return known.type() == T::Boolean ? Variant(true) : integral(-1, r);
        return Variant::null();
    }
    Rank ra, rb;
    const qint64 x = logicOperand(a, ra);
    const qint64 y = logicOperand(b, rb);
    const Rank rank = std::max(ra, rb);
    const qint64 r = bits(op, x, y);
    // Each cast keeps only the bits of the result rank: for Byte 5 Eqv Byte 3, ~(5 ^ 3) is -7,
    // which the cast turns into Byte 249.
    return rank == RByte ? Variant::byte(static_cast<quint8>(r))
           : rank == RInteger ? Variant::integer(static_cast<qint16>(r))
                              : Variant(static_cast<qint32>(r));
}

} // namespace

// Booleans are negated logically, and numbers are complemented within their own width. Not Byte 0
// is Byte 255, Not Integer 0 is Integer -1, and Not Double 1.4 rounds to 1 and gives Long -2.
Variant opNot(const Variant &av)
{
    const Variant &a = plain(av);
    if (a.type() == T::Boolean)
        return Variant(!a.boolValue());
    if (a.isNull())
        return Variant::null();
    Rank r;
    const qint64 x = logicOperand(a, r);
    return r == RByte ? Variant::byte(static_cast<quint8>(~x))
           : r == RInteger ? Variant::integer(static_cast<qint16>(~x))
                           : Variant(static_cast<qint32>(~x));
}

Variant opAnd(const Variant &a, const Variant &b) { return logical(Logic::And, a, b); }
Variant opOr(const Variant &a, const Variant &b) { return logical(Logic::Or, a, b); }
Variant opXor(const Variant &a, const Variant &b) { return logical(Logic::Xor, a, b); }
Variant opEqv(const Variant &a, const Variant &b) { return logical(Logic::Eqv, a, b); }
Variant opImp(const Variant &a, const Variant &b) { return logical(Logic::Imp, a, b); }

namespace {

int sign(double d)
{
    return d < 0 ? -1 : d > 0 ? 1 : 0;
}

// QString::compare may return any magnitude, so it is reduced to -1, 0 or 1. textCompare selects a
// case-insensitive comparison.
int compareText(const QString &a, const QString &b, bool textCompare)
{
    const int c = textCompare ? QString::compare(a, b, Qt::CaseInsensitive) : QString::compare(a, b);
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

} // namespace

// The cases are tried in order: two whole numbers compare directly, objects are replaced by their
// default values and compared again, Null gives CompareNull, arrays raise type mismatch, two
// strings compare as text, and a string against a non-string follows the hard-operand rules.
// Anything left compares as doubles.
int compareValues(const Variant &av, const Variant &bv, bool hardA, bool hardB, bool textCompare)
{
    const Variant &a = av.deref();
    const Variant &b = bv.deref();
    if (bothWhole(a, b))
        return a.longValue() < b.longValue() ? -1 : a.longValue() > b.longValue() ? 1 : 0;
    if (a.isObject() || b.isObject())
        return compareValues(defaultValue(a), defaultValue(b), hardA, hardB, textCompare);
    if (a.isNull() || b.isNull())
        return CompareNull;
    if (a.isArray() || b.isArray())
        throw runtimeError(ErrTypeMismatch);
    const bool aText = a.isString();
    const bool bText = b.isString();
    if (aText && bText)
        return compareText(a.stringValue(), b.stringValue(), textCompare);
    if (aText || bText) {
        const Variant &text = aText ? a : b;
        const Variant &other = aText ? b : a;
        const bool textHard = aText ? hardA : hardB;
        const bool otherHard = aText ? hardB : hardA;
        // Take a number variable holding 10 compared with the literal "9": the text side is hard
        // and the other is not, so 10 becomes text and "9" against "10" compares as strings.
        // Against the number literal 9 instead, a string variable "10" is turned into a double and
        // 10 > 9.
        int c;
        if (other.isEmpty())
            c = compareText(text.stringValue(), QString(), textCompare);
        else if (textHard && !otherHard)
            c = compareText(text.stringValue(), toString(other), textCompare);
        else if (otherHard && !textHard)
            c = sign(toDouble(text) - toDouble(other));
        else if (textHard && otherHard)
            c = compareText(text.stringValue(), toString(other), textCompare);
        else
            c = 1;   // a number is less than any string
        // c was worked out with the string on the left, so it is negated when the string was b.
        return aText ? c : -c;
    }
    const double x = toDouble(a);
    const double y = toDouble(b);
    return x < y ? -1 : x > y ? 1 : 0;
}

// Always compares text by binary, case-sensitive comparison. A Null operand gives Null rather than
// False for each operator.
Variant opCompare(CompareOp op, const Variant &a, const Variant &b, bool hardA, bool hardB)
{
    const int c = compareValues(a, b, hardA, hardB);
    if (c == CompareNull)
        return Variant::null();
    switch (op) {
    case CompareOp::Eq: return Variant(c == 0);
    case CompareOp::Ne: return Variant(c != 0);
    case CompareOp::Lt: return Variant(c < 0);
    case CompareOp::Gt: return Variant(c > 0);
    case CompareOp::Le: return Variant(c <= 0);
    case CompareOp::Ge: return Variant(c >= 0);
    }
    return Variant(false);
}

// Identity is equality of objectValue() on both sides; default values are not looked at.
bool opIs(const Variant &av, const Variant &bv)
{
    const Variant &a = av.deref();
    const Variant &b = bv.deref();
    if (!a.isObject() || !b.isObject())
        throw runtimeError(ErrObjectRequired);
    return a.objectValue() == b.objectValue();
}

} // namespace Script
