#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QtGlobal>

namespace Fs {

// A digest of a file's bytes, taken piece by piece as they are written or read from its start, for
// telling one content from another within this process (SeenFile.h): the same bytes give the same
// digest however they were cut into pieces.
class Digest {
public:
    void add(QByteArrayView bytes);
    quint64 value() const;

    // The digest of `bytes` whole.
    static quint64 of(QByteArrayView bytes);

private:
    // The bytes are taken a block at a time: the pieces of a write or a read are cut anywhere.
    static constexpr qsizetype Block = qsizetype(1) << 20;

    QByteArray m_pending;
    quint64 m_value = 0;
    qint64 m_length = 0;
};

} // namespace Fs
