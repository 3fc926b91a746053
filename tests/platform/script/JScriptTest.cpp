// JScript through QJSEngine behind the same host members.
#include "ScriptTestSupport.h"

using namespace Script;

namespace {

ScriptHost &jscript(ScriptHost &host)
{
    // EXPECT_TRUE is used rather than ASSERT_TRUE because gtest's fatal assertions only work in
    // functions returning void, and this helper returns the host.
    EXPECT_TRUE(host.setLanguage(QStringLiteral("JScript")));
    return host;
}

} // namespace

TEST(JScript, RunsMainWithMappedValues)
{
    ScriptHost host;
    jscript(host);
    ASSERT_TRUE(host.AddCode(QStringLiteral("var calls = 0;\r\nfunction Main(v) { calls++; return v; }")));
    // A Boolean, a negative whole number, a Double, a String, Empty and Null each come back from
    // Main with their type unchanged.
    const Variant values[] = {Variant(true), Variant(-1), Variant(2.5), Variant(QStringLiteral("s")), Variant(),
                              Variant::null()};
    for (const Variant &v : values) {
        const Variant r = host.Run(QStringLiteral("Main"), {v});
        ASSERT_EQ(host.Error().Number, 0) << host.errorReport().toStdString();
        EXPECT_EQ(r.type(), v.type()) << typeName(v).toStdString();
        // Null and Empty have no text to compare, so only their type is checked.
        if (!v.isNull() && !v.isEmpty()) {
            EXPECT_EQ(toString(r), toString(v));
        }
    }
    // A Date comes back as a Date with the same serial value, fraction included.
    const Variant date = host.Run(QStringLiteral("Main"), {Variant::date(46370.5)});
    EXPECT_EQ(date.type(), Variant::Type::Date);
    EXPECT_DOUBLE_EQ(date.doubleValue(), 46370.5);
    // A JavaScript array comes back as a Variant array with one element per item.
    ASSERT_TRUE(host.AddCode(QStringLiteral("function Main() { return [1, 'a']; }")));
    const Variant array = host.Run(QStringLiteral("Main"));
    ASSERT_TRUE(array.isArray());
    EXPECT_EQ(array.arrayValue()->data.size(), 2u);
}

TEST(JScript, ErrorsMapToTheSixFields)
{
    ScriptHost host;
    jscript(host);
    // CheckSyntax reports the compile error with its line, that line's text without the CRLF, and
    // a JScript Source.
    EXPECT_FALSE(host.CheckSyntax(QStringLiteral("var a = 1;\r\nvar b = ;\r\n")));
    EXPECT_EQ(host.Error().Number, 1002);
    EXPECT_EQ(host.Error().Line, 2);
    EXPECT_EQ(host.Error().Text, QStringLiteral("var b = ;"));
    EXPECT_EQ(host.Error().Source, QStringLiteral("JScript compilation error"));

    EXPECT_FALSE(host.AddCode(QStringLiteral("\r\nfunction (")));
    EXPECT_EQ(host.Error().Number, 1002);
    EXPECT_EQ(host.Error().Line, 2);

    // Reading an undefined name fails at run time with 5009, on the line of the read.
    ASSERT_TRUE(host.AddCode(QStringLiteral("function Main() {\r\n  return missing + 1;\r\n}")));
    host.Run(QStringLiteral("Main"));
    EXPECT_EQ(host.Error().Number, 5009);
    EXPECT_EQ(host.Error().Line, 2);
    EXPECT_EQ(host.Error().Source, QStringLiteral("JScript runtime error"));

    // In JScript, calling an undefined function also gives 5009, where VBScript gives 35.
    host.Run(QStringLiteral("Nope"));
    EXPECT_EQ(host.Error().Number, 5009);
}

TEST(JScript, CheckRunsNothing)
{
    ScriptHost host;
    jscript(host);
    ASSERT_TRUE(host.AddCode(QStringLiteral("var hits = 0; function Main() { return hits; }")));
    // CheckSyntax only parses: valid text is not run, and unbalanced text is rejected, so hits
    // stays 0 after both calls.
    EXPECT_TRUE(host.CheckSyntax(QStringLiteral("hits = 100;")));
    EXPECT_FALSE(host.CheckSyntax(QStringLiteral("}); hits = 100; (function () {")));
    EXPECT_EQ(toString(host.Run(QStringLiteral("Main"))), QStringLiteral("0"));
}

TEST(JScript, DeadlineInterruptsALoop)
{
    ScriptHost host;
    host.setTimeLimit(std::chrono::milliseconds(200));
    jscript(host);
    ASSERT_TRUE(host.AddCode(QStringLiteral("function Main() { for (;;) {} }")));
    // The busy loop is cut off by the 200 ms limit with 6000, and the host then accepts a new
    // Main.
    host.Run(QStringLiteral("Main"));
    EXPECT_EQ(host.Error().Number, 6000);
    ASSERT_TRUE(host.AddCode(QStringLiteral("function Main() { return 3; }")));
    EXPECT_EQ(toString(host.Run(QStringLiteral("Main"))), QStringLiteral("3"));
}

TEST(JScript, ActiveXObjectUsesTheAllowList)
{
    ScriptHost host;
    jscript(host);
    ASSERT_TRUE(host.AddCode(QStringLiteral(
        "function Main() {\r\n  var d = new ActiveXObject('Scripting.Dictionary');\r\n  d.Add('a', 1);\r\n"
        "  d.Item('b') ;\r\n  return d.Count + ':' + d.Exists('a') + ':' + d.Item('a');\r\n}\r\n"
        "function Shell() { return new ActiveXObject('WScript.Shell'); }")));
    // d.Item('b') used as a bare statement adds the key "b", so Count is 2 and the result reads
    // "2:true:1".
    EXPECT_EQ(toString(host.Run(QStringLiteral("Main"))), QStringLiteral("2:true:1"));
    host.Run(QStringLiteral("Shell"));
    EXPECT_EQ(host.Error().Number, 429);
}

TEST(JScript, DefaultAndConditionScripts)
{
    ScriptHost host;
    jscript(host);
    ASSERT_TRUE(host.AddCode(QStringLiteral("function Main(pSsrValue) {\r\n  return pSsrValue > 10 || pSsrValue == 0;\r\n}")));
    // Main returns a Boolean: 11 passes the first test, and 5 passes neither.
    EXPECT_TRUE(host.Run(QStringLiteral("Main"), {Variant(11)}).boolValue());
    EXPECT_FALSE(host.Run(QStringLiteral("Main"), {Variant(5)}).boolValue());
}
