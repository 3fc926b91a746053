#pragma once

#include "platform/com/CaughtError.h"
#include "platform/com/ComError.h"
#include "platform/com/RuntimeError.h"

#include <exception>

namespace Com {

// Runs a member's body; an error that leaves it gets the member's label appended to its
// source (" cSettings.GetPathSkins() ") and goes on with the same number, description and help.
// Errors of the standard library become automation errors first (see caughtError).
template <class Body>
decltype(auto) trail(QStringView label, Body &&body)
{
    try {
        return body();
    } catch (ComError &error) {
        error.appendSource(label);
        throw;
    } catch (const std::exception &) {
        ComError error = caughtError();
        error.appendSource(label);
        throw error;
    }
}

} // namespace Com
