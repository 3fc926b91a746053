// JobGetAll over SOAP against raw libcurl talking to the same local service. Cold: through the
// server proxy, which makes a new client, fetches and reads the WSDL and then calls, each time,
// against a GET of the WSDL and a POST of the same request on one reused handle. Warm: one
// client initialised once from its WSDL, calling, against the POST alone.
#include "bench/support/Comparison.h"
#include "platform/soap/HttpSoapClient.h"
#include "sync/proxy/Engine.h"
#include "tests/support/SyncService.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <curl/curl.h>

namespace {

constexpr double Target = 2.5;

size_t collect(char *data, size_t size, size_t count, void *reply)
{
    static_cast<QByteArray *>(reply)->append(data, static_cast<qsizetype>(size * count));
    return size * count;
}

struct Fixture {
    TestSupport::SyncService service;
    Dulverin::Engine engine;
    QByteArray wsdlUrl;
    QByteArray endpoint;
    QByteArray body;
    QByteArray action;

    Fixture()
    {
        service.addJob(1, QStringLiteral("SENSOR"), QStringLiteral("Bench"),
                       QStringLiteral("<Job><Name>bench</Name></Job>"));
        engine.setPubPxyType(QStringLiteral("SOAP"));
        engine.setPubPxySOAPWsdlUrl(service.baseUrl());
        engine.JobGetAll(QStringLiteral("demo"), QStringLiteral("demo"));
        const TestSupport::SyncRequest sent = service.requests().last();
        wsdlUrl = service.jobWsdlUrl().toUtf8();
        endpoint = (service.baseUrl() + sent.path).toUtf8();
        body = sent.body;
        action = "SOAPAction: " + sent.soapAction.toUtf8();
    }
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

// A reply that lists the one job.
bool listsTheJob(const QString &reply)
{
    return reply.contains(QLatin1String("Bench"));
}

class RawCurl {
public:
    RawCurl()
    {
        m_curl = curl_easy_init();
        m_headers = curl_slist_append(nullptr, "Content-Type: text/xml; charset=\"UTF-8\"");
        m_headers = curl_slist_append(m_headers, fixture().action.constData());
        m_headers = curl_slist_append(m_headers, "Expect:");
        curl_easy_setopt(m_curl, CURLOPT_WRITEFUNCTION, &collect);
        curl_easy_setopt(m_curl, CURLOPT_WRITEDATA, &m_reply);
        curl_easy_setopt(m_curl, CURLOPT_PROXY, "");
    }
    ~RawCurl()
    {
        curl_slist_free_all(m_headers);
        curl_easy_cleanup(m_curl);
    }
    RawCurl(const RawCurl &) = delete;
    RawCurl &operator=(const RawCurl &) = delete;

    bool getWsdl()
    {
        curl_easy_setopt(m_curl, CURLOPT_URL, fixture().wsdlUrl.constData());
        curl_easy_setopt(m_curl, CURLOPT_HTTPGET, 1L);
        curl_easy_setopt(m_curl, CURLOPT_HTTPHEADER, nullptr);
        return perform() && m_reply.contains("JobGetAll");
    }
    bool post()
    {
        curl_easy_setopt(m_curl, CURLOPT_URL, fixture().endpoint.constData());
        curl_easy_setopt(m_curl, CURLOPT_POSTFIELDS, fixture().body.constData());
        curl_easy_setopt(m_curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(fixture().body.size()));
        curl_easy_setopt(m_curl, CURLOPT_HTTPHEADER, m_headers);
        return perform() && listsTheJob(QString::fromUtf8(m_reply));
    }

private:
    bool perform()
    {
        m_reply.clear();
        long status = 0;
        return curl_easy_perform(m_curl) == CURLE_OK
            && curl_easy_getinfo(m_curl, CURLINFO_RESPONSE_CODE, &status) == CURLE_OK && status == 200;
    }

    CURL *m_curl = nullptr;
    curl_slist *m_headers = nullptr;
    QByteArray m_reply;
};

void failOn(benchmark::State &state, bool ok)
{
    if (!ok)
        state.SkipWithError("the reply does not list the job");
}

void engineCold(benchmark::State &state)
{
    for (auto _ : state)
        failOn(state, listsTheJob(fixture().engine.JobGetAll(QStringLiteral("demo"), QStringLiteral("demo"))));
}

void rawCold(benchmark::State &state)
{
    RawCurl curl;
    for (auto _ : state)
        failOn(state, curl.getWsdl() && curl.post());
}

void clientWarm(benchmark::State &state)
{
    Soap::HttpSoapClient client;
    const QString wsdl = QString::fromUtf8(fixture().wsdlUrl);
    client.mssoapinit(wsdl);
    // The proxy's arguments: user, password and the WSDL's address.
    const QVariantList arguments{QStringLiteral("demo"), QStringLiteral("demo"), wsdl};
    for (auto _ : state)
        failOn(state, listsTheJob(client.invoke(QStringLiteral("JobGetAll"), arguments).toString()));
}

void rawWarm(benchmark::State &state)
{
    RawCurl curl;
    for (auto _ : state)
        failOn(state, curl.post());
}

} // namespace

int main(int argc, char **argv)
{
    // A private system folder: the proxy reads its per-user settings there, never the user's.
    QTemporaryDir home;
    qputenv("ILBRAND_HOME", home.path().toUtf8());
    QCoreApplication app(argc, argv);
    fixture();
    Bench::compareTime("SOAP JobGetAll, cold WSDL: proxy call vs GET + POST", Target, engineCold, rawCold);
    Bench::compareTime("SOAP JobGetAll, warm WSDL: client call vs POST", Target, clientWarm, rawWarm);
    return Bench::run(argc, argv);
}
