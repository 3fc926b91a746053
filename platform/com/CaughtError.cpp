/*
 * Rethrows the exception in flight and maps it to a ComError. out_of_range must come before its
 * base std::exception, or it would be reported as 440.
 */
#include "platform/com/CaughtError.h"

#include "platform/com/RuntimeError.h"

#include <new>
#include <stdexcept>

namespace Com {

ComError caughtError()
{
    try {
        throw;
    } catch (const ComError &error) {
        return error;
    } catch (const std::bad_alloc &) {
        return runtimeError(ErrOutOfMemory, QString());
    } catch (const std::out_of_range &e) {
        return ComError(ErrSubscript, QString::fromUtf8(e.what()));
    } catch (const std::exception &e) {
        return ComError(ErrAutomation, QString::fromUtf8(e.what()));
    }
}

} // namespace Com
