#pragma once

#include "platform/fs/Outcome.h"

#include <QIODevice>
#include <functional>

namespace Fs {

class Digest;

// Hands `write` the file behind the open descriptor `fd` (left open), unbuffered and with each
// write made whole: the system writes what room is left without a word and refuses only the
// write after it, which is made here, so that a full disk reads "No space left on device" rather
// than an unknown error. Whether `write` succeeded and all it wrote reached the file, and why not.
// `digest`, when given, takes the bytes as they are written (Digest.h).
Outcome writeThrough(int fd, const std::function<bool(QIODevice &)> &write, Digest *digest = nullptr);

} // namespace Fs
