#pragma once

#include "platform/com/ComError.h"
#include "platform/xml/Dom.h"

#include <QString>
#include <gtest/gtest.h>

namespace ModelTest {

// The root of a document parsed from the text (whitespace between elements is dropped).
inline Xml::Node parse(const QString &xml)
{
    Xml::Document document;
    EXPECT_TRUE(document.loadXML(xml)) << qPrintable(document.parseError().reason);
    return document.documentElement();
}

// The error that `call` raises; a test failure when it raises none.
template <class Call>
Com::ComError raised(Call call)
{
    try {
        call();
    } catch (const Com::ComError &error) {
        return error;
    }
    ADD_FAILURE() << "no error was raised";
    return Com::ComError(0, QString());
}

} // namespace ModelTest
