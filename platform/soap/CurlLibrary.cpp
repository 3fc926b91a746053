/*
 * Loads libcurl at run time and hands out its functions: open resolves each entry point by name
 * into a CurlLibrary, and curl keeps the result for the rest of the process.
 */
#include "platform/soap/CurlLibrary.h"

#include "platform/com/RuntimeLibrary.h"
#include "platform/soap/SoapErrors.h"

namespace Soap {

namespace {

Com::OpenedLibrary<CurlLibrary> open()
{
    Com::RuntimeLibrary library(QStringLiteral("curl"), 4, QStringLiteral("libcurl"));
    CurlLibrary api;
    library.resolve(api.global_init, "curl_global_init");
    library.resolve(api.share_init, "curl_share_init");
    library.resolve(api.share_setopt, "curl_share_setopt");
    library.resolve(api.share_cleanup, "curl_share_cleanup");
    library.resolve(api.easy_init, "curl_easy_init");
    library.resolve(api.easy_reset, "curl_easy_reset");
    library.resolve(api.easy_cleanup, "curl_easy_cleanup");
    library.resolve(api.easy_setopt, "curl_easy_setopt");
    library.resolve(api.easy_perform, "curl_easy_perform");
    library.resolve(api.easy_getinfo, "curl_easy_getinfo");
    library.resolve(api.easy_strerror, "curl_easy_strerror");
    library.resolve(api.slist_append, "curl_slist_append");
    library.resolve(api.slist_free_all, "curl_slist_free_all");
    return library.opened(api);
}

} // namespace

const CurlLibrary &curl()
{
    // A function-local static, so open runs once even when several threads ask at the same time; a
    // failed open is kept too, so every later call raises again with the same reason.
    static const Com::OpenedLibrary<CurlLibrary> opened = open();
    if (!opened.api)
        throw soapError(ErrConnection, QStringLiteral("The HTTP connector cannot start: %1").arg(opened.failure),
                        SourceConnector);
    return *opened.api;
}

} // namespace Soap
