#pragma once

#include <QString>
#include <QStringList>

namespace ScriptTest {

// The database query wizard's script for a query Q and a connection string S.
inline QString queryWizardScript(const QString &q, const QString &s)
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

} // namespace ScriptTest
