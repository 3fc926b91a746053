#pragma once

#include <QString>
#include <atomic>
#include <thread>

namespace TestSupport {

// A named pipe that nobody writes to, in place of a file a user might pick. Opening it to read
// would wait for a writer for ever; so that a test of that fails instead of hanging, a thread
// plays the writer as soon as anyone opens it to read: it opens it without waiting, which lets
// the reader's open return, closes it at once, which gives the reader an empty read, and notes
// that someone did.
class UnwrittenFifo {
public:
    explicit UnwrittenFifo(const QString &path);
    ~UnwrittenFifo();
    UnwrittenFifo(const UnwrittenFifo &) = delete;
    UnwrittenFifo &operator=(const UnwrittenFifo &) = delete;

    const QString &path() const { return m_path; }
    bool made() const { return m_made; }
    // Whether anything opened the pipe to read.
    bool wasOpened() const { return m_opened; }

private:
    QString m_path;
    bool m_made = false;
    std::atomic<bool> m_opened{false};
    std::atomic<bool> m_stop{false};
    std::thread m_writer;
};

} // namespace TestSupport
