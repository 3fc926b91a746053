/*
 * Reads a process file's version text as a number once its dots are dropped, in the manner of the
 * run-time's Val. It makes one pass over the characters with a shared index and skips blanks
 * between digits.
 */
#include "controls/vistrel/ProcessVersion.h"

#include "platform/com/Convert.h"

#include <cmath>

namespace Wrenfal {

namespace {

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r');
}

} // namespace

double ProcessVersion(const QString &text)
{
    QString digits = Com::vbTrim(text);
    // Dots go first, so "2.001.104" reads as 2001104 instead of stopping at the first dot.
    digits.remove(QLatin1Char('.'));
    qsizetype i = 0;
    auto skipBlanks = [&] {
        while (i < digits.size() && isBlank(digits.at(i)))
            ++i;
    };
    skipBlanks();
    double sign = 1;
    if (i < digits.size() && (digits.at(i) == QLatin1Char('-') || digits.at(i) == QLatin1Char('+'))) {
        sign = digits.at(i) == QLatin1Char('-') ? -1 : 1;
        ++i;
    }
    double value = 0;
    bool anyDigit = false;
    // Only ASCII digits count, since isDigit alone also accepts digits of other scripts, whose
    // code minus '0' is no digit value.
    for (skipBlanks(); i < digits.size() && digits.at(i).isDigit() && digits.at(i).unicode() < 128; skipBlanks()) {
        value = value * 10 + (digits.at(i).unicode() - u'0');
        anyDigit = true;
        ++i;
    }
    // An exponent letter is read only after some mantissa digit: "1e3" gives 1000, while "e3"
    // gives 0.
    if (anyDigit && i < digits.size() && QStringLiteral("eEdD").contains(digits.at(i))) {
        ++i;
        double exponentSign = 1;
        if (i < digits.size() && (digits.at(i) == QLatin1Char('-') || digits.at(i) == QLatin1Char('+'))) {
            exponentSign = digits.at(i) == QLatin1Char('-') ? -1 : 1;
            ++i;
        }
        double exponent = 0;
        for (skipBlanks(); i < digits.size() && digits.at(i).isDigit() && digits.at(i).unicode() < 128; skipBlanks()) {
            exponent = exponent * 10 + (digits.at(i).unicode() - u'0');
            ++i;
        }
        value *= std::pow(10.0, exponentSign * exponent);
    }
    return sign * value;
}

} // namespace Wrenfal
