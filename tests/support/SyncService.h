#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>

namespace TestSupport {

// A user of the synchronization service.
struct SyncUser {
    QString id;
    QString password;
    QString firstName;
    QString lastName;
    QString gender;
    QString email;
};

// One argument of a recorded SOAP request, as it came over the wire.
struct SyncArgument {
    QString name;
    QString type; // the xsi:type attribute ("xsd:int"), empty when absent
    QString value;
};

// One recorded HTTP request.
struct SyncRequest {
    QString method;
    QString path;
    QString soapAction;
    QString operation; // the body's wrapper element, local name
    QList<SyncArgument> arguments;
    QByteArray body;
    int clientPort = 0;   // the client's end of the connection: equal ports, one connection
    bool proxied = false; // sent to the service as a forward proxy (an absolute target)
    QString proxyUser;    // the user of the request's Basic proxy credentials
    QString ifNoneMatch;  // the entity tag of a conditional GET
};

// A fault the service injects in place of its normal answer, for one operation (or "WSDL" for
// the service descriptions).
struct SyncFault {
    enum class Kind {
        ErrorEnvelope, // a FncReturn whose Errors lists `number`, `text` and `source`
        SoapFault,     // a SOAP Fault with HTTP 500, `text` as faultstring
        HttpStatus,    // HTTP `status` with a plain text body
        Delay,         // waits `delayMs` and then answers normally
        Drop,          // closes the connection in the middle of the reply
        RawResult,     // `text` as the operation's result string, unchanged (not a FncReturn)
        RawBody,       // `text` as the whole HTTP body, status 200 (not a SOAP envelope)
        RawBytes,      // `bytes` as the whole HTTP body, unchanged, status 200
        Endless,       // a chunked body that never ends, while the client reads
        Redirect,      // status 302 to `text` (a request already there is answered normally)
    };
    Kind kind = Kind::ErrorEnvelope;
    int status = 500;
    int delayMs = 0;
    qint32 number = 0;
    QString text;
    QString source;
    QByteArray bytes;

    static SyncFault errorEnvelope(qint32 number, const QString &description, const QString &source);
    static SyncFault soapFault(const QString &faultString);
    static SyncFault httpStatus(int status);
    static SyncFault delay(int ms);
    static SyncFault drop();
    static SyncFault rawResult(const QString &text);
    static SyncFault rawBody(const QString &text);
    static SyncFault rawBytes(const QByteArray &bytes);
    static SyncFault endless();
    static SyncFault redirect(const QString &location);
};

// The synchronization service: a real HTTP/1.1 server on 127.0.0.1 that serves the job service
// ("GET /JobSync/KorlidenJB.WSDL", "POST /JobSync/KorlidenJB", fifteen operations) and the profile
// service ("GET /UsrSync/KorlidenPrf.WSDL", "POST /UsrSync/KorlidenPrf", "GetAllNode") from an
// in-memory store of users, jobs, catalogs and organizations. It also answers the same calls
// sent to it as a forward proxy ("POST http://any-host/JobSync/KorlidenJB", and the GETs of the
// descriptions). It records every
// request and injects faults on request. It runs on threads of its own, answers a bounded number of
// requests at a time, and stops by itself after `lifetime` or when destroyed.
class SyncService {
public:
    // Port 0 takes a free ephemeral port.
    explicit SyncService(quint16 port = 0,
                         std::chrono::milliseconds lifetime = std::chrono::minutes(5));
    ~SyncService();

    SyncService(const SyncService &) = delete;
    SyncService &operator=(const SyncService &) = delete;

    quint16 port() const;
    QString baseUrl() const;       // "http://127.0.0.1:<port>"
    QString jobWsdlUrl() const;    // baseUrl + "/JobSync/KorlidenJB.WSDL"
    QString profileWsdlUrl() const; // baseUrl + "/UsrSync/KorlidenPrf.WSDL"
    bool isRunning() const;
    void stop();

    // The store. A new service knows the user "demo" (password "demo") and two organizations.
    void addUser(const SyncUser &user);
    // Accepts the logon name with the token as password, as the integrated login sends them.
    void acceptIntegratedLogin(const QString &logonName, const QString &token);
    void addJob(qint32 id, const QString &type, const QString &description,
                const QString &definition, const QString &userId = QStringLiteral("demo"));
    int jobCount() const;
    QList<qint32> jobIds() const;
    int catalogCount() const;
    QList<qint32> catalogIds() const;
    // The definition text stored for a job or catalog ("" when there is none).
    QString jobDefinition(qint32 id) const;
    QString catalogDefinition(qint32 id) const;

    // Answers: compact XML by default; indented on request. Lists and records go into
    // ReturnValue as element markup, or as one CDATA section on request.
    void setIndentedReplies(bool indented);
    void setCdataValues(bool cdata);

    // Faults, per operation name ("WSDL" for both service descriptions); they stay until cleared.
    void injectFault(const QString &operation, const SyncFault &fault);
    void clearFaults();
    // Called on the service's thread with each operation's name once the call was carried out,
    // before its reply goes out (a kill there leaves the client without the reply).
    void setAnswering(std::function<void(const QString &operation)> answering);

    QList<SyncRequest> requests() const; // the operation calls (POSTs), in order
    int wsdlGets() const;
    QList<SyncRequest> wsdlRequests() const; // the service description GETs, in order
    qint64 endlessBytesSent() const;         // what Endless replies have sent so far
    void clearRecords();

private:
    struct State;
    std::unique_ptr<State> d;
};

} // namespace TestSupport
