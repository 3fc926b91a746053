/*
 * Maps VBScript error numbers to their message texts and builds the ComError values the runtime
 * throws. errorText is the single lookup. runtimeError wraps it with the runtime source text,
 * optionally naming the member or identifier at fault.
 */
#include "platform/script/ScriptErrors.h"

#include <QHash>

namespace Script {

// Both source texts are fixed. In this file only the runtime one is used, by both runtimeError
// overloads.
const QString VBScriptRuntimeSource = QStringLiteral("VBScript runtime error");
const QString VBScriptCompileSource = QStringLiteral("VBScript compilation error");

QString errorText(qint32 number)
{
    // A function-local static is built once, on the first call, and C++ makes that initialization
    // thread-safe, so runs on several threads share one table. Numbers 1001 to 1058 hold the
    // compiler's messages (Expected …), so 1001 repeats the text of 7 under its own number.
    static const QHash<qint32, QString> texts = {
        {5, QStringLiteral("Invalid procedure call or argument")},
        {6, QStringLiteral("Overflow")},
        {7, QStringLiteral("Out of memory")},
        {9, QStringLiteral("Subscript out of range")},
        {10, QStringLiteral("This array is fixed or temporarily locked")},
        {11, QStringLiteral("Division by zero")},
        {13, QStringLiteral("Type mismatch")},
        {28, QStringLiteral("Out of stack space")},
        {35, QStringLiteral("Sub or Function not defined")},
        {91, QStringLiteral("Object variable not set")},
        {92, QStringLiteral("For loop not initialized")},
        {94, QStringLiteral("Invalid use of Null")},
        {424, QStringLiteral("Object required")},
        {429, QStringLiteral("ActiveX component can't create object")},
        {438, QStringLiteral("Object doesn't support this property or method")},
        {445, QStringLiteral("Object doesn't support this action")},
        {450, QStringLiteral("Wrong number of arguments or invalid property assignment")},
        {451, QStringLiteral("Object not a collection")},
        {457, QStringLiteral("This key is already associated with an element of this collection")},
        {500, QStringLiteral("Variable is undefined")},
        {501, QStringLiteral("Illegal assignment")},
        {506, QStringLiteral("Class not defined")},
        {5017, QStringLiteral("Syntax error in regular expression")},
        {32811, QStringLiteral("Element not found")},
        {6000, QStringLiteral("Script timed out")},
        {1001, QStringLiteral("Out of memory")},
        {1002, QStringLiteral("Syntax error")},
        {1003, QStringLiteral("Expected ':'")},
        {1005, QStringLiteral("Expected '('")},
        {1006, QStringLiteral("Expected ')'")},
        {1010, QStringLiteral("Expected identifier")},
        {1011, QStringLiteral("Expected '='")},
        {1012, QStringLiteral("Expected 'If'")},
        {1013, QStringLiteral("Expected 'To'")},
        {1014, QStringLiteral("Expected 'End'")},
        {1015, QStringLiteral("Expected 'Function'")},
        {1016, QStringLiteral("Expected 'Sub'")},
        {1017, QStringLiteral("Expected 'Then'")},
        {1018, QStringLiteral("Expected 'Wend'")},
        {1019, QStringLiteral("Expected 'Loop'")},
        {1020, QStringLiteral("Expected 'Next'")},
        {1021, QStringLiteral("Expected 'Case'")},
        {1022, QStringLiteral("Expected 'Select'")},
        {1023, QStringLiteral("Expected expression")},
        {1024, QStringLiteral("Expected statement")},
        {1025, QStringLiteral("Expected end of statement")},
        {1026, QStringLiteral("Expected integer constant")},
        {1027, QStringLiteral("Expected 'While' or 'Until'")},
        {1028, QStringLiteral("Expected 'While', 'Until' or end of statement")},
        {1029, QStringLiteral("Expected 'With'")},
        {1030, QStringLiteral("Identifier too long")},
        {1031, QStringLiteral("Invalid number")},
        {1032, QStringLiteral("Invalid character")},
        {1033, QStringLiteral("Unterminated string constant")},
        {1037, QStringLiteral("Invalid use of 'Me' keyword")},
        {1038, QStringLiteral("'loop' without 'do'")},
        {1039, QStringLiteral("Invalid 'exit' statement")},
        {1040, QStringLiteral("Invalid 'for' loop control variable")},
        {1041, QStringLiteral("Name redefined")},
        {1042, QStringLiteral("Must be first statement on the line")},
        {1043, QStringLiteral("Cannot assign to non-ByVal argument")},
        {1044, QStringLiteral("Cannot use parentheses when calling a Sub")},
        {1045, QStringLiteral("Expected literal constant")},
        {1046, QStringLiteral("Expected 'In'")},
        {1047, QStringLiteral("Expected 'Class'")},
        {1048, QStringLiteral("Must be defined inside a Class")},
        {1049, QStringLiteral("Expected Let or Set or Get in property declaration")},
        {1050, QStringLiteral("Expected 'Property'")},
        {1051, QStringLiteral("Number of arguments must be consistent across properties specification")},
        {1052, QStringLiteral("Cannot have multiple default property/method in a Class")},
        {1053, QStringLiteral("Class initialize or terminate do not have arguments")},
        {1054, QStringLiteral("Property set or let must have at least one argument")},
        {1055, QStringLiteral("Unexpected 'Next'")},
        {1056, QStringLiteral("'Default' specification can only be on 'Property' or 'Function' or 'Sub'")},
        {1057, QStringLiteral("'Default' specification must also specify 'Public'")},
        {1058, QStringLiteral("'Default' specification can only be on Property Get")},
    };
    // A number not in the table, such as 99, yields the generic text instead of failing, so
    // callers may pass any error number.
    return texts.value(number, QStringLiteral("Unknown runtime error"));
}

Com::ComError runtimeError(qint32 number)
{
    // runtimeError(13) gives number 13, text Type mismatch and source VBScript runtime error.
    return Com::ComError(number, errorText(number), VBScriptRuntimeSource);
}

Com::ComError runtimeError(qint32 number, const QString &name)
{
    // The name is appended in quotes: runtimeError(438, "Foo") gives "Object doesn't support this
    // property or method: 'Foo'", and an unknown number gives "Unknown runtime error: 'Foo'".
    return Com::ComError(number, errorText(number) + QStringLiteral(": '") + name + u'\'',
                         VBScriptRuntimeSource);
}

} // namespace Script
