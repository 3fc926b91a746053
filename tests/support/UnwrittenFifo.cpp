#include "tests/support/UnwrittenFifo.h"

#include <QFile>

#include <chrono>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace TestSupport {

UnwrittenFifo::UnwrittenFifo(const QString &path) : m_path(path)
{
    const QByteArray name = QFile::encodeName(path);
    m_made = ::mkfifo(name.constData(), 0600) == 0;
    if (!m_made)
        return;
    m_writer = std::thread([this, name] {
        while (!m_stop) {
            // Without a reader the open fails at once (ENXIO); with one, waiting or not, it succeeds.
            const int fd = ::open(name.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) {
                m_opened = true;
                ::close(fd);
            }
            // A FIFO signals nothing when a reader comes, so the writer polls for one.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
}

UnwrittenFifo::~UnwrittenFifo()
{
    m_stop = true;
    if (m_writer.joinable())
        m_writer.join();
    if (m_made)
        QFile::remove(m_path);
}

} // namespace TestSupport
