/*
 * Checks that httpPost over TLS refuses a server whose certificate no trust store knows.
 * SelfSignedServer uses OpenSSL to make a P-256 key and a one-hour self-signed certificate for
 * 127.0.0.1. It serves one POST path with httplib on a background thread and counts the requests
 * it answers. The test expects ErrTls, a description naming the URL, and no request answered.
 */
#include "platform/soap/Connector.h"
#include "platform/soap/SoapErrors.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/x509.h>

#include <memory>
#include <thread>

using namespace Soap;

namespace {

// A server on 127.0.0.1 with a freshly made self-signed certificate: no trust store knows it.
class SelfSignedServer {
public:
    SelfSignedServer()
    {
        m_key = EVP_EC_gen("P-256");
        m_cert = X509_new();
        // Serial 1 and a validity from now to 3600 seconds ahead; the issuer is set to the
        // subject, making the certificate self-signed.
        ASN1_INTEGER_set(X509_get_serialNumber(m_cert), 1);
        X509_gmtime_adj(X509_getm_notBefore(m_cert), 0);
        X509_gmtime_adj(X509_getm_notAfter(m_cert), 3600);
        X509_set_pubkey(m_cert, m_key);
        X509_NAME *name = X509_get_subject_name(m_cert);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                   reinterpret_cast<const unsigned char *>("127.0.0.1"), -1, -1, 0);
        X509_set_issuer_name(m_cert, name);
        X509_sign(m_cert, m_key, EVP_sha256());
        // The server is built from the same certificate and key, so they must outlive it; the
        // destructor frees them only after stopping it.
        m_server = std::make_unique<httplib::SSLServer>(m_cert, m_key);
        m_server->Post("/JobSync/KorlidenJB", [this](const httplib::Request &, httplib::Response &res) {
            ++m_answered;
            res.set_content("<x/>", "text/xml");
        });
        // Binding to any port lets the system choose a free one; a result of 0 or less means
        // binding failed, which the test asserts against.
        m_port = m_server->bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server->listen_after_bind(); });
        // Waits until listening has begun, so the client cannot connect before the server accepts.
        while (!m_server->is_running())
            std::this_thread::yield();
    }
    ~SelfSignedServer()
    {
        // stop ends listen_after_bind on the server thread, so join returns before the certificate
        // and key are freed.
        m_server->stop();
        m_thread.join();
        X509_free(m_cert);
        EVP_PKEY_free(m_key);
    }
    int port() const { return m_port; }
    int answered() const { return m_answered; }

private:
    EVP_PKEY *m_key = nullptr;
    X509 *m_cert = nullptr;
    std::unique_ptr<httplib::SSLServer> m_server;
    std::thread m_thread;
    int m_port = 0;
    // Atomic because the handler increments it on the server thread while the test reads it.
    std::atomic<int> m_answered{0};
};

} // namespace

TEST(Tls, AnUntrustedCertificateIsRefused)
{
    SelfSignedServer server;
    ASSERT_GT(server.port(), 0);
    ConnectorSettings settings;
    settings.useSSL = true;
    // The error description must begin by naming exactly the URL that withHttps returned.
    const QString url = withHttps(QStringLiteral("http://127.0.0.1:%1/JobSync/KorlidenJB").arg(server.port()));
    try {
        httpPost(url, "<x/>", QString(), settings);
        FAIL() << "the call went through";
    } catch (const Com::ComError &e) {
        EXPECT_EQ(e.number(), ErrTls) << e.description().toStdString();
        EXPECT_TRUE(e.description().startsWith(QStringLiteral("Secure connection to ") + url));
    }
    // No request reached the handler, so the refusal happened before any request body was sent.
    EXPECT_EQ(server.answered(), 0);
}
