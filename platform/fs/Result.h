#pragma once

#include "platform/fs/Outcome.h"

#include <QtGlobal>

#include <optional>
#include <utility>

namespace Fs {

// What a fallible operation that gives something back gives: the value, or why not (the Outcome
// that failed, whose kind a caller may tell apart: missing, held elsewhere, given up, ...). No
// caller can drop one unread.
template <class T>
class [[nodiscard]] Result {
public:
    // It worked, giving `value`.
    Result(T value) : m_value(std::move(value)) {}
    // It failed for the reason `failure` gives (an Outcome that worked is no failure).
    Result(Outcome failure) : m_outcome(std::move(failure)) { Q_ASSERT(!m_outcome.ok()); }

    bool ok() const { return m_value.has_value(); }
    explicit operator bool() const { return ok(); }

    // What it gave; only when it worked.
    T &value() { return m_value.value(); }
    const T &value() const { return m_value.value(); }
    T &operator*() { return value(); }
    const T &operator*() const { return value(); }
    T *operator->() { return &value(); }
    const T *operator->() const { return &value(); }

    // Why it failed (worked when it did not).
    const Outcome &outcome() const { return m_outcome; }
    const QString &reason() const { return m_outcome.reason(); }
    bool readOnly() const { return m_outcome.readOnly(); }
    bool changed() const { return m_outcome.changed(); }
    bool heldElsewhere() const { return m_outcome.heldElsewhere(); }
    bool missing() const { return m_outcome.missing(); }
    bool exists() const { return m_outcome.exists(); }
    bool denied() const { return m_outcome.denied(); }
    bool givenUp() const { return m_outcome.givenUp(); }

private:
    std::optional<T> m_value;
    Outcome m_outcome;
};

} // namespace Fs
