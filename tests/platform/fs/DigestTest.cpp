#include "platform/fs/Digest.h"

#include <QByteArray>
#include <gtest/gtest.h>

namespace {

// The digest a writer takes piece by piece, wherever its pieces are cut (across the blocks it
// digests, or none at all), is the one a reader takes of the same bytes whole; other bytes, or as
// many bytes and one more, give another.
TEST(Digest, TheSameBytesGiveTheSameDigestHoweverTheyAreCut)
{
    QByteArray bytes(3 * (1 << 20) + 12345, Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i)
        bytes[i] = char((i * 131) % 251);
    const quint64 whole = Fs::Digest::of(bytes);
    for (const qsizetype piece : {qsizetype(1), qsizetype(4096), qsizetype(1 << 20), qsizetype((1 << 20) + 7), bytes.size()}) {
        SCOPED_TRACE(piece);
        Fs::Digest digest;
        for (qsizetype at = 0; at < bytes.size(); at += piece)
            digest.add(QByteArrayView(bytes).sliced(at, std::min(piece, bytes.size() - at)));
        EXPECT_EQ(digest.value(), whole);
    }
    QByteArray other = bytes;
    other[2 * (1 << 20) + 5] = char(other[2 * (1 << 20) + 5] + 1);
    EXPECT_NE(Fs::Digest::of(other), whole);
    EXPECT_NE(Fs::Digest::of(bytes + '\0'), whole);
    EXPECT_NE(Fs::Digest::of(QByteArray()), Fs::Digest::of(QByteArray(1, '\0')));
}

} // namespace
