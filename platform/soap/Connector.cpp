/*
 * Sends SOAP requests and plain GET requests over HTTP or HTTPS through libcurl. perform() sets up
 * each request on a reusable per-thread easy handle that shares connections, DNS answers and TLS
 * sessions through one process-wide cache. It keeps the body within its limit, records the ETag
 * and turns every libcurl failure into a SOAP error. httpGet follows redirects itself, only within
 * the first URL's host, never from https to http and at most five times. httpPost sends a single
 * request and does not follow redirects.
 */
#include "platform/soap/Connector.h"

#include "platform/soap/CurlLibrary.h"
#include "platform/soap/SoapErrors.h"

#include <QUrl>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <mutex>

namespace Soap {

namespace {

// One cache of connections, DNS answers and TLS sessions for the whole process.
class SharedCache {
public:
    SharedCache()
    {
        // global_init runs in this constructor, so it precedes any easy handle because perform()
        // builds the cache before it asks for a handle.
        curl().global_init(CURL_GLOBAL_DEFAULT);
        m_share = curl().share_init();
        curl().share_setopt(m_share, CURLSHOPT_LOCKFUNC, &SharedCache::lock);
        curl().share_setopt(m_share, CURLSHOPT_UNLOCKFUNC, &SharedCache::unlock);
        curl().share_setopt(m_share, CURLSHOPT_USERDATA, this);
        // Each of the three data kinds gets its own mutex through the lock callbacks. `this` is
        // passed as user data, so the static callbacks can find those mutexes.
        curl().share_setopt(m_share, CURLSHOPT_SHARE, CURL_LOCK_DATA_CONNECT);
        curl().share_setopt(m_share, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
        curl().share_setopt(m_share, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
    }
    ~SharedCache() { curl().share_cleanup(m_share); }

    CURLSH *handle() const { return m_share; }

    static SharedCache &instance()
    {
        // A function-local static is built on first use, with thread-safe initialisation, and
        // cleaned up at process exit.
        static SharedCache cache;
        return cache;
    }

private:
    static void lock(CURL *, curl_lock_data data, curl_lock_access, void *self)
    {
        // The access mode is ignored, so shared and exclusive locks both take the same mutex for
        // that data kind.
        static_cast<SharedCache *>(self)->m_locks.at(static_cast<size_t>(data)).lock();
    }
    static void unlock(CURL *, curl_lock_data data, void *self)
    {
        static_cast<SharedCache *>(self)->m_locks.at(static_cast<size_t>(data)).unlock();
    }

    CURLSH *m_share = nullptr;
    // One mutex for each curl_lock_data value below CURL_LOCK_DATA_LAST, indexed by that value.
    std::array<std::mutex, CURL_LOCK_DATA_LAST> m_locks;
};

// The reply body, kept within its limit. Nothing may be thrown through libcurl: an exception
// leaving a callback would leave the handle stuck in its internal multi handle.
struct Body {
    QByteArray bytes;
    qint64 limit = 0;
    // perform() reads these flags after the transfer to tell why it stopped.
    bool overLimit = false;
    bool outOfMemory = false;
};

// Returning fewer bytes than were delivered makes libcurl abort the transfer. With a limit of 100
// and 80 bytes already held, a 30-byte chunk sets overLimit because 110 > 100, while a chunk that
// reaches exactly 100 is accepted. A limit of 0 refuses any data at all.
size_t collectBody(char *data, size_t size, size_t count, void *target)
{
    auto *body = static_cast<Body *>(target);
    const qint64 length = static_cast<qint64>(size * count);
    if (body->bytes.size() + length > body->limit) {
        body->overLimit = true;
        return 0;
    }
    // The append may throw while allocating. The exception is caught here and turned into a flag,
    // because it may not pass through libcurl.
    try {
        body->bytes.append(data, static_cast<qsizetype>(length));
    } catch (...) {
        body->outOfMemory = true;
        return 0;
    }
    return size * count;
}

// Keeps the reply's entity tag; every other header line is passed over.
size_t readHeader(char *line, size_t size, size_t count, void *etag)
{
    // Each call gets one raw header line, including its line end. The comparison lowercases only
    // the first five bytes, so any spelling of "ETag:" matches. A line must be longer than sizeof
    // Name (6) to count, and trimming removes both the spaces and the CRLF from the value. A
    // repeated ETag keeps the last one, and returning the full length tells libcurl the line was
    // consumed.
    const size_t length = size * count;
    const QByteArray header = QByteArray::fromRawData(line, qsizetype(length));
    constexpr char Name[] = "etag:";
    if (header.size() > qsizetype(sizeof Name) && header.first(sizeof Name - 1).toLower() == Name)
        *static_cast<QByteArray *>(etag) = header.mid(sizeof Name - 1).trimmed();
    return length;
}

struct EasyDeleter {
    void operator()(CURL *handle) const { curl().easy_cleanup(handle); }
};

// One easy handle per thread, reset before each request: a fresh handle per request would
// build and tear down its own internal state (buffers, a wake-up socket pair) every time.
// After a failed request the handle is replaced, so that no state of the failure lingers.
std::unique_ptr<CURL, EasyDeleter> &threadHandle()
{
    // Each thread keeps its own handle. easy_reset clears every option of the previous request, so
    // perform sets all of them anew. If easy_init fails the handle stays null, and perform reports
    // that.
    thread_local std::unique_ptr<CURL, EasyDeleter> handle;
    if (handle)
        curl().easy_reset(handle.get());
    else
        handle.reset(curl().easy_init());
    return handle;
}
struct ListDeleter {
    void operator()(curl_slist *list) const { curl().slist_free_all(list); }
};

QString proxyAddress(const ConnectorSettings &settings)
{
    QString server = settings.proxyServer.trimmed();
    if (server.isEmpty())
        return QString();
    if (!settings.proxyPort.trimmed().isEmpty())
        return server + QLatin1Char(':') + settings.proxyPort.trimmed();
    const qsizetype colon = server.lastIndexOf(QLatin1Char(':'));
    const bool hasPort = colon > 0 && colon > server.lastIndexOf(QLatin1Char(']'))
                         && !server.mid(colon + 1).contains(QLatin1Char('/'));
    return hasPort ? server : server + QLatin1Char(':') + QString::number(DefaultProxyPort);
}

long timeoutOf(const ConnectorSettings &settings)
{
    // Rounded up, so 0.2 ms becomes 1 and 1500.5 becomes 1501. Zero, negatives and NaN all fail
    // the test below and become 1 ms.
    const double ms = std::ceil(settings.timeoutMs);
    if (!(ms >= 1))
        return 1;
    // Capped at the largest 32-bit value, so the result fits a long on every platform.
    return ms > 2147483647.0 ? 2147483647L : static_cast<long>(ms);
}

// Timeouts map to ErrTimeout, the listed TLS codes to ErrTls and every other code to
// ErrConnection. The URL is redacted, and the reason comes from the error buffer when libcurl
// filled it, otherwise from curl's generic text for the code.
void raiseTransportError(CURLcode code, const char *detail, const QString &url, long timeoutMs)
{
    const QString where = redactUrl(url);
    const QString reason = detail && *detail ? QString::fromUtf8(detail)
                                             : QString::fromUtf8(curl().easy_strerror(code));
    switch (code) {
    case CURLE_OPERATION_TIMEDOUT:
        throw soapError(ErrTimeout,
                        QStringLiteral("No reply from %1 within the time-out of %2 ms")
                            .arg(where).arg(timeoutMs),
                        SourceConnector);
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
        throw soapError(ErrTls,
                        QStringLiteral("Secure connection to %1 failed: %2").arg(where, reason),
                        SourceConnector);
    default:
        throw soapError(ErrConnection,
                        QStringLiteral("Connection to %1 failed: %2").arg(where, reason),
                        SourceConnector);
    }
}

[[noreturn]] void raiseTooLarge(const QString &url, qint64 limit)
{
    throw soapError(ErrTooLarge,
                    QStringLiteral("The reply of %1 is longer than the limit of %2 bytes "
                                   "(the connector property \"MaxReplySize\")")
                        .arg(redactUrl(url))
                        .arg(limit),
                    SourceConnector);
}

// One request; `redirect` receives where a redirect points (GET only, never followed here).
HttpReply perform(const QString &url, const QByteArray *postBody, const QString &soapAction,
                  const ConnectorSettings &settings, QString *redirect = nullptr,
                  const QByteArray &ifNoneMatch = {})
{
    // The cache is fetched before the handle, so curl's global initialisation comes first.
    SharedCache &cache = SharedCache::instance();
    std::unique_ptr<CURL, EasyDeleter> &handle = threadHandle();
    CURL *h = handle.get();
    if (!h)
        throw soapError(ErrConnection, QStringLiteral("The HTTP connector cannot start"),
                        SourceConnector);
    // This frame holds everything libcurl uses during easy_perform: the URL bytes, the error
    // buffer, the body, the reply's ETag and the header list.
    const QByteArray address = url.toUtf8();
    const long timeoutMs = timeoutOf(settings);
    HttpReply reply;
    Body body;
    // A negative limit becomes 0, and then only an empty body can succeed.
    body.limit = std::max<qint64>(settings.maxReplyBytes, 0);
    char errorText[CURL_ERROR_SIZE] = {};

    curl().easy_setopt(h, CURLOPT_SHARE, cache.handle());
    curl().easy_setopt(h, CURLOPT_URL, address.constData());
    // Only http and https may be used, including for any address libcurl reaches itself.
    curl().easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    // No signals for timeouts, which is needed when several threads run requests.
    curl().easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl().easy_setopt(h, CURLOPT_TIMEOUT_MS, timeoutMs);
    // The peer's certificate and host name are both verified, with 2 meaning the name must match.
    curl().easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl().easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    curl().easy_setopt(h, CURLOPT_ERRORBUFFER, errorText);
    curl().easy_setopt(h, CURLOPT_WRITEFUNCTION, &collectBody);
    curl().easy_setopt(h, CURLOPT_WRITEDATA, &body);
    curl().easy_setopt(h, CURLOPT_HEADERFUNCTION, &readHeader);
    curl().easy_setopt(h, CURLOPT_HEADERDATA, &reply.etag);
    // A reply that announces its length beyond the limit ends before its body comes.
    curl().easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(body.limit));

    QByteArray proxy, proxyUser, proxyPassword;
    std::unique_ptr<curl_slist, ListDeleter> headers;
    // The list is taken out of the holder for the append, and the new head returned by libcurl is
    // stored back, so headers owns the list in the end.
    auto addHeader = [&headers](const QByteArray &line) {
        headers.reset(curl().slist_append(headers.release(), line.constData()));
    };
    QByteArray actionHeader;
    if (postBody) {
        curl().easy_setopt(h, CURLOPT_POST, 1L);
        // libcurl does not copy POSTFIELDS, so the caller's body must live until perform returns,
        // which it does because perform is synchronous.
        curl().easy_setopt(h, CURLOPT_POSTFIELDS, postBody->constData());
        curl().easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(postBody->size()));
        addHeader("Content-Type: text/xml; charset=\"UTF-8\"");
        // The action comes from the service description: it may not add lines to the request.
        QByteArray action = soapAction.toUtf8();
        // Removing CR, LF and quotes keeps the action a single quoted header value.
        action.replace('\r', "").replace('\n', "").replace('"', "");
        actionHeader = "SOAPAction: \"" + action + '"';
        addHeader(actionHeader);
        // An empty Expect header stops libcurl from sending "Expect: 100-continue" with a POST.
        addHeader("Expect:");
        curl().easy_setopt(h, CURLOPT_HTTPHEADER, headers.get());
    } else if (!ifNoneMatch.isEmpty()) {
        // The tag came from a reply: it may not add lines to the request.
        QByteArray tag = ifNoneMatch;
        tag.replace('\r', "").replace('\n', "");
        addHeader("If-None-Match: " + tag);
        curl().easy_setopt(h, CURLOPT_HTTPHEADER, headers.get());
    }
    if (settings.useProxy) {
        proxy = proxyAddress(settings).toUtf8();
        curl().easy_setopt(h, CURLOPT_PROXY, proxy.constData());
        proxyUser = settings.proxyUser.toUtf8();
        proxyPassword = settings.proxyPassword.toUtf8();
        if (!proxyUser.isEmpty())
            curl().easy_setopt(h, CURLOPT_PROXYUSERNAME, proxyUser.constData());
        if (!proxyPassword.isEmpty())
            curl().easy_setopt(h, CURLOPT_PROXYPASSWORD, proxyPassword.constData());
    } else {
        // An empty proxy string turns proxy use off, including any proxy taken from the
        // environment.
        curl().easy_setopt(h, CURLOPT_PROXY, "");
    }

    const CURLcode code = curl().easy_perform(h);
    if (code != CURLE_OK) {
        handle.reset();
        // The limit is checked before the curl code, because a write refused by collectBody shows
        // up only as a write error. CURLE_FILESIZE_EXCEEDED comes from a length announced in the
        // headers.
        if (body.overLimit || code == CURLE_FILESIZE_EXCEEDED)
            raiseTooLarge(url, body.limit);
        if (body.outOfMemory)
            throw soapError(ErrTooLarge,
                            QStringLiteral("The reply of %1 does not fit in memory").arg(redactUrl(url)),
                            SourceConnector);
        raiseTransportError(code, errorText, url, timeoutMs);
    }
    // The status is read only after a successful transfer. A 304 answer to If-None-Match returns
    // as an ordinary reply with an empty body.
    curl().easy_getinfo(h, CURLINFO_RESPONSE_CODE, &reply.status);
    if (redirect) {
        char *location = nullptr;
        curl().easy_getinfo(h, CURLINFO_REDIRECT_URL, &location);
        *redirect = location ? QString::fromUtf8(location) : QString();
    }
    reply.body = std::move(body.bytes);
    return reply;
}

// Only the hosts are compared, ignoring case, so the scheme, port and user information may differ.
bool sameHost(const QUrl &a, const QUrl &b)
{
    return a.host().compare(b.host(), Qt::CaseInsensitive) == 0;
}

} // namespace

HttpReply httpGet(const QString &url, const ConnectorSettings &settings, const QByteArray &ifNoneMatch)
{
    // Count trace: a 3xx reply at redirects 0 to 4 is followed, and the sixth 3xx reply, seen at
    // redirects 5, throws. So at most five redirects are followed.
    constexpr int MaxRedirects = 5;
    const QUrl origin(url);
    QString current = url;
    for (int redirects = 0;; ++redirects) {
        QString location;
        HttpReply reply = perform(current, nullptr, QString(), settings, &location, ifNoneMatch);
        if (reply.status < 300 || reply.status > 399 || location.isEmpty())
            return reply;
        QUrl next(location);
        const auto secure = [](const QUrl &address) {
            return address.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
        };
        // The host is checked against the first URL, so a chain cannot move away from it step by
        // step. The downgrade is checked against the current hop.
        const bool downgrade = secure(QUrl(current)) && !secure(next);
        if (!sameHost(origin, next) || downgrade)
            throw soapError(ErrRedirect,
                            QStringLiteral("%1 redirects to %2; redirects are followed only within "
                                           "the host %3 and never from https to http")
                                .arg(redactUrl(current), redactUrl(location), origin.host()),
                            SourceConnector);
        if (redirects == MaxRedirects)
            throw soapError(ErrRedirect,
                            QStringLiteral("%1 redirects more than %2 times")
                                .arg(redactUrl(url))
                                .arg(MaxRedirects),
                            SourceConnector);
        // Within the host the address's own user information goes on.
        if (next.userInfo().isEmpty())
            next.setUserInfo(origin.userInfo());
        // The next address is passed fully encoded, the form libcurl receives as its URL. The tag
        // is sent again on every hop.
        current = next.toString(QUrl::FullyEncoded);
    }
}

HttpReply httpPost(const QString &url, const QByteArray &body, const QString &soapAction,
                   const ConnectorSettings &settings)
{
    // A 3xx reply comes back as it is, because only httpGet asks for the redirect target.
    return perform(url, &body, soapAction, settings);
}

QString withHttps(const QString &url)
{
    QUrl parsed(url);
    if (!parsed.isValid() || parsed.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0)
        return url;
    parsed.setScheme(QStringLiteral("https"));
    return parsed.toString();
}

} // namespace Soap
