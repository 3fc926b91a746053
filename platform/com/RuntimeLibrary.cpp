/*
 * Loads a named shared library on construction and looks up functions in it. It keeps only the
 * first reason the library is incomplete.
 */
#include "platform/com/RuntimeLibrary.h"

namespace Com {

RuntimeLibrary::RuntimeLibrary(const QString &name, int version, QString shown)
    : m_library(name, version), m_shown(std::move(shown))
{
    // After a failed load, find() returns null without noting each function, so the loader's
    // reason stays the failure.
    if (!m_library.load())
        m_failure = m_library.errorString();
}

QFunctionPointer RuntimeLibrary::find(const char *name)
{
    if (!m_library.isLoaded())
        return nullptr;
    const QFunctionPointer function = m_library.resolve(name);
    // Only the first missing function is recorded; later misses leave it unchanged.
    if (!function && m_failure.isEmpty())
        m_failure = QStringLiteral("%1 has no %2").arg(m_shown, QString::fromLatin1(name));
    return function;
}

} // namespace Com
