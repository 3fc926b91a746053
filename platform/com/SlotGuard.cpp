/*
 * Hands a trapped error and the handler's label to the reporter. If the reporter throws a standard
 * exception, both messages go to the console through qCritical instead of escaping.
 */
#include "platform/com/SlotGuard.h"

#include <QtGlobal>

namespace Com {

void SlotGuard::report(const ComError &error) const
{
    try {
        m_reporter(error, m_label);
    } catch (const std::exception &failure) {
        qCritical("%s: the error \"%s\" could not be reported: %s", qUtf8Printable(m_label), error.what(),
                  failure.what());
    }
}

} // namespace Com
