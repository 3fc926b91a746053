#pragma once

#include <curl/curl.h>

// libcurl, opened on its first use rather than linked: a program that never talks to a server
// does not load it, nor the two dozen libraries it brings (TLS, Kerberos, LDAP, SSH, HTTP/2),
// which were most of what the designer's start-up spent in the loader.
namespace Soap {

struct CurlLibrary {
    CURLcode (*global_init)(long flags) = nullptr;
    CURLSH *(*share_init)() = nullptr;
    CURLSHcode (*share_setopt)(CURLSH *share, CURLSHoption option, ...) = nullptr;
    CURLSHcode (*share_cleanup)(CURLSH *share) = nullptr;
    CURL *(*easy_init)() = nullptr;
    void (*easy_reset)(CURL *handle) = nullptr;
    void (*easy_cleanup)(CURL *handle) = nullptr;
    CURLcode (*easy_setopt)(CURL *handle, CURLoption option, ...) = nullptr;
    CURLcode (*easy_perform)(CURL *handle) = nullptr;
    CURLcode (*easy_getinfo)(CURL *handle, CURLINFO info, ...) = nullptr;
    const char *(*easy_strerror)(CURLcode code) = nullptr;
    curl_slist *(*slist_append)(curl_slist *list, const char *line) = nullptr;
    void (*slist_free_all)(curl_slist *list) = nullptr;
};

// The library's functions, opened once for the process and kept. ErrConnection from the
// connector when libcurl or one of its functions is missing.
const CurlLibrary &curl();

} // namespace Soap
