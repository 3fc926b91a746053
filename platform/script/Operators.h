#pragma once

#include "platform/script/Variant.h"

namespace Script {

// The VBScript operators on variants: Null propagates, Empty reads as 0 or "", integer results
// widen Byte → Integer → Long → Double on overflow, "/" and "^" give a Double.
Variant opAdd(const Variant &a, const Variant &b);
Variant opSubtract(const Variant &a, const Variant &b);
Variant opMultiply(const Variant &a, const Variant &b);
Variant opDivide(const Variant &a, const Variant &b);
Variant opIntDivide(const Variant &a, const Variant &b);
Variant opMod(const Variant &a, const Variant &b);
Variant opPower(const Variant &a, const Variant &b);
Variant opNegate(const Variant &a);
Variant opConcat(const Variant &a, const Variant &b);
Variant opNot(const Variant &a);
Variant opAnd(const Variant &a, const Variant &b);
Variant opOr(const Variant &a, const Variant &b);
Variant opXor(const Variant &a, const Variant &b);
Variant opEqv(const Variant &a, const Variant &b);
Variant opImp(const Variant &a, const Variant &b);

// Comparison. A "hard" operand is a literal or a constant: a number compared with a string
// literal is compared as text, a number literal with a string variable converts the string to a
// number; between two variables a number is less than any string.
// Returns -1, 0 or 1, or CompareNull when either side is Null.
constexpr int CompareNull = 2;
int compareValues(const Variant &a, const Variant &b, bool hardA = false, bool hardB = false,
                  bool textCompare = false);

enum class CompareOp : std::uint8_t { Eq, Ne, Lt, Gt, Le, Ge };
Variant opCompare(CompareOp op, const Variant &a, const Variant &b, bool hardA, bool hardB);
// Is: object identity (424 when either side is no object).
bool opIs(const Variant &a, const Variant &b);

} // namespace Script
