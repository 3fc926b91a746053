/*
 * Opens libsodium once per process and resolves the five functions the cipher needs into a
 * SodiumLibrary. sodium() hands out that table, or raises an automation error naming the caller's
 * source when the library could not be opened or started.
 */
#include "platform/outside/SodiumLibrary.h"

#include "platform/com/ComError.h"
#include "platform/com/RuntimeError.h"
#include "platform/com/RuntimeLibrary.h"

namespace MORVEXDataEncode {

namespace {

Com::OpenedLibrary<SodiumLibrary> open()
{
    Com::RuntimeLibrary library(QStringLiteral("sodium"), 23, QStringLiteral("libsodium"));
    SodiumLibrary api;
    library.resolve(api.init, "sodium_init");
    library.resolve(api.memzero, "sodium_memzero");
    library.resolve(api.randomBytes, "randombytes_buf");
    library.resolve(api.encrypt, "crypto_aead_xchacha20poly1305_ietf_encrypt");
    library.resolve(api.decrypt, "crypto_aead_xchacha20poly1305_ietf_decrypt");
    // sodium_init reports failure with a negative result, and then no table is handed out.
    if (library.complete() && api.init() < 0)
        return {};
    return library.opened(api);
}

} // namespace

const SodiumLibrary &sodium(const QString &source)
{
    // A function-local static, so the library is opened and initialised only on the first call,
    // even with several threads.
    static const Com::OpenedLibrary<SodiumLibrary> opened = open();
    if (!opened.api)
        throw Com::ComError(Com::ErrAutomation, QStringLiteral("The cryptography library could not start."), source);
    return *opened.api;
}

} // namespace MORVEXDataEncode
