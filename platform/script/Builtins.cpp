/*
 * Implements the script language's built-in function library and its named constants. Each fn
 * function takes the call Context and a span of argument Variants, coerces the arguments through
 * the Coerce helpers and returns a Variant; most turn Null input into a Null result, and bad
 * arguments raise runtime errors. A static table pairs each public name with its function and two
 * argument counts, and several aliases share one function. findBuiltin serves that table through a
 * lowercase-keyed hash built on first use, and findConstant does the same for text and numeric
 * constants. Rnd and Randomize share the module's rndSeed, Err and the dialog functions read
 * module state and host services, and Eval, Execute and GetRef hand off to the dynamic-code
 * helpers.
 */
#include "platform/script/ArrayHelpers.h"
#include "platform/script/Coerce.h"
#include "platform/script/DynamicCode.h"
#include "platform/script/ErrObject.h"
#include "platform/script/ObjectFactory.h"
#include "platform/script/Operators.h"
#include "platform/script/Runtime.h"
#include "platform/script/ScriptObject.h"

#include "platform/com/Convert.h"

#include <QDateTime>
#include <QHash>
#include <QLocale>
#include <cmath>

namespace Script {

Variant makeArray(std::vector<Variant> items)
{
    auto array = std::make_shared<ArrayData>();
    // upper holds one entry per dimension, each the highest index, so an empty vector gives upper
    // {-1} and UBound of such a result is -1 while LBound stays 0.
    array->upper = {static_cast<qint32>(items.size()) - 1};
    array->data = std::move(items);
    return Variant(std::move(array));
}

namespace {

using Args = std::span<Variant>;

bool has(Args a, std::size_t i)
{
    // An argument counts as present only if the span reaches index i and the slot is not the
    // Missing marker, so omitted trailing arguments and explicitly skipped ones are treated alike.
    return a.size() > i && !a[i].isMissing();
}

bool anyNull(Args a, std::size_t count)
{
    // Only the first count arguments are checked, clipped to the span size, so a Null in an
    // optional trailing argument does not make the result Null.
    for (std::size_t i = 0; i < std::min(count, a.size()); ++i)
        if (a[i].isNull())
            return true;
    return false;
}

[[noreturn]] void invalid()
{
    throw runtimeError(ErrInvalidCall);
}

Variant str(QString s)
{
    return Variant(std::move(s));
}

qint32 compareMode(Args a, std::size_t i)
{
    // An absent compare argument means mode 0.
    return has(a, i) ? toLong(a[i]) : 0;
}

Qt::CaseSensitivity sensitivity(qint32 mode)
{
    // Only 0 selects case-sensitive matching; 1, 2 or any other nonzero mode compares
    // case-insensitively.
    return mode == 0 ? Qt::CaseSensitive : Qt::CaseInsensitive;
}

// ---- conversion

Variant fnCBool(Context &, Args a) { return Variant(toBool(a[0])); }

Variant fnCByte(Context &, Args a)
{
    const qint32 v = toLong(a[0]);
    // The value is converted first and then range-checked, so 256 or -1 raises overflow rather
    // than wrapping.
    if (v < 0 || v > 255)
        throw runtimeError(ErrOverflow);
    return Variant::byte(static_cast<quint8>(v));
}

// Rounds to four decimal places with nearbyint, which in the default rounding mode sends ties to
// the even neighbour.
Variant fnCCur(Context &, Args a) { return Variant::currency(std::nearbyint(toDouble(a[0]) * 10000.0) / 10000.0); }
Variant fnCDate(Context &, Args a) { return Variant::date(toDate(a[0])); }
Variant fnCDbl(Context &, Args a) { return Variant(toDouble(a[0])); }
Variant fnCInt(Context &, Args a) { return Variant::integer(toInteger(a[0])); }
Variant fnCLng(Context &, Args a) { return Variant(toLong(a[0])); }

Variant fnCSng(Context &, Args a)
{
    const double d = toDouble(a[0]);
    // Magnitudes above this bound raise overflow instead of being converted to float.
    if (std::fabs(d) > 3.402823466e38)
        throw runtimeError(ErrOverflow);
    return Variant::single(static_cast<float>(d));
}

Variant fnCStr(Context &, Args a) { return str(toString(a[0])); }

// Int and Fix keep the type of their argument.
Variant wholePart(const Variant &v, bool floorIt)
{
    // Null passes through; Integer, Long and Byte are already whole and come back unchanged, while
    // Boolean becomes an Integer with True as -1.
    if (v.isNull())
        return Variant::null();
    if (v.isIntegral())
        return v.type() == Variant::Type::Boolean ? Variant::integer(v.boolValue() ? -1 : 0) : v;
    const double d = toDouble(v);
    // floor serves Int and trunc serves Fix, so -2.5 gives -3 from Int and -2 from Fix.
    const double r = floorIt ? std::floor(d) : std::trunc(d);
    // The result is rewrapped as Single, Currency or Date to match the input; strings and every
    // other type come back as Double.
    switch (v.type()) {
    case Variant::Type::Single: return Variant::single(static_cast<float>(r));
    case Variant::Type::Currency: return Variant::currency(r);
    case Variant::Type::Date: return Variant::date(r);
    default: return Variant(r);
    }
}

Variant fnInt(Context &, Args a) { return wholePart(a[0], true); }
Variant fnFix(Context &, Args a) { return wholePart(a[0], false); }

Variant radixText(const Variant &v, int base)
{
    if (v.isNull())
        return Variant::null();
    const qint32 n = toLong(v);
    // Integer, Byte, Boolean and Empty print as 16-bit unsigned values and all other types as
    // 32-bit, so Integer -1 gives "FFFF" while Long -1 gives "FFFFFFFF".
    const bool narrow = (v.type() == Variant::Type::Integer || v.type() == Variant::Type::Byte
                         || v.type() == Variant::Type::Boolean || v.isEmpty());
    const quint32 bits = narrow ? static_cast<quint16>(n) : static_cast<quint32>(n);
    return str(QString::number(bits, base).toUpper());
}

Variant fnHex(Context &, Args a) { return radixText(a[0], 16); }
Variant fnOct(Context &, Args a) { return radixText(a[0], 8); }

Variant fnAsc(Context &, Args a)
{
    const QString s = toString(a[0]);
    // An empty string has no first character and raises invalid call.
    if (s.isEmpty())
        invalid();
    // The first UTF-16 unit is read as a signed 16-bit value, so units above 0x7FFF come out
    // negative, for example 0x8000 gives -32768. Asc, AscW and AscB all map here.
    return Variant::integer(static_cast<qint16>(s[0].unicode()));
}

Variant fnChr(Context &, Args a)
{
    const qint32 n = toLong(a[0]);
    // Chr and ChrB accept only 0 to 255.
    if (n < 0 || n > 255)
        invalid();
    return str(QString(QChar(n)));
}

Variant fnChrW(Context &, Args a)
{
    const qint32 n = toLong(a[0]);
    // ChrW accepts -32768 to 65535, and masking with 0xFFFF folds negatives onto the upper half,
    // so -1 becomes U+FFFF.
    if (n < -32768 || n > 65535)
        invalid();
    return str(QString(QChar(static_cast<char16_t>(n & 0xFFFF))));
}

// ---- math

Variant mathResult(double d)
{
    // Any infinite or NaN result turns into an overflow error, so Exp(1000) raises overflow
    // instead of returning infinity.
    if (!std::isfinite(d))
        throw runtimeError(ErrOverflow);
    return Variant(d);
}

Variant fnAbs(Context &, Args a)
{
    const Variant &v = a[0];
    if (v.isNull())
        return Variant::null();
    // Empty counts as Integer 0.
    if (v.isEmpty())
        return Variant::integer(0);
    if (v.isIntegral()) {
        // Boolean maps to 0 or 1 here, unlike Int, Fix and Round, which map True to -1.
        const qint64 x = v.type() == Variant::Type::Boolean ? (v.boolValue() ? 1 : 0) : std::llabs(v.longValue());
        // An Integer result stays Integer while it fits, so Abs of Integer -32768 gives 32768 as a
        // Long; values above INT32_MAX widen to Double.
        return v.type() == Variant::Type::Integer && x <= 32767 ? Variant::integer(static_cast<qint16>(x))
               : x <= INT32_MAX ? Variant(static_cast<qint32>(x)) : Variant(double(x));
    }
    return mathResult(std::fabs(toDouble(v)));
}

template <double (*F)(double)>
Variant unaryMath(Context &, Args a)
{
    // One template body serves Atn, Cos, Sin, Tan and Exp, with Null passing through before
    // conversion.
    if (a[0].isNull())
        return Variant::null();
    return mathResult(F(toDouble(a[0])));
}

// Each wrapper has exactly the double(double) signature that the unaryMath template parameter
// needs.
double atnOf(double x) { return std::atan(x); }
double cosOf(double x) { return std::cos(x); }
double sinOf(double x) { return std::sin(x); }
double tanOf(double x) { return std::tan(x); }
double expOf(double x) { return std::exp(x); }

Variant fnLog(Context &, Args a)
{
    if (a[0].isNull())
        return Variant::null();
    const double d = toDouble(a[0]);
    // Zero and negative inputs raise invalid call instead of yielding -inf or NaN.
    if (d <= 0)
        invalid();
    return Variant(std::log(d));
}

Variant fnSqr(Context &, Args a)
{
    if (a[0].isNull())
        return Variant::null();
    const double d = toDouble(a[0]);
    // Negative inputs raise invalid call.
    if (d < 0)
        invalid();
    return Variant(std::sqrt(d));
}

Variant fnSgn(Context &, Args a)
{
    if (a[0].isNull())
        return Variant::null();
    const double d = toDouble(a[0]);
    // The sign comes back as an Integer of -1, 0 or 1 whatever the input type.
    return Variant::integer(d > 0 ? 1 : d < 0 ? -1 : 0);
}

Variant fnRound(Context &, Args a)
{
    if (a[0].isNull())
        return Variant::null();
    const qint32 digits = has(a, 1) ? toLong(a[1]) : 0;
    // The digit count defaults to 0, and a negative count raises invalid call.
    if (digits < 0)
        invalid();
    // Integral inputs return unchanged, with Boolean mapped to Integer -1 or 0. This test comes
    // after the digit check, so Round(5, -1) still fails.
    if (a[0].isIntegral())
        return a[0].type() == Variant::Type::Boolean ? Variant::integer(a[0].boolValue() ? -1 : 0) : a[0];
    const double scale = std::pow(10.0, digits);
    // nearbyint in the default rounding mode sends ties to even, so Round(2.5) gives 2 and
    // Round(3.5) gives 4.
    const double r = std::nearbyint(toDouble(a[0]) * scale) / scale;
    // Single and Currency keep their type; all other inputs give Double.
    switch (a[0].type()) {
    case Variant::Type::Single: return Variant::single(static_cast<float>(r));
    case Variant::Type::Currency: return Variant::currency(r);
    default: return Variant(r);
    }
}

float nextRnd(Module &m)
{
    // A 24-bit linear congruential step: the seed is multiplied, offset and masked to its low 24
    // bits, so it always stays below 16777216.
    m.rndSeed = (m.rndSeed * 1140671485u + 12820163u) & 0xFFFFFFu;
    // Dividing by 2^24 maps the seed into [0, 1).
    return static_cast<float>(m.rndSeed) / 16777216.0f;
}

Variant fnRnd(Context &ctx, Args a)
{
    Module &m = ctx.module;
    if (has(a, 0)) {
        const double n = toDouble(a[0]);
        // Rnd(0) returns the value from the current seed again without advancing it.
        if (n == 0)
            return Variant::single(static_cast<float>(m.rndSeed) / 16777216.0f);
        // A negative argument reseeds from the float's bit pattern, with the top byte folded into
        // the low bits and the result masked to 24 bits. The same negative number always restarts
        // the same sequence, and execution then falls through to advance once. A positive or
        // absent argument only advances.
        if (n < 0) {
            const float f = static_cast<float>(n);
            quint32 bits;
            std::memcpy(&bits, &f, sizeof bits);
            m.rndSeed = (bits + (bits >> 24)) & 0xFFFFFFu;
        }
    }
    return Variant::single(nextRnd(m));
}

double secondsToday()
{
    // Seconds since local midnight with a millisecond fraction, shared by Randomize and Timer.
    return QTime::currentTime().msecsSinceStartOfDay() / 1000.0;
}

Variant fnRandomize(Context &ctx, Args a)
{
    // Without an argument the seed source is the current seconds since midnight.
    const double seed = has(a, 0) ? toDouble(a[0]) : secondsToday();
    quint64 bits;
    std::memcpy(&bits, &seed, sizeof bits);
    // Only the high 32 bits of the double feed the seed. Their two halves are XORed into 16 bits
    // and shifted into bits 8 to 23, while bits 0 to 7 of the previous seed are kept.
    quint32 mixed = static_cast<quint32>(bits >> 32);
    mixed = ((mixed & 0xFFFF) ^ (mixed >> 16)) << 8;
    ctx.module.rndSeed = (ctx.module.rndSeed & 0xFFu) | (mixed & 0xFFFF00u);
    return {};
}

// ---- strings

Variant fnLen(Context &, Args a)
{
    if (a[0].isNull())
        return Variant::null();
    // Strings are counted directly in UTF-16 units and other values are converted first, so
    // Len(123) is 3. LenB maps here too and so counts units, not bytes.
    return Variant(static_cast<qint32>(a[0].isString() ? a[0].stringValue().size() : toString(a[0]).size()));
}

qint32 lengthArg(const Variant &v)
{
    const qint32 n = toLong(v);
    // A negative length raises invalid call; Left, Right, Mid, Space and String all validate
    // through here.
    if (n < 0)
        invalid();
    return n;
}

Variant fnLeft(Context &, Args a)
{
    // The Null check comes before the length is validated, so Left(Null, -1) returns Null instead
    // of failing.
    if (a[0].isNull())
        return Variant::null();
    const qint32 n = lengthArg(a[1]);
    return str(toString(a[0]).left(n));
}

Variant fnRight(Context &, Args a)
{
    if (a[0].isNull())
        return Variant::null();
    const qint32 n = lengthArg(a[1]);
    return str(toString(a[0]).right(n));
}

Variant fnMid(Context &, Args a)
{
    if (a[0].isNull())
        return Variant::null();
    const qint32 start = toLong(a[1]);
    // The start position is 1-based, and values below 1 raise invalid call.
    if (start < 1)
        invalid();
    const QString s = toString(a[0]);
    // QString::mid returns an empty string when the start lies past the end, so Mid("abc", 10)
    // gives "".
    if (has(a, 2))
        return str(s.mid(start - 1, lengthArg(a[2])));
    return str(s.mid(start - 1));
}

Variant fnInStr(Context &, Args a)
{
    std::size_t i = 0;
    qint32 start = 1;
    // With three or more arguments the first is the start position, which shifts the string and
    // search text to indexes 1 and 2. A Null start raises an error instead of returning Null.
    if (a.size() >= 3) {
        if (a[0].isNull())
            throw runtimeError(ErrInvalidNull);
        start = toLong(a[0]);
        if (start < 1)
            invalid();
        i = 1;
    }
    // A Null string or Null search text gives Null.
    if (anyNull(a.subspan(i), 2))
        return Variant::null();
    const QString s = toString(a[i]);
    const QString find = toString(a[i + 1]);
    // A start past the end gives 0. This is checked before the empty-search case, so InStr(5,
    // "abc", "") is 0 while InStr(2, "abc", "") is 2.
    if (start > s.size())
        return Variant(0);
    if (find.isEmpty())
        return Variant(start);
    const qsizetype at = s.indexOf(find, start - 1, sensitivity(compareMode(a, i + 2)));
    // A failed search returns -1, which becomes 0; a hit at index 0 reports 1.
    return Variant(static_cast<qint32>(at + 1));
}

Variant fnInStrRev(Context &, Args a)
{
    if (anyNull(a, 2))
        return Variant::null();
    const QString s = toString(a[0]);
    const QString find = toString(a[1]);
    const qint32 start = has(a, 2) ? toLong(a[2]) : -1;
    // The default start of -1 means the whole string; 0 or anything below -1 raises invalid call.
    if (start == 0 || start < -1)
        invalid();
    // Example: for InStrRev("abcabc", "b"), from is 6, left(6) finds "b" last at index 4, and the
    // function returns 5.
    const qint32 from = start == -1 ? static_cast<qint32>(s.size()) : start;
    if (from > s.size())
        return Variant(0);
    if (find.isEmpty())
        return Variant(from);
    // Cutting the string at from means a match must end at or before position from.
    const qsizetype at = s.left(from).lastIndexOf(find, -1, sensitivity(compareMode(a, 3)));
    return Variant(static_cast<qint32>(at + 1));
}

// Null passes through, and the case and trim rules come from the Com helpers.
Variant fnLCase(Context &, Args a) { return a[0].isNull() ? Variant::null() : str(Com::vbLCase(toString(a[0]))); }
Variant fnUCase(Context &, Args a) { return a[0].isNull() ? Variant::null() : str(Com::vbUCase(toString(a[0]))); }
Variant fnLTrim(Context &, Args a) { return a[0].isNull() ? Variant::null() : str(Com::vbLTrim(toString(a[0]))); }
Variant fnRTrim(Context &, Args a) { return a[0].isNull() ? Variant::null() : str(Com::vbRTrim(toString(a[0]))); }
Variant fnTrim(Context &, Args a) { return a[0].isNull() ? Variant::null() : str(Com::vbTrim(toString(a[0]))); }

Variant fnReplace(Context &, Args a)
{
    if (anyNull(a, 3))
        return Variant::null();
    QString s = toString(a[0]);
    const QString find = toString(a[1]);
    const QString with = toString(a[2]);
    const qint32 start = has(a, 3) ? toLong(a[3]) : 1;
    qint32 count = has(a, 4) ? toLong(a[4]) : -1;
    // start defaults to 1 and count to -1, which means no limit; a count below -1 raises invalid
    // call.
    if (start < 1 || count < -1)
        invalid();
    const Qt::CaseSensitivity cs = sensitivity(compareMode(a, 5));
    // The result begins at start and the characters before it are dropped, so Replace("abcabc",
    // "b", "X", 3) returns "caXc".
    s = s.mid(start - 1);
    // An empty search text or a zero count returns the shortened string unchanged.
    if (find.isEmpty() || count == 0)
        return str(s);
    QString out;
    qsizetype pos = 0;
    while (count != 0) {
        // Each pass copies the text up to the match and then the replacement. pos then skips past
        // the match, so inserted text is never rescanned and overlapping matches are not counted.
        const qsizetype at = s.indexOf(find, pos, cs);
        if (at < 0)
            break;
        out += QStringView(s).mid(pos, at - pos);
        out += with;
        pos = at + find.size();
        // A positive count counts down to the loop's end, while -1 stays -1, so only a failed
        // search ends that loop.
        if (count > 0)
            --count;
    }
    // The text after the last match is appended unchanged.
    out += QStringView(s).mid(pos);
    return str(out);
}

Variant fnSplit(Context &, Args a)
{
    // Unlike most string functions, Split raises an error on Null.
    if (a[0].isNull())
        throw runtimeError(ErrInvalidNull);
    const QString s = toString(a[0]);
    const QString delimiter = has(a, 1) ? toString(a[1]) : QStringLiteral(" ");
    // limit -1 means unlimited.
    const qint32 limit = has(a, 2) ? toLong(a[2]) : -1;
    const Qt::CaseSensitivity cs = sensitivity(compareMode(a, 3));
    std::vector<Variant> parts;
    // An empty string or a zero limit gives an empty array with UBound -1.
    if (s.isEmpty() || limit == 0)
        return makeArray({});
    // An empty delimiter returns the whole string as the only element.
    if (delimiter.isEmpty())
        return makeArray({Variant(s)});
    qsizetype pos = 0;
    for (;;) {
        // Once limit-1 parts are collected, the rest of the string becomes the final element
        // undivided, so Split("a,b,c", ",", 2) gives "a" and "b,c".
        if (limit > 0 && static_cast<qint32>(parts.size()) == limit - 1) {
            parts.push_back(Variant(s.mid(pos)));
            break;
        }
        const qsizetype at = s.indexOf(delimiter, pos, cs);
        if (at < 0) {
            parts.push_back(Variant(s.mid(pos)));
            break;
        }
        // Adjacent delimiters give empty elements, and a trailing delimiter gives a trailing empty
        // element.
        parts.push_back(Variant(s.mid(pos, at - pos)));
        pos = at + delimiter.size();
    }
    return makeArray(std::move(parts));
}

const ArrayData &oneDimensional(const Variant &v)
{
    // A non-array raises type mismatch and more than one dimension raises a subscript error; Join
    // and Filter depend on this check.
    if (!v.isArray())
        throw runtimeError(ErrTypeMismatch);
    const ArrayData &array = *v.arrayValue();
    if (array.upper.size() > 1)
        throw runtimeError(ErrSubscript);
    return array;
}

Variant fnJoin(Context &, Args a)
{
    const ArrayData &array = oneDimensional(a[0]);
    const QString delimiter = has(a, 1) ? toString(a[1]) : QStringLiteral(" ");
    QString out;
    // The delimiter goes between every pair even when an element is Null, so with a space
    // delimiter Array("a", Null, "b") joins to "a  b".
    for (std::size_t i = 0; i < array.data.size(); ++i) {
        if (i > 0)
            out += delimiter;
        if (!array.data[i].isNull())
            out += toString(array.data[i]);
    }
    return str(out);
}

Variant fnFilter(Context &, Args a)
{
    const ArrayData &array = oneDimensional(a[0]);
    // A Null match value raises an error.
    if (a[1].isNull())
        throw runtimeError(ErrInvalidNull);
    const QString value = toString(a[1]);
    // include defaults to true; false keeps the elements that do not contain the value.
    const bool include = has(a, 2) ? toBool(a[2]) : true;
    const Qt::CaseSensitivity cs = sensitivity(compareMode(a, 3));
    std::vector<Variant> out;
    for (const Variant &item : array.data) {
        // Each element is converted to text, and that text is what is stored, so numeric elements
        // come back as strings. When nothing matches, the array has UBound -1.
        const QString text = toString(item);
        if (text.contains(value, cs) == include)
            out.push_back(Variant(text));
    }
    return makeArray(std::move(out));
}

Variant fnSpace(Context &ctx, Args a)
{
    const qint32 n = lengthArg(a[0]);
    // The length must be non-negative and pass the context's text-length check before the string
    // is allocated.
    ctx.checkTextLength(n);
    return str(QString(n, u' '));
}

Variant fnString(Context &ctx, Args a)
{
    // A Null character argument gives Null, and this is checked before the count, so String(-1,
    // Null) returns Null.
    if (a[1].isNull())
        return Variant::null();
    const qint32 n = lengthArg(a[0]);
    ctx.checkTextLength(n);
    QChar c;
    // A string argument supplies its first unit, and an empty one raises invalid call. A number
    // supplies its low 8 bits, so 321 gives code 65.
    if (a[1].isString()) {
        if (a[1].stringValue().isEmpty())
            invalid();
        c = a[1].stringValue()[0];
    } else {
        c = QChar(static_cast<char16_t>(toLong(a[1]) & 0xFF));
    }
    return str(QString(n, c));
}

Variant fnStrComp(Context &, Args a)
{
    if (anyNull(a, 2))
        return Variant::null();
    const int c = QString::compare(toString(a[0]), toString(a[1]), sensitivity(compareMode(a, 2)));
    // QString::compare may return any negative or positive int, so the result is reduced to an
    // Integer of -1, 0 or 1.
    return Variant::integer(static_cast<qint16>(c < 0 ? -1 : c > 0 ? 1 : 0));
}

Variant fnStrReverse(Context &, Args a)
{
    // Unlike most string functions, StrReverse raises an error on Null.
    if (a[0].isNull())
        throw runtimeError(ErrInvalidNull);
    QString s = toString(a[0]);
    std::reverse(s.begin(), s.end());
    return str(s);
}

// FormatNumber(value, digits = 2, leading digit, parentheses, grouping) in the C locale.
QString formatNumber(double value, Args a, std::size_t first)
{
    // digits defaults to 2 when absent or negative, so passing -1 or -2 also gives 2.
    const qint32 digits = has(a, first) && toLong(a[first]) >= 0 ? toLong(a[first]) : 2;
    // The leading digit is on by default, parentheses apply only when that argument is exactly -1,
    // and grouping is on by default.
    const bool leading = !has(a, first + 1) || toLong(a[first + 1]) != 0;
    const bool parens = has(a, first + 2) && toLong(a[first + 2]) == -1;
    const bool group = !has(a, first + 3) || toLong(a[first + 3]) != 0;
    const double scale = std::pow(10.0, digits);
    // The magnitude is rounded half away from zero with std::round, and the sign is added
    // afterwards.
    const double rounded = std::round(std::fabs(value) * scale) / scale;
    QString text = QString::number(rounded, 'f', digits);
    if (group) {
        const qsizetype dot = text.indexOf(u'.');
        // Commas go in every three digits leftward from the decimal point: "1234567.89" gets one
        // at index 4 and then at index 1, giving "1,234,567.89".
        for (qsizetype i = (dot < 0 ? text.size() : dot) - 3; i > 0; i -= 3)
            text.insert(i, u',');
    }
    // Suppressing the leading digit turns "0.50" into ".50".
    if (!leading && text.startsWith(QStringLiteral("0.")))
        text.remove(0, 1);
    // The sign is added only when the rounded magnitude is nonzero, so -0.001 with 2 digits prints
    // "0.00" without a minus sign.
    if (value < 0 && rounded != 0)
        text = parens ? u'(' + text + u')' : u'-' + text;
    return text;
}

Variant fnFormatNumber(Context &, Args a)
{
    if (a[0].isNull())
        return Variant::null();
    // The options after the value start at argument index 1.
    return str(formatNumber(toDouble(a[0]), a, 1));
}

Variant fnFormatPercent(Context &, Args a)
{
    if (a[0].isNull())
        return Variant::null();
    // The value is multiplied by 100 first, formatNumber adds any sign or parentheses, and % goes
    // after them, so -0.5 gives "-50.00%".
    return str(formatNumber(toDouble(a[0]) * 100.0, a, 1) + u'%');
}

Variant fnFormatCurrency(Context &, Args a)
{
    if (a[0].isNull())
        return Variant::null();
    const double d = toDouble(a[0]);
    // Passing the magnitude keeps formatNumber from adding a sign. The parentheses flag is read
    // from the same index 3 and applied here around the dollar sign, so -1234.5 gives "-$1,234.50"
    // or "($1,234.50)".
    QString text = formatNumber(std::fabs(d), a, 1);
    const bool parens = has(a, 3) && toLong(a[3]) == -1;
    if (d < 0)
        return str(parens ? QStringLiteral("($") + text + u')' : QStringLiteral("-$") + text);
    return str(u'$' + text);
}

// ---- dates

double nowSerial()
{
    const QDateTime now = QDateTime::currentDateTime();
    const QDate d = now.date();
    // Uses local time: the whole-day part comes from dateSerial, and milliseconds since midnight
    // divided by 86,400,000 form the fraction.
    return dateSerial(d.year(), d.month(), d.day()) + now.time().msecsSinceStartOfDay() / 86400000.0;
}

double dateArg(const Variant &v)
{
    return toDate(v);
}

struct DateParts {
    int year, month, day, hour, minute, second;
};

DateParts partsOf(const Variant &v)
{
    DateParts p{};
    // splitDate fills all six fields from a single date serial.
    splitDate(dateArg(v), p.year, p.month, p.day, p.hour, p.minute, p.second);
    return p;
}

// Now is floored to whole seconds by scaling the serial to seconds and back.
Variant fnNow(Context &, Args) { return Variant::date(std::floor(nowSerial() * 86400.0) / 86400.0); }
// Date keeps only the whole-day part.
Variant fnDate(Context &, Args) { return Variant::date(std::floor(nowSerial())); }

Variant fnTime(Context &, Args)
{
    const double n = nowSerial();
    // Time keeps only the fraction of the day, floored to whole seconds, with a day part of 0.
    return Variant::date(std::floor((n - std::floor(n)) * 86400.0) / 86400.0);
}

// Timer is a Single count of seconds since midnight, including the millisecond fraction.
Variant fnTimer(Context &, Args) { return Variant::single(static_cast<float>(secondsToday())); }

template <int DateParts::*Field>
Variant datePart(Context &, Args a)
{
    if (a[0].isNull())
        return Variant::null();
    // The pointer-to-member Field picks one DateParts field, so one body serves Year through
    // Second, each returning an Integer.
    return Variant::integer(static_cast<qint16>(partsOf(a[0]).*Field));
}

int weekdayOf(double serial, int firstDay)
{
    // Gives a Sunday-based weekday 1 to 7, and adding 7 before the final modulo keeps negative
    // serials in range. Serial 0 gives (0+13)%7+1 = 7, and serial -1 gives (-1+13)%7+1 = 6.
    const int sunday1 = static_cast<int>(((static_cast<qint64>(std::floor(serial)) % 7) + 7 + 6) % 7) + 1;
    // Re-bases the weekday to firstDay: Sunday-based 7 with firstDay 2 gives (7-2+7)%7+1 = 6.
    return (sunday1 - firstDay + 7) % 7 + 1;
}

int firstDayArg(Args a, std::size_t i)
{
    const int f = has(a, i) ? toLong(a[i]) : 1;
    // The default is 1, values outside 0 to 7 raise invalid call, and 0 is treated as 1.
    if (f < 0 || f > 7)
        invalid();
    return f == 0 ? 1 : f;
}

Variant fnWeekday(Context &, Args a)
{
    if (a[0].isNull())
        return Variant::null();
    return Variant::integer(static_cast<qint16>(weekdayOf(dateArg(a[0]), firstDayArg(a, 1))));
}

Variant fnWeekdayName(Context &, Args a)
{
    const int n = toLong(a[0]);
    if (n < 1 || n > 7)
        invalid();
    const bool abbreviate = has(a, 1) && toBool(a[1]);
    const int firstDay = firstDayArg(a, 2);
    // n counts from firstDay. It is turned into a Sunday-based day and then into QLocale's
    // Monday=1 to Sunday=7 numbering, so n=1 with firstDay 2 gives sunday1 2, qtDay 1, Monday.
    // Names come from the C locale.
    const int sunday1 = (n - 1 + firstDay - 1) % 7 + 1;
    const int qtDay = sunday1 == 1 ? 7 : sunday1 - 1;
    return str(QLocale::c().dayName(qtDay, abbreviate ? QLocale::ShortFormat : QLocale::LongFormat));
}

Variant fnMonthName(Context &, Args a)
{
    const int n = toLong(a[0]);
    if (n < 1 || n > 12)
        invalid();
    const bool abbreviate = has(a, 1) && toBool(a[1]);
    return str(QLocale::c().monthName(n, abbreviate ? QLocale::ShortFormat : QLocale::LongFormat));
}

double timeFraction(double serial)
{
    // Returns the absolute fractional part, so negative serials still give a positive time of day.
    return std::fabs(serial - std::trunc(serial));
}

double addMonths(double serial, qint64 months)
{
    int y, mo, d, h, mi, s;
    splitDate(serial, y, mo, d, h, mi, s);
    // Months are counted from year 0. The new year and month come from dividing the total by 12
    // and taking the remainder.
    const qint64 total = y * 12LL + (mo - 1) + months;
    const int ny = static_cast<int>(total / 12);
    const int nm = static_cast<int>(total % 12) + 1;
    // The day is clamped to the last day of the target month, so the 31st of January plus one
    // month lands on the 28th or 29th of February.
    const int last = QDate(ny, nm, 1).daysInMonth();
    const double day = dateSerial(ny, nm, std::min(d, last));
    // The time of day carries over, and the fraction takes the sign of the new day serial.
    return day + (day < 0 ? -timeFraction(serial) : timeFraction(serial));
}

Variant fnDateAdd(Context &, Args a)
{
    const QString interval = toString(a[0]).toLower();
    // n is truncated toward zero for every interval, so DateAdd("h", 1.9, d) adds one hour.
    const double n = toDouble(a[1]);
    const double date = dateArg(a[2]);
    double r;
    // Years and quarters go through addMonths as 12 and 3 months each; "y", "d" and "w" all add
    // whole days. Any other interval raises invalid call.
    if (interval == u"yyyy")
        r = addMonths(date, static_cast<qint64>(std::trunc(n)) * 12);
    else if (interval == u"q")
        r = addMonths(date, static_cast<qint64>(std::trunc(n)) * 3);
    else if (interval == u"m")
        r = addMonths(date, static_cast<qint64>(std::trunc(n)));
    else if (interval == u"y" || interval == u"d" || interval == u"w")
        r = date + std::trunc(n);
    else if (interval == u"ww")
        r = date + std::trunc(n) * 7;
    else if (interval == u"h")
        r = date + std::trunc(n) / 24.0;
    else if (interval == u"n")
        r = date + std::trunc(n) / 1440.0;
    else if (interval == u"s")
        r = date + std::trunc(n) / 86400.0;
    else
        invalid();
    return Variant::date(r);
}

Variant fnDateDiff(Context &, Args a)
{
    const QString interval = toString(a[0]).toLower();
    // The interval is converted before the Null check, and only the two dates can make the result
    // Null.
    if (anyNull(a.subspan(1), 2))
        return Variant::null();
    const double d1 = dateArg(a[1]);
    const double d2 = dateArg(a[2]);
    const DateParts p1 = partsOf(a[1]);
    const DateParts p2 = partsOf(a[2]);
    // count floors the number of units with a tiny epsilon, so exactly one hour, which can come
    // out slightly below 1.0 after scaling, still counts as 1.
    auto count = [](double x, double unitsPerDay) { return std::floor(x * unitsPerDay + 1e-9); };
    double r;
    // Year, quarter and month differences count calendar boundaries crossed, not elapsed time, so
    // the 31st of December to the 1st of January is 1 year. "w" counts whole seven-day spans,
    // truncated toward zero.
    if (interval == u"yyyy")
        r = p2.year - p1.year;
    else if (interval == u"q")
        r = (p2.year * 4 + (p2.month - 1) / 3) - (p1.year * 4 + (p1.month - 1) / 3);
    else if (interval == u"m")
        r = (p2.year * 12 + p2.month) - (p1.year * 12 + p1.month);
    else if (interval == u"y" || interval == u"d")
        r = std::floor(d2) - std::floor(d1);
    else if (interval == u"w")
        r = std::trunc((std::floor(d2) - std::floor(d1)) / 7.0);
    else if (interval == u"ww") {
        const int firstDay = firstDayArg(a, 3);
        // Each date is moved back to the start of its week for firstDay, so the distance between
        // the two week starts is an exact multiple of 7.
        auto weekStart = [&](double d) { return std::floor(d) - (weekdayOf(d, firstDay) - 1); };
        r = (weekStart(d2) - weekStart(d1)) / 7.0;
    } else if (interval == u"h")
        r = count(d2, 24) - count(d1, 24);
    else if (interval == u"n")
        r = count(d2, 1440) - count(d1, 1440);
    else if (interval == u"s")
        r = count(d2, 86400) - count(d1, 86400);
    else
        invalid();
    // The result is a truncated Long.
    return Variant(static_cast<qint32>(r));
}

Variant fnDatePart(Context &, Args a)
{
    const QString interval = toString(a[0]).toLower();
    if (a[1].isNull())
        return Variant::null();
    const double d = dateArg(a[1]);
    const DateParts p = partsOf(a[1]);
    // firstDay is validated for every interval, so an out-of-range value fails even for "yyyy".
    // "y" gives the day of the year, counting the 1st of January as 1.
    const int firstDay = firstDayArg(a, 2);
    qint32 r;
    if (interval == u"yyyy")
        r = p.year;
    else if (interval == u"q")
        r = (p.month - 1) / 3 + 1;
    else if (interval == u"m")
        r = p.month;
    else if (interval == u"y")
        r = static_cast<qint32>(std::floor(d) - dateSerial(p.year, 1, 1)) + 1;
    else if (interval == u"d")
        r = p.day;
    else if (interval == u"w")
        r = weekdayOf(d, firstDay);
    else if (interval == u"ww") {
        const double jan1 = dateSerial(p.year, 1, 1);
        // Week of the year: days since the 1st of January plus that day's offset within its week,
        // divided by 7, plus 1. Week 1 is therefore the week that contains the 1st of January.
        r = static_cast<qint32>((std::floor(d) - jan1 + (weekdayOf(jan1, firstDay) - 1)) / 7) + 1;
    } else if (interval == u"h")
        r = p.hour;
    else if (interval == u"n")
        r = p.minute;
    else if (interval == u"s")
        r = p.second;
    else
        invalid();
    return Variant(r);
}

Variant fnDateSerial(Context &, Args a)
{
    if (anyNull(a, 3))
        return Variant::null();
    int year = toLong(a[0]);
    // Two-digit years use a window: 0 to 29 map to 2000 to 2029 and 30 to 99 to 1930 to 1999, so 5
    // gives 2005 and 45 gives 1945.
    if (year >= 0 && year < 30)
        year += 2000;
    else if (year >= 30 && year < 100)
        year += 1900;
    return Variant::date(dateSerial(year, toLong(a[1]), toLong(a[2])));
}

Variant fnTimeSerial(Context &, Args a)
{
    if (anyNull(a, 3))
        return Variant::null();
    // Components are not range-checked, so TimeSerial(25, 0, 0) gives 25/24 of a day and negative
    // parts subtract.
    const double secs = toLong(a[0]) * 3600.0 + toLong(a[1]) * 60.0 + toLong(a[2]);
    return Variant::date(secs / 86400.0);
}

Variant fnDateValue(Context &, Args a)
{
    if (a[0].isNull())
        return Variant::null();
    // trunc goes toward zero, so negative serials keep their day.
    return Variant::date(std::trunc(dateArg(a[0])));
}

Variant fnTimeValue(Context &, Args a)
{
    if (a[0].isNull())
        return Variant::null();
    return Variant::date(timeFraction(dateArg(a[0])));
}

Variant fnFormatDateTime(Context &, Args a)
{
    if (a[0].isNull())
        return Variant::null();
    const double d = dateArg(a[0]);
    // The format defaults to 0, which formats through formatDate.
    const qint32 format = has(a, 1) ? toLong(a[1]) : 0;
    const DateParts p = partsOf(a[0]);
    const QLocale c = QLocale::c();
    switch (format) {
    case 0: return str(formatDate(d));
    case 1:
        // Long date: weekday name, month name, day and year in the C locale. QDate::dayOfWeek uses
        // the same Monday=1 numbering as QLocale::dayName.
        return str(QStringLiteral("%1, %2 %3, %4")
                       .arg(c.dayName(QDate(p.year, p.month, p.day).dayOfWeek()), c.monthName(p.month))
                       .arg(p.day)
                       .arg(p.year));
    // Short date is month/day/year with no zero padding.
    case 2: return str(QStringLiteral("%1/%2/%3").arg(p.month).arg(p.day).arg(p.year));
    case 3: {
        // 12-hour clock: hour 0 shows as 12 AM and hour 13 as 1 PM, with minutes and seconds
        // padded to two digits.
        const int h12 = p.hour % 12 == 0 ? 12 : p.hour % 12;
        return str(QStringLiteral("%1:%2:%3 %4")
                       .arg(h12)
                       .arg(p.minute, 2, 10, QLatin1Char('0'))
                       .arg(p.second, 2, 10, QLatin1Char('0'))
                       .arg(p.hour < 12 ? QStringLiteral("AM") : QStringLiteral("PM")));
    }
    case 4:
        // 24-hour clock as HH:MM.
        return str(QStringLiteral("%1:%2").arg(p.hour, 2, 10, QLatin1Char('0')).arg(p.minute, 2, 10, QLatin1Char('0')));
    // Any other format raises invalid call.
    default: invalid();
    }
}

// ---- inspection

Variant fnIsArray(Context &, Args a) { return Variant(a[0].isArray()); }
Variant fnIsEmpty(Context &, Args a) { return Variant(a[0].isEmpty()); }
Variant fnIsNull(Context &, Args a) { return Variant(a[0].isNull()); }
Variant fnIsObject(Context &, Args a) { return Variant(a[0].isObject()); }

Variant fnIsDate(Context &, Args a)
{
    if (a[0].type() == Variant::Type::Date)
        return Variant(true);
    double d = 0;
    // Only a Date value or a string that parseDate accepts counts as a date; numbers do not.
    return Variant(a[0].isString() && parseDate(a[0].stringValue(), d));
}

Variant fnIsNumeric(Context &, Args a)
{
    const Variant &v = a[0];
    // Strings are checked with parseNumber, Empty counts as numeric, and Date values are excluded
    // even though they are numbers.
    if (v.isString()) {
        double d = 0;
        return Variant(parseNumber(v.stringValue(), d));
    }
    if (v.isEmpty())
        return Variant(true);
    return Variant(v.isNumber() && v.type() != Variant::Type::Date);
}

Variant fnTypeName(Context &, Args a) { return str(typeName(a[0])); }
// The VarType code is returned as an Integer.
Variant fnVarType(Context &, Args a) { return Variant::integer(static_cast<qint16>(varType(a[0]))); }

// ---- arrays

Variant fnArray(Context &, Args a)
{
    // Copies every argument, in order, into a new one-dimensional array starting at index 0; no
    // arguments give an empty array.
    return makeArray(std::vector<Variant>(a.begin(), a.end()));
}

Variant bound(Args a, bool upper)
{
    if (!a[0].isArray())
        throw runtimeError(ErrTypeMismatch);
    const ArrayData &array = *a[0].arrayValue();
    const qint32 dim = has(a, 1) ? toLong(a[1]) : 1;
    // LBound is always 0 and UBound reads upper. The dimension defaults to 1, and an empty upper
    // or an out-of-range dimension raises a subscript error.
    if (array.upper.empty() || dim < 1 || dim > static_cast<qint32>(array.upper.size()))
        throw runtimeError(ErrSubscript);
    return Variant(upper ? array.upper[static_cast<std::size_t>(dim - 1)] : 0);
}

Variant fnLBound(Context &, Args a) { return bound(a, false); }
Variant fnUBound(Context &, Args a) { return bound(a, true); }

// ---- objects and host

Variant fnCreateObject(Context &, Args a)
{
    return Variant(ObjectFactory::create(toString(a[0])));
}

// Returns the module's own err object as a ScriptObject handle, so every call sees the same
// object.
Variant fnErr(Context &ctx, Args) { return Variant(std::static_pointer_cast<ScriptObject>(ctx.module.err)); }

Variant fnMsgBox(Context &ctx, Args a)
{
    const QString prompt = toString(a[0]);
    const qint32 buttons = has(a, 1) ? toLong(a[1]) : 0;
    const QString title = has(a, 2) ? toString(a[2]) : QString();
    // The arguments are converted before this check, so conversion errors still surface. Without a
    // host msgBox callback the result is 1, the value vbOK has in the constants table.
    if (!ctx.module.services.msgBox)
        return Variant::integer(1);
    return Variant::integer(static_cast<qint16>(ctx.module.services.msgBox(prompt, buttons, title)));
}

Variant fnInputBox(Context &ctx, Args a)
{
    const QString prompt = toString(a[0]);
    const QString title = has(a, 1) ? toString(a[1]) : QString();
    const QString fallback = has(a, 2) ? toString(a[2]) : QString();
    // Without a host inputBox callback the default text is returned.
    if (!ctx.module.services.inputBox)
        return str(fallback);
    return str(ctx.module.services.inputBox(prompt, title, fallback));
}

Variant fnRGB(Context &, Args a)
{
    auto channel = [](const Variant &v) {
        // A negative channel raises invalid call, and values above 255 are clamped.
        const qint32 c = toLong(v);
        if (c < 0)
            invalid();
        return std::min(c, 255);
    };
    // Red fills the low byte, then green, then blue: RGB(255, 0, 0) is 255, which equals vbRed,
    // and RGB(0, 0, 255) is 16711680, which equals vbBlue.
    return Variant(channel(a[0]) | channel(a[1]) << 8 | channel(a[2]) << 16);
}

Variant fnScriptEngine(Context &, Args) { return str(QStringLiteral("VBScript")); }
Variant fnMajor(Context &, Args) { return Variant(5); }
Variant fnMinor(Context &, Args) { return Variant(8); }
Variant fnBuild(Context &, Args) { return Variant(1); }

Variant fnEval(Context &ctx, Args a) { return evalCode(ctx, toString(a[0])); }
Variant fnExecute(Context &ctx, Args a)
{
    // Execute and ExecuteGlobal differ only in the flag passed to executeCode, and both return
    // Empty.
    executeCode(ctx, toString(a[0]), false);
    return {};
}
Variant fnExecuteGlobal(Context &ctx, Args a)
{
    executeCode(ctx, toString(a[0]), true);
    return {};
}
// Only the objects of the CreateObject allow-list exist here: there is nothing to get.
Variant fnGetObject(Context &, Args) { throw runtimeError(ErrCannotCreateObject, QStringLiteral("GetObject")); }
// Name lookup and resolution are left to procedureReference.
Variant fnGetRef(Context &ctx, Args a) { return procedureReference(ctx, toString(a[0])); }

// Many is used as the upper argument count for Array.
constexpr qint8 Many = 64;

// Each entry holds the display name, two argument counts matching the optional parameters its
// function reads (Round takes 1 to 2), the function, and for some entries an extra true flag. AscW
// and AscB share fnAsc, ChrB shares fnChr, and the B-suffixed string functions share their plain
// forms, so they count UTF-16 units.
const Builtin builtins[] = {
    {"CBool", 1, 1, fnCBool}, {"CByte", 1, 1, fnCByte}, {"CCur", 1, 1, fnCCur},
    {"CDate", 1, 1, fnCDate}, {"CDbl", 1, 1, fnCDbl, true}, {"CInt", 1, 1, fnCInt, true},
    {"CLng", 1, 1, fnCLng, true}, {"CSng", 1, 1, fnCSng}, {"CStr", 1, 1, fnCStr, true},
    {"Int", 1, 1, fnInt}, {"Fix", 1, 1, fnFix}, {"Hex", 1, 1, fnHex}, {"Oct", 1, 1, fnOct},
    {"Asc", 1, 1, fnAsc, true}, {"AscW", 1, 1, fnAsc, true}, {"AscB", 1, 1, fnAsc, true}, {"Chr", 1, 1, fnChr},
    {"ChrW", 1, 1, fnChrW}, {"ChrB", 1, 1, fnChr},
    {"Abs", 1, 1, fnAbs, true}, {"Atn", 1, 1, unaryMath<atnOf>}, {"Cos", 1, 1, unaryMath<cosOf>},
    {"Sin", 1, 1, unaryMath<sinOf>}, {"Tan", 1, 1, unaryMath<tanOf>}, {"Exp", 1, 1, unaryMath<expOf>},
    {"Log", 1, 1, fnLog}, {"Sqr", 1, 1, fnSqr}, {"Sgn", 1, 1, fnSgn}, {"Round", 1, 2, fnRound},
    {"Rnd", 0, 1, fnRnd}, {"Randomize", 0, 1, fnRandomize},
    {"Len", 1, 1, fnLen, true}, {"LenB", 1, 1, fnLen, true}, {"Left", 2, 2, fnLeft}, {"LeftB", 2, 2, fnLeft},
    {"Right", 2, 2, fnRight}, {"RightB", 2, 2, fnRight}, {"Mid", 2, 3, fnMid}, {"MidB", 2, 3, fnMid},
    {"InStr", 2, 4, fnInStr}, {"InStrB", 2, 4, fnInStr}, {"InStrRev", 2, 4, fnInStrRev},
    {"LCase", 1, 1, fnLCase, true}, {"UCase", 1, 1, fnUCase, true}, {"LTrim", 1, 1, fnLTrim, true},
    {"RTrim", 1, 1, fnRTrim, true}, {"Trim", 1, 1, fnTrim, true}, {"Replace", 3, 6, fnReplace},
    {"Split", 1, 4, fnSplit}, {"Join", 1, 2, fnJoin}, {"Filter", 2, 4, fnFilter},
    {"Space", 1, 1, fnSpace}, {"String", 2, 2, fnString}, {"StrComp", 2, 3, fnStrComp},
    {"StrReverse", 1, 1, fnStrReverse}, {"FormatNumber", 1, 5, fnFormatNumber},
    {"FormatPercent", 1, 5, fnFormatPercent}, {"FormatCurrency", 1, 5, fnFormatCurrency},
    {"Now", 0, 0, fnNow}, {"Date", 0, 0, fnDate}, {"Time", 0, 0, fnTime}, {"Timer", 0, 0, fnTimer},
    {"Year", 1, 1, datePart<&DateParts::year>}, {"Month", 1, 1, datePart<&DateParts::month>},
    {"Day", 1, 1, datePart<&DateParts::day>}, {"Hour", 1, 1, datePart<&DateParts::hour>},
    {"Minute", 1, 1, datePart<&DateParts::minute>}, {"Second", 1, 1, datePart<&DateParts::second>},
    {"Weekday", 1, 2, fnWeekday}, {"WeekdayName", 1, 3, fnWeekdayName}, {"MonthName", 1, 2, fnMonthName},
    {"DateAdd", 3, 3, fnDateAdd}, {"DateDiff", 3, 5, fnDateDiff}, {"DatePart", 2, 4, fnDatePart},
    {"DateSerial", 3, 3, fnDateSerial}, {"TimeSerial", 3, 3, fnTimeSerial},
    {"DateValue", 1, 1, fnDateValue}, {"TimeValue", 1, 1, fnTimeValue},
    {"FormatDateTime", 1, 2, fnFormatDateTime},
    {"IsArray", 1, 1, fnIsArray}, {"IsDate", 1, 1, fnIsDate}, {"IsEmpty", 1, 1, fnIsEmpty, true},
    {"IsNull", 1, 1, fnIsNull, true}, {"IsNumeric", 1, 1, fnIsNumeric, true}, {"IsObject", 1, 1, fnIsObject},
    {"TypeName", 1, 1, fnTypeName, true}, {"VarType", 1, 1, fnVarType, true},
    {"Array", 0, Many, fnArray}, {"LBound", 1, 2, fnLBound}, {"UBound", 1, 2, fnUBound},
    {"CreateObject", 1, 2, fnCreateObject}, {"Err", 0, 0, fnErr}, {"MsgBox", 1, 5, fnMsgBox},
    {"InputBox", 1, 7, fnInputBox}, {"RGB", 3, 3, fnRGB}, {"ScriptEngine", 0, 0, fnScriptEngine},
    {"ScriptEngineMajorVersion", 0, 0, fnMajor}, {"ScriptEngineMinorVersion", 0, 0, fnMinor},
    {"ScriptEngineBuildVersion", 0, 0, fnBuild},
    {"Eval", 1, 1, fnEval}, {"Execute", 1, 1, fnExecute}, {"ExecuteGlobal", 1, 1, fnExecuteGlobal},
    {"GetObject", 0, 2, fnGetObject}, {"GetRef", 1, 1, fnGetRef},
};

} // namespace

const Builtin *findBuiltin(const QString &lowerName)
{
    // Built once, on the first call, from builtins, with lowercased keys; lookups are
    // case-insensitive only if callers pass a lowercase name.
    static const QHash<QString, const Builtin *> table = [] {
        QHash<QString, const Builtin *> t;
        for (const Builtin &b : builtins)
            t.insert(QString::fromLatin1(b.name).toLower(), &b);
        return t;
    }();
    // An unknown name returns nullptr.
    return table.value(lowerName, nullptr);
}

bool findConstant(const QString &lowerName, Variant &out)
{
    // Built lazily on the first call, like the builtin table, with lowercased keys.
    static const QHash<QString, Variant> table = [] {
        QHash<QString, Variant> t;
        // Text constants are stored as String Variants and numeric constants as Long Variants.
        auto text = [&](const char *name, QString value) { t.insert(QString::fromLatin1(name).toLower(), Variant(value)); };
        auto number = [&](const char *name, qint32 value) { t.insert(QString::fromLatin1(name).toLower(), Variant(value)); };
        text("vbCr", QStringLiteral("\r"));
        text("vbLf", QStringLiteral("\n"));
        text("vbCrLf", QStringLiteral("\r\n"));
        text("vbNewLine", QStringLiteral("\r\n"));
        text("vbTab", QStringLiteral("\t"));
        text("vbNullString", QString());
        // vbNullChar is a one-character string holding code 0, not an empty string.
        text("vbNullChar", QString(QChar(0)));
        text("vbFormFeed", QStringLiteral("\f"));
        text("vbVerticalTab", QStringLiteral("\v"));
        // The colour values follow the same packing as RGB, so vbYellow, 65535, is full red plus
        // full green.
        const std::pair<const char *, qint32> numbers[] = {
            {"vbBinaryCompare", 0}, {"vbTextCompare", 1}, {"vbDatabaseCompare", 2},
            {"vbUseSystemDayOfWeek", 0}, {"vbSunday", 1}, {"vbMonday", 2}, {"vbTuesday", 3},
            {"vbWednesday", 4}, {"vbThursday", 5}, {"vbFriday", 6}, {"vbSaturday", 7},
            {"vbUseSystem", 0}, {"vbFirstJan1", 1}, {"vbFirstFourDays", 2}, {"vbFirstFullWeek", 3},
            {"vbGeneralDate", 0}, {"vbLongDate", 1}, {"vbShortDate", 2}, {"vbLongTime", 3}, {"vbShortTime", 4},
            {"vbEmpty", 0}, {"vbNull", 1}, {"vbInteger", 2}, {"vbLong", 3}, {"vbSingle", 4},
            {"vbDouble", 5}, {"vbCurrency", 6}, {"vbDate", 7}, {"vbString", 8}, {"vbObject", 9},
            {"vbError", 10}, {"vbBoolean", 11}, {"vbVariant", 12}, {"vbDataObject", 13},
            {"vbDecimal", 14}, {"vbByte", 17}, {"vbArray", 8192},
            {"vbObjectError", -2147221504}, {"vbTrue", -1}, {"vbFalse", 0}, {"vbUseDefault", -2},
            {"vbOKOnly", 0}, {"vbOKCancel", 1}, {"vbAbortRetryIgnore", 2}, {"vbYesNoCancel", 3},
            {"vbYesNo", 4}, {"vbRetryCancel", 5}, {"vbCritical", 16}, {"vbQuestion", 32},
            {"vbExclamation", 48}, {"vbInformation", 64}, {"vbDefaultButton1", 0},
            {"vbDefaultButton2", 256}, {"vbDefaultButton3", 512}, {"vbDefaultButton4", 768},
            {"vbApplicationModal", 0}, {"vbSystemModal", 4096}, {"vbOK", 1}, {"vbCancel", 2},
            {"vbAbort", 3}, {"vbRetry", 4}, {"vbIgnore", 5}, {"vbYes", 6}, {"vbNo", 7},
            {"vbBlack", 0}, {"vbRed", 255}, {"vbGreen", 65280}, {"vbYellow", 65535},
            {"vbBlue", 16711680}, {"vbMagenta", 16711935}, {"vbCyan", 16776960}, {"vbWhite", 16777215},
        };
        for (const auto &[name, value] : numbers)
            number(name, value);
        return t;
    }();
    const auto it = table.constFind(lowerName);
    // On a miss, out is left untouched and false is returned.
    if (it == table.cend())
        return false;
    out = it.value();
    return true;
}

} // namespace Script
