#pragma once

#include "platform/script/Runtime.h"

namespace Script {

// Execute (in the scope of the procedure running) and ExecuteGlobal (in the global one): the
// text is compiled by the same compiler and run by the same run; a compile error is raised as a
// run-time error with the compiler's number and text. The variables and constants that Execute
// declares in a procedure are local to that call; procedures and classes are always global.
void executeCode(Context &ctx, const QString &code, bool global);

// Eval: one expression, in the scope of the procedure running; `=` compares.
Variant evalCode(Context &ctx, const QString &expression);

// GetRef: an object whose default member calls the procedure of that name.
Variant procedureReference(Context &ctx, const QString &name);

} // namespace Script
