/*
 * Lays a system folder from the source tree's data into a QTemporaryDir and points ILBRAND_HOME at
 * it; the destructor puts back the value read before.
 */
#include "tests/support/TempSystemFolder.h"

#include "platform/fs/SystemFolder.h"

#include <stdexcept>

namespace TestSupport {

QString dataDir()
{
    return QStringLiteral(ILB_SOURCE_DATA_DIR);
}

TempSystemFolder::TempSystemFolder() : m_previousHome(qgetenv("ILBRAND_HOME"))
{
    if (!m_dir.isValid())
        throw std::runtime_error("cannot make a temporary system folder");
    if (const Fs::Outcome laid = Fs::laySystemFolder(dataDir(), m_dir.path()); !laid)
        throw std::runtime_error(laid.reason().toStdString());
    // Set only after laying succeeded, so a throw leaves the environment as it was.
    qputenv("ILBRAND_HOME", m_dir.path().toUtf8());
}

TempSystemFolder::~TempSystemFolder()
{
    qputenv("ILBRAND_HOME", m_previousHome);
}

} // namespace TestSupport
