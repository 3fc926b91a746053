#pragma once

#include "platform/com/ComError.h"
#include "platform/xml/Dom.h"
#include "tests/support/ComErrorTesting.h"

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

using TestSupport::errorOf;

} // namespace ModelTest
