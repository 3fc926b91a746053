#pragma once

#include "platform/script/Variant.h"

#include <QString>
#include <vector>

namespace Script {

enum class Tok : std::uint8_t {
    Ident, Number, String, Date, Newline, Colon, LParen, RParen, Comma, Dot,
    Plus, Minus, Star, Slash, Backslash, Caret, Amp, Eq, Ne, Lt, Gt, Le, Ge, Eof
};

// Reserved words of VBScript; None for a plain identifier.
enum class Kw : std::uint8_t {
    None, And, ByRef, ByVal, Call, Case, Class, Const, Default, Dim, Do, Each, Else, ElseIf,
    Empty, End, Eqv, Erase, Error, Exit, Explicit, False, For, Function, Get, GoTo, If, Imp, In,
    Is, Let, Loop, Me, Mod, New, Next, Not, Nothing, Null, On, Option, Or, Preserve, Private,
    Property, Public, ReDim, Resume, Select, Set, Step, Stop, Sub, Then, To, True, Until, Wend,
    While, With, Xor
};

struct Token {
    Tok type = Tok::Eof;
    Kw keyword = Kw::None;
    bool spaceBefore = false;
    qint32 line = 1;      // 1-based
    qint32 column = 0;    // 0-based
    QString text;         // identifier as written, or the string literal's value
    Variant value;        // number or date literal
};

// Splits a VBScript block into tokens: CR LF, LF and CR end a line, "_" at a line end continues
// it, comments end at the line end. Throws CompileError (1030, 1031, 1032, 1033).
std::vector<Token> tokenize(const QString &source);

// True for the reserved words that may still name a member or variable in VBScript.
bool isContextualKeyword(Kw keyword);

} // namespace Script
