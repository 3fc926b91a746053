#pragma once

#include "platform/com/ComError.h"

#include <QString>
#include <gtest/gtest.h>
#include <ostream>

namespace TestSupport {

// The error a call raises; a failure of the test when it raises none.
template <class Call>
Com::ComError errorOf(Call &&call)
{
    try {
        call();
    } catch (const Com::ComError &error) {
        return error;
    }
    ADD_FAILURE() << "no error was raised";
    return Com::ComError(0, QString());
}

// The error a call raises, or error 0 when it raises none: for tables of cases in which no error
// is one of the expected outcomes.
template <class Call>
Com::ComError errorIfAny(Call &&call)
{
    try {
        call();
    } catch (const Com::ComError &error) {
        return error;
    }
    return Com::ComError(0, QString());
}

} // namespace TestSupport

// Readable texts in gtest messages.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}
QT_END_NAMESPACE
