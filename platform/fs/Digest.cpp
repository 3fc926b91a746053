/*
 * Hashes bytes a block at a time, each block's qHashBits seeded with the chain so far. A tail
 * shorter than a block waits in m_pending until more bytes fill it. value() hashes that tail, then
 * the total length.
 */
#include "platform/fs/Digest.h"

#include <QHash>

#include <algorithm>

namespace Fs {

namespace {

quint64 chained(QByteArrayView block, quint64 seed)
{
    return quint64(qHashBits(block.data(), size_t(block.size()), size_t(seed)));
}

} // namespace

void Digest::add(QByteArrayView bytes)
{
    m_length += bytes.size();
    if (!m_pending.isEmpty()) {
        // With 100 bytes pending and a 2 MiB piece, 1048476 bytes complete the block, one whole
        // block follows, and the rest waits.
        const qsizetype taken = std::min(Block - m_pending.size(), bytes.size());
        m_pending.append(bytes.first(taken));
        bytes = bytes.sliced(taken);
        if (m_pending.size() < Block)
            return;
        m_value = chained(m_pending, m_value);
        m_pending.clear();
    }
    for (; bytes.size() >= Block; bytes = bytes.sliced(Block))
        m_value = chained(bytes.first(Block), m_value);
    // Grown as the pieces come, most files being far smaller than a block, and never past one.
    const qsizetype needed = m_pending.size() + bytes.size();
    if (m_pending.capacity() < needed)
        m_pending.reserve(std::min(Block, std::max(needed, 2 * m_pending.capacity())));
    m_pending.append(bytes);
}

quint64 Digest::value() const
{
    const quint64 blocks = m_pending.isEmpty() ? m_value : chained(m_pending, m_value);
    // Neither m_pending nor m_value change here, so value may be asked midway and add go on after.
    return quint64(qHashBits(&m_length, sizeof m_length, size_t(blocks)));
}

quint64 Digest::of(QByteArrayView bytes)
{
    Digest digest;
    digest.add(bytes);
    return digest.value();
}

} // namespace Fs
