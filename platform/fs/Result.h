#pragma once

#include "platform/fs/Outcome.h"

#include <QString>

#include <utility>
#include <variant>

namespace Fs {

// What a fallible operation that gives something back gives: the value, or why not (the Outcome
// that failed, whose kind a caller may tell apart: missing, held elsewhere, given up, ...). No
// caller can drop one unread.
template <class T>
class [[nodiscard]] Result {
public:
    // It worked, giving `value`.
    Result(T value) : m_state(std::in_place_index<0>, std::move(value)) {}
    // It failed for the reason `failure` gives. An Outcome that worked gives no value, so it is
    // taken as a failure that says so: a release build has no assertion to catch such a caller.
    Result(Outcome failure)
        : m_state(std::in_place_index<1>,
                  failure ? Outcome::failed(QStringLiteral("the operation gave neither a result nor why it failed."))
                          : std::move(failure))
    {
    }

    bool ok() const { return m_state.index() == 0; }
    explicit operator bool() const { return ok(); }

    // What it gave; only when it worked.
    T &value() { return std::get<0>(m_state); }
    const T &value() const { return std::get<0>(m_state); }
    T &operator*() { return value(); }
    const T &operator*() const { return value(); }
    T *operator->() { return &value(); }
    const T *operator->() const { return &value(); }

    // Why it failed (worked when it did not).
    const Outcome &outcome() const
    {
        static const Outcome worked;
        return ok() ? worked : std::get<1>(m_state);
    }
    const QString &reason() const { return outcome().reason(); }
    bool readOnly() const { return outcome().readOnly(); }
    bool changed() const { return outcome().changed(); }
    bool heldElsewhere() const { return outcome().heldElsewhere(); }
    bool missing() const { return outcome().missing(); }
    bool exists() const { return outcome().exists(); }
    bool denied() const { return outcome().denied(); }
    bool givenUp() const { return outcome().givenUp(); }

private:
    std::variant<T, Outcome> m_state;
};

} // namespace Fs
