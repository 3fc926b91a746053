#pragma once

#include <QString>

#include <cstddef>

// libsodium, opened on the first enciphering rather than linked: the programs load the cipher's
// library at their start, and most of their runs never encipher anything.
namespace MORVEXDataEncode {

struct SodiumLibrary {
    int (*init)() = nullptr;
    void (*memzero)(void *bytes, std::size_t length) = nullptr;
    void (*randomBytes)(void *buffer, std::size_t size) = nullptr;
    int (*encrypt)(unsigned char *sealed, unsigned long long *sealedLength, const unsigned char *plain,
                   unsigned long long plainLength, const unsigned char *extra, unsigned long long extraLength,
                   const unsigned char *secretNonce, const unsigned char *nonce, const unsigned char *key) = nullptr;
    int (*decrypt)(unsigned char *plain, unsigned long long *plainLength, unsigned char *secretNonce,
                   const unsigned char *sealed, unsigned long long sealedLength, const unsigned char *extra,
                   unsigned long long extraLength, const unsigned char *nonce, const unsigned char *key) = nullptr;
};

// The library's functions, opened and started (sodium_init) once for the process and kept.
// ErrAutomation with `source` when it is missing or does not start.
const SodiumLibrary &sodium(const QString &source);

} // namespace MORVEXDataEncode
