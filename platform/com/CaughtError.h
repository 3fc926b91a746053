#pragma once

#include "platform/com/ComError.h"

namespace Com {

// The error that the enclosing catch block handles, as an automation error: a ComError as it
// is; of the standard library's, running out of memory as 7, an index out of range as 9 and any
// other as 440 with its text. Only for use inside a catch block; other exceptions go on.
ComError caughtError();

} // namespace Com
