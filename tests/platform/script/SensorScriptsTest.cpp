// The default scripts, the two wizards' generated scripts, and how Main is called.
#include "ScriptTestSupport.h"

#include "platform/com/ComError.h"
#include "platform/script/ObjectFactory.h"
#include "platform/script/ScriptObject.h"

#include <QStringList>

using namespace Script;

namespace {

const QString GeneralDefault = QStringLiteral("Function Main()\r\n\tMain=True\r\nEnd Function");
const QString EventDefault = QStringLiteral("Function Main(pSsrValue)\r\n\tMain=True\r\nEnd Function");

bool is(const QString &name, const char16_t *member)
{
    return name.compare(QStringView(member), Qt::CaseInsensitive) == 0;
}

// A stand-in for the data-access layer's objects, enough for the query wizard's script:
// one row with one field, and a count of open connections to prove that releasing the last
// reference closes them.
struct FakeDb {
    static inline int openConnections = 0;
    static inline QString lastSql;
    static inline QString lastConnectionString;
    static inline qint32 lastCursorLocation = 0;
    static inline Variant value = Variant(42);
};

class FakeField : public ScriptObject {
public:
    QString typeName() const override { return QStringLiteral("Field"); }
    Variant invoke(const QString &name, InvokeKind, std::span<Variant> args) override
    {
        if ((name.isEmpty() || is(name, u"Value")) && args.empty())
            return FakeDb::value;
        if (is(name, u"Name"))
            return Variant(QStringLiteral("Result"));
        throw Com::ComError(438, QStringLiteral("Object doesn't support this property or method"));
    }
};

class FakeFields : public ScriptObject {
public:
    QString typeName() const override { return QStringLiteral("Fields"); }
    Variant invoke(const QString &name, InvokeKind, std::span<Variant> args) override
    {
        if ((name.isEmpty() || is(name, u"Item")) && args.size() == 1)
            return Variant(std::shared_ptr<ScriptObject>(std::make_shared<FakeField>()));
        if (is(name, u"Count"))
            return Variant(1);
        throw Com::ComError(438, QStringLiteral("Object doesn't support this property or method"));
    }
};

class FakeRecordset : public ScriptObject {
public:
    QString typeName() const override { return QStringLiteral("Recordset"); }
    Variant invoke(const QString &name, InvokeKind, std::span<Variant> args) override
    {
        if (is(name, u"EOF"))
            return Variant(false);
        if (is(name, u"Fields")) {
            if (!args.empty())
                throw Com::ComError(450, QStringLiteral("Wrong number of arguments or invalid property assignment"));
            return Variant(std::shared_ptr<ScriptObject>(std::make_shared<FakeFields>()));
        }
        throw Com::ComError(438, QStringLiteral("Object doesn't support this property or method"));
    }
};

class FakeConnection : public ScriptObject {
public:
    ~FakeConnection() override
    {
        if (m_open)
            --FakeDb::openConnections;
    }
    QString typeName() const override { return QStringLiteral("Connection"); }
    Variant invoke(const QString &name, InvokeKind kind, std::span<Variant> args) override
    {
        const bool put = kind == InvokeKind::Let;
        if (is(name, u"ConnectionString") && put) {
            FakeDb::lastConnectionString = toString(args.back());
            return {};
        }
        if (is(name, u"CursorLocation") && put) {
            FakeDb::lastCursorLocation = toLong(args.back());
            return {};
        }
        if (is(name, u"Open")) {
            m_open = true;
            ++FakeDb::openConnections;
            return {};
        }
        if (is(name, u"Execute")) {
            if (!m_open)
                throw Com::ComError(3709, QStringLiteral("The connection is closed."),
                                    QStringLiteral("ADODB.Connection"));
            FakeDb::lastSql = toString(args[0]);
            return Variant(std::shared_ptr<ScriptObject>(std::make_shared<FakeRecordset>()));
        }
        throw Com::ComError(438, QStringLiteral("Object doesn't support this property or method"));
    }

private:
    bool m_open = false;
};

// The database query wizard's script for a query Q and a connection string S.
QString queryWizardScript(const QString &q, const QString &s)
{
    const QStringList lines = {
        QStringLiteral("Function Main()"), QStringLiteral("\t'Get Result From Database"),
        QStringLiteral("\tMain=GetResult"), QStringLiteral("End Function"), QString(), QString(),
        QStringLiteral("'Database Result"), QStringLiteral("Function GetResult()"), QStringLiteral("Dim Cnn "),
        QStringLiteral("Dim Rs "), QStringLiteral("Dim Sql"), QString(), QStringLiteral("\t'Query"),
        QStringLiteral("\tSql=\"") + q + u'"', QStringLiteral("\t'Connection to Database"),
        QStringLiteral("\tSet Cnn = CreateObject(\"ADODB.Connection\")"),
        QStringLiteral("\t'Set Connection String"), QStringLiteral("\tCnn.ConnectionString=\"") + s + u'"',
        QStringLiteral("\t'Cursor Location: SERVER"), QStringLiteral("\tCnn.CursorLocation=2"),
        QStringLiteral("\t'Open Connection"), QStringLiteral("\tCnn.Open"), QStringLiteral("\t'Execute Query"),
        QStringLiteral("\tSet Rs = Cnn.Execute(Sql)"), QStringLiteral("\tif  Not Rs Is Nothing Then"),
        QStringLiteral("\t\tIf Not Rs.EOF Then"), QStringLiteral("\t\t\tGetResult = Rs.Fields(0).Value"),
        QStringLiteral("\t\tEnd If"), QStringLiteral("\tEnd If"), QStringLiteral("\t'Destroy Objects"),
        QStringLiteral("\tSet Rs=Nothing"), QStringLiteral("\tSet Cnn = Nothing"), QStringLiteral("End Function"),
    };
    return lines.join(QStringLiteral("\r\n"));
}

const QString ConditionsExample = QStringLiteral(
    "Function Main(pSsrValue)\r\nIF cdbl(pSsrValue) > 10 Or cdbl(pSsrValue) = 0 THEN\r\n\t\tMain=TRUE\r\nELSE\r\n"
    "\t\tMain=FALSE\r\nEND IF\r\nEnd Function");

class SensorScripts : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ObjectFactory::add(QStringLiteral("ADODB.Connection"),
                           [] { return std::make_shared<FakeConnection>(); });
    }
    static void TearDownTestSuite() { ObjectFactory::remove(QStringLiteral("ADODB.Connection")); }
};

} // namespace

TEST_F(SensorScripts, DefaultScriptsCompileAndAnswerTrue)
{
    ScriptHost host;
    ASSERT_TRUE(host.AddCode(GeneralDefault)) << host.errorReport().toStdString();
    const Variant general = host.Run(QStringLiteral("Main"));
    EXPECT_EQ(host.Error().Number, 0);
    EXPECT_EQ(general.type(), Variant::Type::Boolean);
    EXPECT_TRUE(general.boolValue());

    ASSERT_TRUE(host.AddCode(EventDefault));
    const Variant level = host.Run(QStringLiteral("Main"), {general});
    EXPECT_EQ(host.Error().Number, 0);
    EXPECT_TRUE(level.boolValue());
    EXPECT_TRUE(host.CheckSyntax(EventDefault));
}

TEST_F(SensorScripts, QueryWizardScriptRunsAndReleasesTheConnection)
{
    ScriptHost host;
    const QString script = queryWizardScript(QStringLiteral("SELECT COUNT(*) FROM t"),
                                             QStringLiteral("Provider=SQLite;Data Source=x.db"));
    ASSERT_TRUE(host.AddCode(script)) << host.errorReport().toStdString();
    const Variant v = host.Run(QStringLiteral("Main"));
    ASSERT_EQ(host.Error().Number, 0) << host.errorReport().toStdString();
    EXPECT_EQ(toString(v), QStringLiteral("42"));
    EXPECT_EQ(FakeDb::lastSql, QStringLiteral("SELECT COUNT(*) FROM t"));
    EXPECT_EQ(FakeDb::lastConnectionString, QStringLiteral("Provider=SQLite;Data Source=x.db"));
    EXPECT_EQ(FakeDb::lastCursorLocation, 2);
    EXPECT_EQ(FakeDb::openConnections, 0);

    // A NULL field reaches Main as Null.
    FakeDb::value = Variant::null();
    EXPECT_TRUE(host.Run(QStringLiteral("Main")).isNull());
    FakeDb::value = Variant(42);
}

TEST_F(SensorScripts, QueryWizardWithMultiLineQueryIsCompileError1033AtLine14)
{
    ScriptHost host;
    EXPECT_FALSE(host.CheckSyntax(queryWizardScript(QStringLiteral("SELECT 1\r\nFROM t"), QStringLiteral("x"))));
    EXPECT_EQ(host.Error().Number, 1033);
    EXPECT_EQ(host.Error().Line, 14);
    EXPECT_EQ(host.Error().Text, QStringLiteral("\tSql=\"SELECT 1"));
    EXPECT_EQ(host.Error().Source, QStringLiteral("VBScript compilation error"));
    EXPECT_EQ(host.Error().Description, QStringLiteral("Unterminated string constant"));
}

TEST_F(SensorScripts, ConditionsWizardExampleDecides)
{
    struct Case {
        Variant value;
        bool reached;
    };
    const Case cases[] = {
        {Variant(11), true}, {Variant(10), false}, {Variant(0), true}, {Variant(QStringLiteral("12.5")), true},
        {Variant(QStringLiteral("3")), false}, {Variant(-1.5), false},
    };
    ScriptHost host;
    ASSERT_TRUE(host.AddCode(ConditionsExample)) << host.errorReport().toStdString();
    for (const Case &c : cases) {
        const Variant r = host.Run(QStringLiteral("Main"), {c.value});
        ASSERT_EQ(host.Error().Number, 0);
        EXPECT_EQ(r.boolValue(), c.reached) << toString(c.value).toStdString();
    }
    // A text that is no number gives CDbl's type mismatch, at the IF line.
    host.Run(QStringLiteral("Main"), {Variant(QStringLiteral("abc"))});
    EXPECT_EQ(host.Error().Number, 13);
    EXPECT_EQ(host.Error().Description, QStringLiteral("Type mismatch: 'cdbl'"));
    EXPECT_EQ(host.Error().Line, 2);
    EXPECT_EQ(host.Error().Source, QStringLiteral("VBScript runtime error"));
}

TEST_F(SensorScripts, ConditionsWizardTextRowsCompareAsText)
{
    const QString script = QStringLiteral(
        "Function Main(pSsrValue)\r\nIF pSsrValue = \"OK\" Or pSsrValue <> \"10\" THEN\r\n\t\tMain=TRUE\r\nELSE\r\n"
        "\t\tMain=FALSE\r\nEND IF\r\nEnd Function");
    ScriptHost host;
    ASSERT_TRUE(host.AddCode(script));
    EXPECT_TRUE(host.Run(QStringLiteral("Main"), {Variant(QStringLiteral("OK"))}).boolValue());
    EXPECT_FALSE(host.Run(QStringLiteral("Main"), {Variant(10)}).boolValue());
    EXPECT_TRUE(host.Run(QStringLiteral("Main"), {Variant(11)}).boolValue());
}

TEST_F(SensorScripts, LaterBlocksReplaceMainAndArgumentCountsAreChecked)
{
    ScriptHost host;
    ASSERT_TRUE(host.AddCode(QStringLiteral("Function Main()\r\n\tMain = 7\r\nEnd Function")));
    const Variant v = host.Run(QStringLiteral("main"));
    EXPECT_EQ(toString(v), QStringLiteral("7"));

    // A blank level box leaves the general Main(), which cannot take the value.
    ASSERT_TRUE(host.AddCode(QString()));
    host.Run(QStringLiteral("Main"), {v});
    EXPECT_EQ(host.Error().Number, 450);

    ASSERT_TRUE(host.AddCode(QStringLiteral("Function Main(x)\r\n\tMain = (x = -1)\r\nEnd Function")));
    EXPECT_FALSE(host.Run(QStringLiteral("Main"), {Variant(1)}).boolValue());
    EXPECT_TRUE(host.Run(QStringLiteral("Main"), {Variant(-1)}).boolValue());
    EXPECT_TRUE(host.Run(QStringLiteral("Main"), {Variant(true)}).boolValue());

    host.Run(QStringLiteral("Missing"));
    EXPECT_EQ(host.Error().Number, 35);
    EXPECT_EQ(host.Error().Description, QStringLiteral("Sub or Function not defined: 'Missing'"));

    // The error is cleared by the next call.
    host.Run(QStringLiteral("Main"), {Variant(1)});
    EXPECT_EQ(host.Error().Number, 0);
}

TEST_F(SensorScripts, DuplicateInsideOneBlockIsNameRedefined)
{
    ScriptHost host;
    EXPECT_FALSE(host.AddCode(QStringLiteral("Function Main()\r\nEnd Function\r\nSub main\r\nEnd Sub")));
    EXPECT_EQ(host.Error().Number, 1041);
    EXPECT_EQ(host.Error().Line, 3);
    EXPECT_EQ(host.Error().Column, 4);
    EXPECT_EQ(host.Error().Text, QStringLiteral("Sub main"));
}

TEST_F(SensorScripts, GlobalCodeRunsOnAddCodeButNotOnCheck)
{
    int boxes = 0;
    ScriptHost host;
    host.setServices({[&](const QString &, qint32, const QString &) { ++boxes; return 1; }, {}});
    EXPECT_TRUE(host.CheckSyntax(QStringLiteral("MsgBox \"hi\"")));
    EXPECT_EQ(boxes, 0);
    EXPECT_TRUE(host.AddCode(QStringLiteral("MsgBox \"hi\"")));
    EXPECT_EQ(boxes, 1);
}
