#include "platform/fs/WriteThrough.h"

#include "platform/fs/Digest.h"

#include <QFile>

namespace Fs {

namespace {

// Local to this source, so that each library linking this layer keeps its own.
class WholeWrites : public QFile {
public:
    explicit WholeWrites(Digest *digest) : m_digest(digest) {}

protected:
    qint64 writeData(const char *data, qint64 length) override
    {
        qint64 written = 0;
        while (written < length) {
            // A refusal sets the device's error from the system's.
            const qint64 part = QFile::writeData(data + written, length - written);
            if (part <= 0)
                return -1;
            written += part;
        }
        if (m_digest)
            m_digest->add(QByteArrayView(data, length));
        return written;
    }

private:
    Digest *m_digest;
};

} // namespace

Outcome writeThrough(int fd, const std::function<bool(QIODevice &)> &write, Digest *digest)
{
    WholeWrites output(digest);
    const bool written = output.open(fd, QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::DontCloseHandle)
                         && write(output) && output.error() == QFileDevice::NoError;
    const Outcome outcome = written ? Outcome() : Outcome::failed(output.errorString());
    output.close();
    return outcome;
}

} // namespace Fs
