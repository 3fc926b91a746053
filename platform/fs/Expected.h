#pragma once

#include "platform/fs/SeenFile.h"

#include <functional>
#include <optional>
#include <utility>

namespace Fs {

// What a writer expects of the file it is to replace, one of three cases: no file was there, the
// file as the writer last read or wrote it, or whatever is there (a replace the user confirmed, or
// a file whose last writer wins). A writer that could not tell what it saw has none of these: it
// replaces nothing, and takes the file as changed.
class Expected {
public:
    // No file was there: one that another program made meanwhile is not replaced.
    static Expected noFile();
    // The file as `seen`: one changed, replaced or gone since is not replaced.
    static Expected state(const SeenFile &seen);
    // Whatever is there, or nothing.
    static Expected anything();

    bool isAnything() const { return m_case == Case::Anything; }

    // Run once the file was found as expected, under its hold, when the replacement is ready to
    // take its place (staged whole, or its room and the old content's copy taken for a write in
    // place): what makes way for it (a record set aside, say), so that it happens only with the
    // write. It raises to stop the write, which then leaves the file as it was.
    Expected &makingWay(std::function<void()> step);
    void makeWay() const;

    // Whether the file open as `fd` (-1 for no file) is as expected.
    bool matches(int fd) const;

private:
    enum class Case { NoFile, State, Anything };

    explicit Expected(Case expected, std::optional<SeenFile> seen = std::nullopt)
        : m_case(expected), m_seen(std::move(seen))
    {
    }

    Case m_case;
    std::optional<SeenFile> m_seen;
    std::function<void()> m_makeWay;
};

} // namespace Fs
