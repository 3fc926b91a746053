#pragma once

#include "platform/com/ComError.h"

#include <QString>

namespace Script {

// Run-time error numbers of the script engines.
enum RuntimeErrorNumber : qint32 {
    ErrInvalidCall = 5,
    ErrOverflow = 6,
    ErrOutOfMemory = 7,
    ErrSubscript = 9,
    ErrArrayFixed = 10,
    ErrDivisionByZero = 11,
    ErrTypeMismatch = 13,
    ErrOutOfStack = 28,
    ErrSubNotDefined = 35,
    ErrObjectNotSet = 91,
    ErrForNotInitialized = 92,
    ErrInvalidNull = 94,
    ErrObjectRequired = 424,
    ErrCannotCreateObject = 429,
    ErrNotSupported = 438,
    ErrActionNotSupported = 445,
    ErrWrongArguments = 450,
    ErrNotCollection = 451,
    ErrKeyExists = 457,
    ErrVariableUndefined = 500,
    ErrClassNotDefined = 506,
    ErrIllegalAssignment = 501,
    ErrRegExpSyntax = 5017,
    ErrElementNotFound = 32811,
    // Our own: the run went past its deadline.
    ErrTimedOut = 6000,
};

// Compile error numbers of the VBScript parser.
enum CompileErrorNumber : qint32 {
    ErrCompileOutOfMemory = 1001,
    ErrSyntax = 1002,
    ErrExpectedColon = 1003,
    ErrExpectedLParen = 1005,
    ErrExpectedRParen = 1006,
    ErrExpectedIdentifier = 1010,
    ErrExpectedEquals = 1011,
    ErrExpectedIf = 1012,
    ErrExpectedTo = 1013,
    ErrExpectedEnd = 1014,
    ErrExpectedFunction = 1015,
    ErrExpectedSub = 1016,
    ErrExpectedThen = 1017,
    ErrExpectedWend = 1018,
    ErrExpectedLoop = 1019,
    ErrExpectedNext = 1020,
    ErrExpectedCase = 1021,
    ErrExpectedSelect = 1022,
    ErrExpectedExpression = 1023,
    ErrExpectedStatement = 1024,
    ErrExpectedEndOfStatement = 1025,
    ErrExpectedInteger = 1026,
    ErrExpectedWhileUntil = 1027,
    ErrExpectedWhileUntilEnd = 1028,
    ErrExpectedWith = 1029,
    ErrIdentifierTooLong = 1030,
    ErrInvalidNumber = 1031,
    ErrInvalidCharacter = 1032,
    ErrUnterminatedString = 1033,
    ErrInvalidMe = 1037,
    ErrLoopWithoutDo = 1038,
    ErrInvalidExit = 1039,
    ErrInvalidForVariable = 1040,
    ErrNameRedefined = 1041,
    ErrMustBeFirstStatement = 1042,
    ErrCannotAssignNonByVal = 1043,
    ErrParenthesesOnSubCall = 1044,
    ErrExpectedLiteral = 1045,
    ErrExpectedIn = 1046,
    ErrExpectedClass = 1047,
    ErrMustBeInsideClass = 1048,
    ErrExpectedLetSetGet = 1049,
    ErrExpectedProperty = 1050,
    ErrPropertyArguments = 1051,
    ErrMultipleDefault = 1052,
    ErrInitializeArguments = 1053,
    ErrPropertyNeedsArgument = 1054,
    ErrUnexpectedNext = 1055,
    ErrDefaultPlacement = 1056,
    ErrDefaultNeedsPublic = 1057,
    ErrDefaultOnlyGet = 1058,
};

// The engine's text for an error number (run-time or compile); a generic text for others.
QString errorText(qint32 number);

// A run-time error raised by the engine itself, its source "VBScript runtime error".
Com::ComError runtimeError(qint32 number);
// The same with the name VBScript appends for some errors: "Type mismatch: 'CDbl'".
Com::ComError runtimeError(qint32 number, const QString &name);

// A compile error: where the parser stopped (1-based line, 0-based column) in its block.
struct CompileError {
    qint32 number;
    qint32 line;
    qint32 column;
};

// An error that ends the whole run and that no On Error handler may swallow
// (the deadline, the depth limit).
struct ScriptAbort {
    qint32 number;
    QString description;
};

// The host's Error object: the six fields of the last failure, all zero/empty when none.
struct ScriptError {
    qint32 Number = 0;
    QString Description;
    qint32 Column = 0;
    qint32 Line = 0;
    QString Text;
    QString Source;
};

extern const QString VBScriptRuntimeSource;
extern const QString VBScriptCompileSource;

} // namespace Script
