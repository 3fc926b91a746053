#pragma once

#include <QList>
#include <QString>

namespace Tressik {

// The general script the database query wizard writes: Main gives the first field of the first
// row the query returns (Empty without rows). The query and the connection string become VBScript
// string literals: each double quote is doubled, and a line break of the query continues the
// literal with " & vbCrLf & ", so the script compiles whatever they hold.
QString DatabaseScript(const QString &query, const QString &connectionString);

// One row of the conditions wizard: the connector to the previous row (And, Or), the compared
// expression, the comparison operator and the value, as the grid holds them.
struct Condition {
    QString connector;
    QString expression;
    QString comparison;
    QString value;
};

// A value is compared as a number only when, without its surrounding blanks, it is a VBScript
// numeric literal (digits with an optional sign, fraction and exponent, or &H hexadecimal).
bool isNumericLiteral(const QString &value);

// The level script the conditions wizard writes: Main(pSsrValue) is true when the rows'
// conditions, joined by their connectors (row 0's is not read), hold. A numeric value is written
// as typed (its blanks kept) against cdbl() of the expression; any other value becomes a string
// literal of the trimmed text, its double quotes doubled.
QString ConditionsScript(const QList<Condition> &conditions);

} // namespace Tressik
