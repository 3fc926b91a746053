#pragma once

#include "platform/com/CaughtError.h"
#include "platform/com/ComError.h"

#include <QString>
#include <exception>
#include <functional>
#include <utility>

namespace Com {

// What a window does with an error that one of its handlers trapped. `label` is the handler's
// own label ("  frmMain.ToolbarMainCtl_ToolClick() "); the reporter adds it to the error's source
// where its box or log shows the whole trail.
using ErrorReporter = std::function<void(const ComError &error, const QString &label)>;

// The one trap of every handler that starts work (a tool, a button, a menu command): the work
// runs, and a ComError or standard-library error that it raises goes to the reporter instead of
// into the event loop, so that no handler repeats try/catch. What the work did before it failed
// stays done.
class SlotGuard {
public:
    SlotGuard(QString label, ErrorReporter reporter)
        : m_label(std::move(label)), m_reporter(std::move(reporter))
    {
    }

    const QString &label() const { return m_label; }

    // Runs the work; false when it raised an error, which has then been reported.
    template <class Work>
    bool operator()(Work &&work) const
    {
        try {
            std::forward<Work>(work)();
            return true;
        } catch (const std::exception &) {
            report(caughtError());
            return false;
        }
    }

private:
    // An error of the reporter itself ends there: it is written to the console.
    void report(const ComError &error) const;

    QString m_label;
    ErrorReporter m_reporter;
};

} // namespace Com
