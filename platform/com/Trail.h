#pragma once

#include "platform/com/ComError.h"
#include "platform/com/RuntimeError.h"

#include <new>
#include <stdexcept>

namespace Com {

// Runs a member's body; an error that leaves it gets the member's label appended to its
// source (" cSettings.GetPathSkins() ") and goes on with the same number, description and help.
// Errors of the standard library become automation errors first.
template <class Body>
decltype(auto) trail(QStringView label, Body &&body)
{
    try {
        return body();
    } catch (ComError &error) {
        error.appendSource(label);
        throw;
    } catch (const std::bad_alloc &) {
        ComError error = runtimeError(ErrOutOfMemory, QString());
        error.appendSource(label);
        throw error;
    } catch (const std::out_of_range &e) {
        ComError error(ErrSubscript, QString::fromUtf8(e.what()));
        error.appendSource(label);
        throw error;
    } catch (const std::exception &e) {
        ComError error(ErrAutomation, QString::fromUtf8(e.what()));
        error.appendSource(label);
        throw error;
    }
}

} // namespace Com
