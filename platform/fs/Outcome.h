#pragma once

#include <QString>

namespace Fs {

// What a fallible operation of the file system or the error log gives back: whether it worked
// and, when it did not, why, in words for the user (the system's reason, or the step that failed
// with it), and of what kind when a caller must tell it apart. One that gives a value gives a
// Result (Result.h). No caller can drop one unread: a caller that means to ignore it writes
// `std::ignore = …` and says why.
class [[nodiscard]] Outcome {
public:
    // It worked.
    Outcome() = default;
    // It failed, for `reason`.
    static Outcome failed(const QString &reason);
    // It failed for the system's reason of the error number `number` (errno).
    static Outcome systemFailure(int number);
    // It was refused because the file is read-only (FileReadOnly); readOnly() tells it from the rest.
    static Outcome readOnlyFile();
    // It was refused because the file is no longer what the writer last read or wrote: another
    // program changed it since. changed() tells it from the rest.
    static Outcome changedFile();
    // It was refused because another program holds the lock it needs, for `reason` (by default the
    // system's); heldElsewhere() tells it from the rest.
    static Outcome lockedElsewhere(const QString &reason = {});
    // There is no such file; missing() tells it from the rest.
    static Outcome missingFile();
    // There is such a file already; exists() tells it from the rest.
    static Outcome existingFile();
    // The system refused it for want of permission (EACCES or EPERM: `number`), as a folder that
    // takes no new file does; denied() tells it from the rest.
    static Outcome permissionDenied(int number);
    // The user gave up a wait for another program; givenUp() tells it from the rest.
    static Outcome waitGivenUp();

    bool ok() const { return m_kind == Kind::Worked; }
    explicit operator bool() const { return ok(); }
    bool readOnly() const { return m_kind == Kind::ReadOnly; }
    bool changed() const { return m_kind == Kind::Changed; }
    bool heldElsewhere() const { return m_kind == Kind::HeldElsewhere; }
    bool missing() const { return m_kind == Kind::Missing; }
    bool exists() const { return m_kind == Kind::Exists; }
    bool denied() const { return m_kind == Kind::Denied; }
    bool givenUp() const { return m_kind == Kind::GivenUp; }
    // Why it failed; empty when it worked.
    const QString &reason() const { return m_reason; }

private:
    enum class Kind { Worked, ReadOnly, Changed, HeldElsewhere, Missing, Exists, Denied, GivenUp, Failed };

    Outcome(Kind kind, const QString &reason);

    Kind m_kind = Kind::Worked;
    QString m_reason;
};

} // namespace Fs
