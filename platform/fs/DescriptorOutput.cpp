#include "platform/fs/DescriptorOutput.h"

namespace Fs {

bool DescriptorOutput::openOn(int fd)
{
    return open(fd, QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::DontCloseHandle);
}

qint64 DescriptorOutput::writeData(const char *data, qint64 length)
{
    qint64 written = 0;
    while (written < length) {
        // A refusal sets the device's error from the system's.
        const qint64 part = QFile::writeData(data + written, length - written);
        if (part <= 0)
            return -1;
        written += part;
    }
    return written;
}

} // namespace Fs
