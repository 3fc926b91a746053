#pragma once

#include "platform/com/ComError.h"

#include <QString>
#include <ostream>
#include <gtest/gtest.h>

namespace ClientTests {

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

} // namespace ClientTests

// Readable texts in gtest messages.
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}
