/*
 * Runs an atomic save in a forked child and halts it midway through two pipes. Inside the writer
 * callback, the child sends one byte on `told`, then blocks reading `order`. The constructor waits
 * for that byte, and goOn sends the byte that releases the child, then reaps it. The destructor
 * kills and reaps a child that goOn has not reaped.
 */
#include "tests/support/PausedSave.h"

#include "platform/fs/AtomicWrite.h"
#include "tests/support/ChildCode.h"

#include <csignal>
#include <tuple>

namespace TestSupport {

PausedSave::PausedSave(const QString &path, const QByteArray &content)
{
    int told[2] = {-1, -1};
    int order[2] = {-1, -1};
    if (::pipe(told) != 0 || ::pipe(order) != 0)
        return;
    m_child = ::fork();
    if (m_child == 0) {
        ::alarm(30);
        ::_exit(childCode([&] {
            const Fs::Result<Fs::Expected> expected = Fs::Expected::asFound(path);
            if (!expected)
                return 2;
            const auto write = [&](QIODevice &out) {
                char word = 'p';
                std::ignore = ::write(told[1], &word, 1);
                // The content is written only when the parent's byte arrives. Otherwise the writer
                // fails and so does the save.
                return ::read(order[0], &word, 1) == 1 && out.write(content) == content.size();
            };
            return Fs::writeAtomically(path, write, *expected) ? 0 : 1;
        }));
    }
    ::close(told[1]);
    ::close(order[0]);
    m_told = told[0];
    m_order = order[1];
    char word = 0;
    // This is true only when the fork worked and the child's byte came. If the child exits first,
    // its write end closes and read returns 0.
    m_paused = m_child > 0 && ::read(m_told, &word, 1) == 1;
}

PausedSave::~PausedSave()
{
    if (m_child > 0) {
        ::kill(m_child, SIGKILL);
        ::waitpid(m_child, nullptr, 0);
    }
    ::close(m_told);
    ::close(m_order);
}

int PausedSave::goOn()
{
    const char word = 'g';
    if (m_child <= 0 || ::write(m_order, &word, 1) != 1)
        return -1;
    int status = 0;
    // A signal interrupting the wait is not a failure, so the wait is retried.
    while (::waitpid(m_child, &status, 0) < 0) {
        if (errno != EINTR)
            return -1;
    }
    // This keeps the destructor from killing a pid that has already been reaped.
    m_child = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace TestSupport
