/*
 * Builds each Outcome from its kind and a reason for the user, taking the system's errno text
 * where no fixed wording is given.
 */
#include "platform/fs/Outcome.h"

#include "platform/fs/FileSystem.h"

#include <cerrno>

namespace Fs {

Outcome::Outcome(Kind kind, const QString &reason) : m_kind(kind), m_reason(reason) {}

Outcome Outcome::failed(const QString &reason)
{
    return {Kind::Failed, reason};
}

Outcome Outcome::systemFailure(int number)
{
    return {Kind::Failed, systemReason(number)};
}

Outcome Outcome::readOnlyFile()
{
    return {Kind::ReadOnly, QStringLiteral("the file is read-only.")};
}

Outcome Outcome::changedFile()
{
    return {Kind::Changed, QStringLiteral("another program changed it since it was read or written here.")};
}

Outcome Outcome::lockedElsewhere(const QString &reason)
{
    // An empty reason falls back to the system's text for EWOULDBLOCK, so a refusal without a
    // named holder still has words.
    return {Kind::HeldElsewhere, reason.isEmpty() ? systemReason(EWOULDBLOCK) : reason};
}

Outcome Outcome::missingFile()
{
    return {Kind::Missing, systemReason(ENOENT)};
}

Outcome Outcome::existingFile()
{
    return {Kind::Exists, systemReason(EEXIST)};
}

Outcome Outcome::permissionDenied(int number)
{
    // Denied keeps whichever number it is given, so EACCES and EPERM read differently.
    return {Kind::Denied, systemReason(number)};
}

Outcome Outcome::waitGivenUp()
{
    return {Kind::GivenUp, QStringLiteral("the wait for another program was given up.")};
}

} // namespace Fs
