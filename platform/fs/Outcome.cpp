#include "platform/fs/Outcome.h"

#include "platform/fs/FileSystem.h"

namespace Fs {

Outcome::Outcome(Kind kind, const QString &reason) : m_kind(kind), m_reason(reason) {}

Outcome Outcome::failed(const QString &reason)
{
    return {Kind::Failed, reason};
}

Outcome Outcome::systemFailure(int number)
{
    return {Kind::Failed, SystemReason(number)};
}

Outcome Outcome::readOnlyFile()
{
    return {Kind::ReadOnly, QStringLiteral("the file is read-only.")};
}

Outcome Outcome::changedFile()
{
    return {Kind::Changed, QStringLiteral("another program changed it since it was read or written here.")};
}

} // namespace Fs
