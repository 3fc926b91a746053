#pragma once

#include "platform/fs/AtomicWrite.h"

#include <QString>
#include <functional>
#include <optional>

namespace Halvane::General {

// A file the user just chose in a Save dialog, as it was then: none, or the file they agreed to
// replace. A save there expects it so, held like every other save; when another program made,
// changed or removed it since, the user is asked again about the file as it is then.
class ChosenFile {
public:
    // Notes what is at `path` now; raises when what is there cannot be read.
    explicit ChosenFile(QString path);

    // Writes through `write` over the file as expected, again after each refusal that found it
    // changed: a file there now is asked about (Yes expects it as the question read it), none is
    // written without a question. What the last write gave; none for a No. A file that is refused
    // again and again with nothing to ask about (no regular file at that name) raises.
    std::optional<Fs::WriteResult> write(const std::function<Fs::WriteResult(const Fs::Expected &)> &write);

private:
    // What a write after a refusal expects; none for a No.
    std::optional<Fs::Expected> askAgain();

    QString m_path;
    bool m_wasThere;
    Fs::Expected m_expected;
    int m_unasked = 0;
};

// Raises that `target` was not saved since its writes keep being refused with nothing to ask
// about, once `unasked` (counted here) passes a few of them in a row.
void CountUnasked(int &unasked, const QString &target);

} // namespace Halvane::General
