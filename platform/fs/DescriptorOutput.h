#pragma once

#include <QFile>

namespace Fs {

// The file behind an open descriptor, as the writes of this layer hand it to their callers:
// unbuffered, each write made whole. The system writes what room is left without a word and
// refuses only the write after it; that write is made here, so that a full disk reads "No space
// left on device" rather than an unknown error.
class DescriptorOutput : public QFile {
public:
    // Opens it for writing on `fd`, which stays open when it closes.
    bool openOn(int fd);

protected:
    qint64 writeData(const char *data, qint64 length) override;
};

} // namespace Fs
