#pragma once

#include "platform/fs/Result.h"
#include "platform/fs/SeenFile.h"

#include <functional>
#include <optional>
#include <utility>

namespace Fs {

// What a writer expects of the file it is to replace: no file was there, the file as the writer
// last read or wrote it, or whatever is there, which has two rules: a replace the user confirmed
// (held like the others) and a file whose last writer wins (held only to be written in place). A
// writer that could not tell what it saw has none of these: it replaces nothing, and takes the file
// as changed.
class Expected {
public:
    // No file was there: one that another program made meanwhile is not replaced.
    static Expected noFile();
    // The file as `seen`: one changed, replaced or gone since is not replaced.
    static Expected state(const SeenFile &seen);
    // What is at `path` now, as a writer that is about to replace it finds it: none, or the file as
    // it is (its links followed); why not when what is there cannot be read whole.
    static Result<Expected> asFound(const QString &path);
    // Whatever is there, or nothing, once the user confirmed replacing it: held, so that another
    // writer's held save never comes between.
    static Expected confirmed();
    // Whatever is there, or nothing, for a file whose last writer wins (settings, connection lists,
    // journals): a staged write takes no hold, so that two programs saving it are never refused.
    static Expected lastWriterWins();

    // Whether whatever is there is replaced (confirmed or lastWriterWins).
    bool takesWhatever() const { return m_case == Case::Confirmed || m_case == Case::LastWriterWins; }
    // Whether a staged write goes without the hold.
    bool unheld() const { return m_case == Case::LastWriterWins; }

    // Run once the file was found as expected, under its hold, when the replacement is ready to
    // take its place (staged whole and held, or its room and the old content's copy taken for a
    // write in place): what makes way for it (a record set aside, say). It raises to stop the
    // write, which then leaves the file as it was; it gives back what undoes it, which runs when
    // the write then fails after all, so that a write that does not happen leaves no trace.
    using Undo = std::function<void()>;
    Expected &makingWay(std::function<Undo()> step);
    Undo makeWay() const;

    // Whether the file open as `fd` (-1 for no file) is as expected.
    bool matches(int fd) const;

private:
    enum class Case { NoFile, State, Confirmed, LastWriterWins };

    explicit Expected(Case expected, std::optional<SeenFile> seen = std::nullopt)
        : m_case(expected), m_seen(std::move(seen))
    {
    }

    Case m_case;
    std::optional<SeenFile> m_seen;
    std::function<Undo()> m_makeWay;
};

} // namespace Fs
