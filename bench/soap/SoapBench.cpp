// JobGetAll through the server proxy (a new transport, a WSDL fetch and a SOAP call each time)
// against the same GET-then-POST pairs made with raw libcurl on one reused handle.
#include "sync/proxy/Engine.h"
#include "sync/proxy/Registration.h"
#include "tests/support/SyncService.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <chrono>
#include <cstdio>
#include <string>

namespace {

constexpr int Calls = 1000;
constexpr double Limit = 2.5;

size_t discard(char *, size_t size, size_t count, void *)
{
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

class RawPair {
public:
    RawPair()
    {
        m_curl = curl_easy_init();
        m_headers = curl_slist_append(nullptr, "Content-Type: text/xml; charset=\"UTF-8\"");
        m_headers = curl_slist_append(m_headers, fixture().action.constData());
        m_headers = curl_slist_append(m_headers, "Expect:");
        curl_easy_setopt(m_curl, CURLOPT_WRITEFUNCTION, &discard);
        curl_easy_setopt(m_curl, CURLOPT_PROXY, "");
    }
    ~RawPair()
    {
        curl_slist_free_all(m_headers);
        curl_easy_cleanup(m_curl);
    }
    void run()
    {
        curl_easy_setopt(m_curl, CURLOPT_URL, fixture().wsdlUrl.constData());
        curl_easy_setopt(m_curl, CURLOPT_HTTPGET, 1L);
        curl_easy_setopt(m_curl, CURLOPT_HTTPHEADER, nullptr);
        curl_easy_perform(m_curl);
        curl_easy_setopt(m_curl, CURLOPT_URL, fixture().endpoint.constData());
        curl_easy_setopt(m_curl, CURLOPT_POSTFIELDS, fixture().body.constData());
        curl_easy_setopt(m_curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(fixture().body.size()));
        curl_easy_setopt(m_curl, CURLOPT_HTTPHEADER, m_headers);
        curl_easy_perform(m_curl);
    }

private:
    CURL *m_curl = nullptr;
    curl_slist *m_headers = nullptr;
};

void engineCall()
{
    benchmark::DoNotOptimize(fixture().engine.JobGetAll(QStringLiteral("demo"), QStringLiteral("demo")));
}

void BM_EngineJobGetAll(benchmark::State &state)
{
    for (auto _ : state)
        engineCall();
}
BENCHMARK(BM_EngineJobGetAll);

void BM_RawCurlGetThenPost(benchmark::State &state)
{
    RawPair pair;
    for (auto _ : state)
        pair.run();
}
BENCHMARK(BM_RawCurlGetThenPost);

// Side by side, in alternating blocks so both meet the same machine load.
void compare()
{
    using Clock = std::chrono::steady_clock;
    RawPair pair;
    Clock::duration engineTime{}, rawTime{};
    for (int block = 0; block < 10; ++block) {
        auto start = Clock::now();
        for (int i = 0; i < Calls / 10; ++i)
            engineCall();
        engineTime += Clock::now() - start;
        start = Clock::now();
        for (int i = 0; i < Calls / 10; ++i)
            pair.run();
        rawTime += Clock::now() - start;
    }
    const auto ms = [](Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); };
    const double ratio = ms(engineTime) / ms(rawTime);
    std::printf("%d JobGetAll calls through the proxy: %.1f ms; %d raw libcurl GET-then-POST pairs: %.1f ms; "
                "ratio %.2f (at most %.1f) %s\n",
                Calls, ms(engineTime), Calls, ms(rawTime), ratio, Limit, ratio <= Limit ? "OK" : "TOO SLOW");
}

} // namespace

int main(int argc, char **argv)
{
    // A private system folder: the proxy reads its per-user settings there, never the user's.
    QTemporaryDir home;
    qputenv("ILBRAND_HOME", home.path().toUtf8());
    QCoreApplication app(argc, argv);
    Dulverin::registerAll();
    compare();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
