/*
 * Checks how fncReturnGetReturnValueFromString and fncReturnGetReturnValue read a FncReturn reply:
 * which text they give for each shape of ReturnValue, and that an Errors element makes them raise
 * a Com::ComError instead. Raised errors are taken through errorOf. Their source ends with Labels,
 * after the reply's own Source and " --- " for a well-formed error, and after "Dulverin" for a
 * malformed one.
 */
#include "ProxyTestSupport.h"

#include "platform/xml/Dom.h"
#include "sync/proxy/xmlFncReturn.h"

#include <gtest/gtest.h>

using namespace Dulverin::xmlFncReturn;

namespace {

const QString Labels = QStringLiteral(" xmlFncReturn.fncReturnGetReturnValue()  "
                                      "xmlFncReturn.fncReturnGetReturnValueFromString() ");

// Builds one well-formed error element whose LastDllError is always 12, which shows up in the
// raised description after "\r\n Last Dll Error : ". Passing an empty helpContext makes the
// element malformed.
QString error(const QString &number, const QString &description, const QString &helpContext = QStringLiteral("0"))
{
    return QStringLiteral("<E><Number>%1</Number><Description>%2</Description><Source>KorlidenJB.Engine</Source>"
                          "<HelpFile>f.hlp</HelpFile><HelpContext>%3</HelpContext><LastDllError>12</LastDllError></E>")
        .arg(number, description, helpContext);
}

} // namespace

TEST(xmlFncReturn, ReturnValueForms)
{
    // Pairs of reply and expected value. CDATA and text parts are joined as written, escaped text
    // stays escaped, and only the first child element is kept, serialised without the indentation
    // between elements. An empty or absent ReturnValue, another root, a differently cased name,
    // non-XML and an empty string all give an empty string without raising.
    const QList<std::pair<QString, QString>> cases = {
        {QStringLiteral("<FncReturn><ReturnValue><![CDATA[<a>x</a>]]></ReturnValue></FncReturn>"),
         QStringLiteral("<a>x</a>")},
        {QStringLiteral("<FncReturn><ReturnValue><![CDATA[a]]>b</ReturnValue></FncReturn>"), QStringLiteral("ab")},
        {QStringLiteral("<FncReturn><ReturnValue>42</ReturnValue></FncReturn>"), QStringLiteral("42")},
        {QStringLiteral("<FncReturn><ReturnValue>a&amp;b</ReturnValue></FncReturn>"), QStringLiteral("a&amp;b")},
        {QStringLiteral("<FncReturn><ReturnValue><Jobs><Job/></Jobs></ReturnValue></FncReturn>"),
         QStringLiteral("<Jobs><Job/></Jobs>")},
        {QStringLiteral("<FncReturn><ReturnValue><A/><B/></ReturnValue></FncReturn>"), QStringLiteral("<A/>")},
        {QStringLiteral("<FncReturn><ReturnValue>\n  <Jobs>\n    <Job/>\n  </Jobs>\n</ReturnValue></FncReturn>"),
         QStringLiteral("<Jobs><Job/></Jobs>")},
        {QStringLiteral("<FncReturn><ReturnValue/><Errors/></FncReturn>"), QString()},
        {QStringLiteral("<FncReturn><Errors></Errors></FncReturn>"), QString()},
        {QStringLiteral("<Other><ReturnValue>1</ReturnValue></Other>"), QString()},
        {QStringLiteral("<FncReturn><returnvalue>1</returnvalue></FncReturn>"), QString()},
        {QStringLiteral("not xml"), QString()},
        {QString(), QString()},
    };
    for (const auto &[reply, value] : cases) {
        SCOPED_TRACE(reply.toStdString());
        EXPECT_EQ(fncReturnGetReturnValueFromString(reply), value);
    }
    // A null node gives an empty string too.
    EXPECT_EQ(fncReturnGetReturnValue(Xml::Node()), QString());
}

TEST(xmlFncReturn, RaisesTheFirstErrorBeforeAnyValue)
{
    // The value 1 is present but ignored: the first of the two errors is raised and the second is
    // dropped.
    const QString reply = QStringLiteral("<FncReturn><ReturnValue>1</ReturnValue><Errors>%1%2</Errors></FncReturn>")
                              .arg(error(QStringLiteral("1003"), QStringLiteral("Job 9 does not exist")),
                                   error(QStringLiteral("2"), QStringLiteral("second")));
    const Com::ComError e = errorOf([&] { fncReturnGetReturnValueFromString(reply); });
    EXPECT_EQ(e.number(), 1003);
    EXPECT_EQ(e.description(), QStringLiteral("Job 9 does not exist\r\n Last Dll Error : 12"));
    EXPECT_EQ(e.source(), QStringLiteral("KorlidenJB.Engine --- ") + Labels);
    EXPECT_EQ(e.helpFile(), QStringLiteral("f.hlp"));

    // Indented, as a pretty-printing server writes it: the same error.
    const QString indented = QStringLiteral("<FncReturn>\n  <ReturnValue/>\n  <Errors>\n    <E>\n"
                                            "      <Number>1003</Number>\n      <Description>D</Description>\n"
                                            "      <Source>S</Source>\n      <HelpFile/>\n"
                                            "      <HelpContext>0</HelpContext>\n      <LastDllError/>\n"
                                            "    </E>\n  </Errors>\n</FncReturn>");
    const Com::ComError pretty = errorOf([&] { fncReturnGetReturnValueFromString(indented); });
    EXPECT_EQ(pretty.number(), 1003);
    // An empty LastDllError leaves nothing after the label, and whitespace between elements
    // changes nothing.
    EXPECT_EQ(pretty.description(), QStringLiteral("D\r\n Last Dll Error : "));
}

TEST(xmlFncReturn, MalformedErrorsRaiseTheirOwnError)
{
    // An empty or non-numeric Number, or an empty HelpContext, gives 13. An error element lacking
    // its other children, or text in place of an element, gives 91.
    const QList<std::pair<QString, qint32>> cases = {
        {error(QString(), QStringLiteral("x")), 13},
        {error(QStringLiteral("abc"), QStringLiteral("x")), 13},
        {error(QStringLiteral("1"), QStringLiteral("x"), QString()), 13},
        {QStringLiteral("<E><Number>1</Number></E>"), 91},
        {QStringLiteral("text first"), 91},
    };
    for (const auto &[errors, number] : cases) {
        SCOPED_TRACE(errors.toStdString());
        // An init-capture, because a structured binding cannot be captured by name before C++20.
        const Com::ComError e = errorOf([&errors = errors] {
            fncReturnGetReturnValueFromString(QStringLiteral("<FncReturn><Errors>%1</Errors></FncReturn>").arg(errors));
        });
        EXPECT_EQ(e.number(), number);
        EXPECT_EQ(e.source(), QStringLiteral("Dulverin") + Labels);
    }
}
