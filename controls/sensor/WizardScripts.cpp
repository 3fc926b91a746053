/*
 * Builds the VBScript source text the sensor wizards store: a database script whose Main returns
 * one query result, and a conditions script whose Main(pSsrValue) is true when the rows hold. Both
 * join their lines with CRLF. Each user text is placed inside a quoted literal with its quotes
 * doubled, so it cannot end the literal early.
 */
#include "controls/sensor/WizardScripts.h"

#include "platform/com/Convert.h"

#include <QRegularExpression>
#include <QStringList>

namespace Tressik {

namespace {

// The body of a VBScript string literal holding the text.
QString literalBody(const QString &text)
{
    QString body = text;
    // Quotes are doubled before line breaks are replaced, so the quotes of the inserted " & vbCrLf
    // & " are not doubled themselves. Example: a"b, then CRLF, then c gives a""b" & vbCrLf & "c.
    body.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    // CRLF is folded to LF first so that it yields one vbCrLf, not two; a lone CR then counts as a
    // line break too.
    body.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    body.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    body.replace(QLatin1Char('\n'), QStringLiteral("\" & vbCrLf & \""));
    return body;
}

} // namespace

QString DatabaseScript(const QString &query, const QString &connectionString)
{
    const QStringList lines{
        QStringLiteral("Function Main()"),
        QStringLiteral("\t'Get Result From Database"),
        QStringLiteral("\tMain=GetResult"),
        QStringLiteral("End Function"),
        QString(),
        QString(),
        QStringLiteral("'Database Result"),
        QStringLiteral("Function GetResult()"),
        QStringLiteral("Dim Cnn "),
        QStringLiteral("Dim Rs "),
        QStringLiteral("Dim Sql"),
        QString(),
        QStringLiteral("\t'Query"),
        QStringLiteral("\tSql=\"") + literalBody(query) + QLatin1Char('"'),
        QStringLiteral("\t'Connection to Database"),
        QStringLiteral("\tSet Cnn = CreateObject(\"ADODB.Connection\")"),
        QStringLiteral("\t'Set Connection String"),
        QStringLiteral("\tCnn.ConnectionString=\"") + literalBody(connectionString) + QLatin1Char('"'),
        QStringLiteral("\t'Cursor Location: SERVER"),
        QStringLiteral("\tCnn.CursorLocation=2"),
        QStringLiteral("\t'Open Connection"),
        QStringLiteral("\tCnn.Open"),
        QStringLiteral("\t'Execute Query"),
        QStringLiteral("\tSet Rs = Cnn.Execute(Sql)"),
        QStringLiteral("\tif  Not Rs Is Nothing Then"),
        QStringLiteral("\t\tIf Not Rs.EOF Then"),
        QStringLiteral("\t\t\tGetResult = Rs.Fields(0).Value"),
        QStringLiteral("\t\tEnd If"),
        QStringLiteral("\tEnd If"),
        QStringLiteral("\t'Destroy Objects"),
        QStringLiteral("\tSet Rs=Nothing"),
        QStringLiteral("\tSet Cnn = Nothing"),
        QStringLiteral("End Function"),
    };
    // No line break follows the final End Function.
    return lines.join(QStringLiteral("\r\n"));
}

bool isNumericLiteral(const QString &value)
{
    static const QRegularExpression literal(
        QStringLiteral("^(?:[-+]?(?:\\d+(?:\\.\\d*)?|\\.\\d+)(?:[eE][-+]?\\d+)?|&[hH][0-9A-Fa-f]+&?)$"));
    return literal.match(Com::vbTrim(value)).hasMatch();
}

QString ConditionsScript(const QList<Condition> &conditions)
{
    const QString crlf = QStringLiteral("\r\n");
    QString script = QStringLiteral("Function Main(pSsrValue)") + crlf;
    for (qsizetype row = 0; row < conditions.size(); ++row) {
        const Condition &condition = conditions[row];
        const QString expression = Com::vbTrim(condition.expression);
        const QString comparison = Com::vbTrim(condition.comparison);
        // Row 0 opens the IF and each later row starts with its trimmed connector. Rows {_, x, >,
        // 10} and {And, y, =, a"b} give IF cdbl(x) > 10 And y = "a""b".
        script += row == 0 ? QStringLiteral("IF ") : QStringLiteral(" ") + Com::vbTrim(condition.connector) + QLatin1Char(' ');
        if (isNumericLiteral(condition.value)) {
            script += QStringLiteral("cdbl(") + expression + QStringLiteral(") ") + comparison + QLatin1Char(' ') + condition.value;
        } else {
            QString text = Com::vbTrim(condition.value);
            text.replace(QLatin1Char('"'), QStringLiteral("\"\""));
            script += expression + QLatin1Char(' ') + comparison + QStringLiteral(" \"") + text + QLatin1Char('"');
        }
    }
    script += QStringLiteral(" THEN") + crlf + QStringLiteral("\t\tMain=TRUE") + crlf + QStringLiteral("ELSE") + crlf
              + QStringLiteral("\t\tMain=FALSE") + crlf + QStringLiteral("END IF") + crlf + QStringLiteral("End Function");
    return script;
}

} // namespace Tressik
