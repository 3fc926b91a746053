#include "tests/designer/server/RecordHolder.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

RecordHolder::RecordHolder(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    int ready[2];
    if (::pipe2(ready, O_CLOEXEC) != 0)
        return;
    m_child = ::fork();
    if (m_child == 0) {
        // Only what is safe after a fork of a threaded process.
        const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (fd < 0 || ::flock(fd, LOCK_EX) != 0)
            ::_exit(1);
        (void)!::write(ready[1], "h", 1);
        // Never longer than a test may wait for it.
        ::alarm(30);
        for (;;)
            ::pause();
    }
    ::close(ready[1]);
    char held = 0;
    ssize_t got;
    do
        got = ::read(ready[0], &held, 1);
    while (got < 0 && errno == EINTR);
    ::close(ready[0]);
    if (got != 1)
        release();
}

RecordHolder::~RecordHolder()
{
    release();
}

void RecordHolder::release()
{
    if (m_child <= 0)
        return;
    ::kill(m_child, SIGKILL);
    int status = 0;
    while (::waitpid(m_child, &status, 0) < 0 && errno == EINTR) {
    }
    m_child = -1;
}

bool HeldElsewhere(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return held;
}
