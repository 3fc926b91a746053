#include "platform/soap/CurlLibrary.h"

#include "platform/soap/SoapErrors.h"

#include <QLibrary>

#include <optional>

namespace Soap {

namespace {

std::optional<CurlLibrary> open(QString *failure)
{
    QLibrary library(QStringLiteral("curl"), 4);
    if (!library.load()) {
        *failure = library.errorString();
        return std::nullopt;
    }
    CurlLibrary api;
    bool complete = true;
    const auto resolve = [&](auto &function, const char *name) {
        function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(library.resolve(name));
        if (!function) {
            complete = false;
            *failure = QStringLiteral("libcurl has no %1").arg(QString::fromLatin1(name));
        }
    };
    resolve(api.global_init, "curl_global_init");
    resolve(api.share_init, "curl_share_init");
    resolve(api.share_setopt, "curl_share_setopt");
    resolve(api.share_cleanup, "curl_share_cleanup");
    resolve(api.easy_init, "curl_easy_init");
    resolve(api.easy_reset, "curl_easy_reset");
    resolve(api.easy_cleanup, "curl_easy_cleanup");
    resolve(api.easy_setopt, "curl_easy_setopt");
    resolve(api.easy_perform, "curl_easy_perform");
    resolve(api.easy_getinfo, "curl_easy_getinfo");
    resolve(api.easy_strerror, "curl_easy_strerror");
    resolve(api.slist_append, "curl_slist_append");
    resolve(api.slist_free_all, "curl_slist_free_all");
    if (!complete)
        return std::nullopt;
    return api;
}

} // namespace

const CurlLibrary &curl()
{
    static QString failure;
    static const std::optional<CurlLibrary> api = open(&failure);
    if (!api)
        throw soapError(ErrConnection, QStringLiteral("The HTTP connector cannot start: %1").arg(failure),
                        SourceConnector);
    return *api;
}

} // namespace Soap
