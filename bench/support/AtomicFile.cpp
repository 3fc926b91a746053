/*
 * Writes a file through a temporary beside it: the constructor opens the path plus ".tmp", write
 * pushes bytes into it, and commit flushes, closes and renames it over the target; the destructor
 * deletes the temporary only if commit never ran.
 */
#include "bench/support/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace Bench {

AtomicFile::AtomicFile(std::string path)
    : m_path(std::move(path)), m_temporary(m_path + ".tmp"),
      m_fd(::open(m_temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644))
{
}

AtomicFile::~AtomicFile()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        ::unlink(m_temporary.c_str());
    }
}

bool AtomicFile::write(const char *data, size_t size)
{
    // Loops because ::write may take fewer bytes than asked; an unopened descriptor fails at once.
    while (size > 0) {
        const ssize_t written = ::write(m_fd, data, size);
        if (written <= 0)
            return false;
        data += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

bool AtomicFile::commit()
{
    if (m_fd < 0)
        return false;
    const bool synced = ::fdatasync(m_fd) == 0;
    const bool closed = ::close(m_fd) == 0;
    // Marks the descriptor gone so the destructor neither closes it twice nor unlinks.
    m_fd = -1;
    return synced && closed && std::rename(m_temporary.c_str(), m_path.c_str()) == 0;
}

} // namespace Bench
