#pragma once

#include <QtGlobal>

// Texts converted to numbers by the automation rules, the one table that both Com::cvDouble and
// the script engine's coercions (CDbl, "text" + 0, IsNumeric) are checked against.
//  - "1d3": D starts an exponent as E does (the platform's conversions accept both);
//  - "&H…"/"&O…" in a *text* is read as a 32-bit pattern, as CDbl and CLng read it: "&HFFFF" is
//    65535 and "&H8000" 32768. Only a script literal &HFFFF is the 16-bit Integer -1.
namespace NumberTexts {

struct Case {
    const char *text;
    double value;   // when error is 0
    qint32 error;   // 13 no number, 6 overflow
};

inline constexpr Case cases[] = {
    {"42", 42, 0},
    {" \t-7\r\n", -7, 0},
    {"+.5", 0.5, 0},
    {"5.", 5, 0},
    {"1e3", 1000, 0},
    {"1d3", 1000, 0},
    {"1D-2", 0.01, 0},
    {"2.5E+1", 25, 0},
    {"&HFF", 255, 0},
    {"&hff", 255, 0},
    {"&HFFFF", 65535, 0},
    {"&H8000", 32768, 0},
    {"&H0000FFFF", 65535, 0},
    {"&HFFFFFFFF", -1, 0},
    {"&H80000000", -2147483648.0, 0},
    {"&O17", 15, 0},
    {"&o177777", 65535, 0},
    {"&H1FFFFFFFF", 0, 6},
    {"1e400", 0, 6},
    {"", 0, 13},
    {"   ", 0, 13},
    {"abc", 0, 13},
    {"12abc", 0, 13},
    {"1e", 0, 13},
    {"1d", 0, 13},
    {".", 0, 13},
    {"-", 0, 13},
    {"1 2", 0, 13},
    {"nan", 0, 13},
    {"inf", 0, 13},
    {"&H", 0, 13},
    {"&HG", 0, 13},
    {"&O8", 0, 13},
    {"&X1", 0, 13},
    {"0x10", 0, 13},
    {"\xd9\xa3", 0, 13},   // an Arabic-Indic digit: only ASCII digits count
};

} // namespace NumberTexts
