#include "tests/support/SyncService.h"

#include "tests/support/TempSystemFolder.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QUrl>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <httplib.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace TestSupport {

// Like every factory below, this one sets kind plus only the fields that kind reads. source later
// replaces the generated Source text of the error.
SyncFault SyncFault::errorEnvelope(qint32 number, const QString &description, const QString &source)
{
    SyncFault f;
    f.kind = Kind::ErrorEnvelope;
    f.number = number;
    f.text = description;
    f.source = source;
    return f;
}

SyncFault SyncFault::soapFault(const QString &faultString)
{
    SyncFault f;
    f.kind = Kind::SoapFault;
    f.text = faultString;
    return f;
}

SyncFault SyncFault::httpStatus(int status)
{
    SyncFault f;
    f.kind = Kind::HttpStatus;
    f.status = status;
    return f;
}

SyncFault SyncFault::delay(int ms)
{
    SyncFault f;
    f.kind = Kind::Delay;
    f.delayMs = ms;
    return f;
}

// The call handler answers with a content provider that fails at once, so the connection ends
// without the promised body.
SyncFault SyncFault::drop()
{
    SyncFault f;
    f.kind = Kind::Drop;
    return f;
}

SyncFault SyncFault::rawResult(const QString &text)
{
    SyncFault f;
    f.kind = Kind::RawResult;
    f.text = text;
    return f;
}

SyncFault SyncFault::rawBody(const QString &text)
{
    SyncFault f;
    f.kind = Kind::RawBody;
    f.text = text;
    return f;
}

SyncFault SyncFault::rawBytes(const QByteArray &bytes)
{
    SyncFault f;
    f.kind = Kind::RawBytes;
    f.bytes = bytes;
    return f;
}

// The handler streams 64 KiB chunks until the client stops taking them or the service stops.
SyncFault SyncFault::endless()
{
    SyncFault f;
    f.kind = Kind::Endless;
    return f;
}

// The handler answers 302 with this Location, unless the request already targets it.
SyncFault SyncFault::redirect(const QString &location)
{
    SyncFault f;
    f.kind = Kind::Redirect;
    f.text = location;
    return f;
}

namespace {

// "<JobService>.Engine.<operation>" is the Source of every error, and an injected ErrorEnvelope
// looks for that text to replace.
const QString JobService = QStringLiteral("KorlidenJB");
const QString MessageNamespace = QStringLiteral("urn:KorlidenJB:message");
const QString ProfileNamespace = QStringLiteral("urn:KorlidenPrf:message");

// toHtmlEscaped also turns quotes into &quot;, and that is undone here, so only &, < and > are
// escaped. For example, a "b" <c> becomes a "b" &lt;c&gt;.
QString escaped(const QString &text)
{
    QString out = text.toHtmlEscaped();
    out.replace(QLatin1String("&quot;"), QLatin1String("\""));
    return out;
}

// A "]]>" inside the text would end the section early, so it is split across two sections. For
// example, a]]>b becomes <![CDATA[a]]]]><![CDATA[>b]]>.
QString cdata(const QString &text)
{
    QString inner = text;
    inner.replace(QLatin1String("]]>"), QLatin1String("]]]]><![CDATA[>"));
    return QLatin1String("<![CDATA[") + inner + QLatin1String("]]>");
}

// A small element tree for the answers, written compact or indented.
struct El {
    QString name;
    QString text;  // escaped when written
    QString raw;   // markup written as is, for a nameless element (a stored definition)
    QList<El> children;

    El(QString n, QString t = {}) : name(std::move(n)), text(std::move(t)) {}
    // Returns the appended child so that calls chain. The reference points into children, so a
    // later add on the same parent may move it.
    El &add(El child)
    {
        children.append(std::move(child));
        return children.last();
    }

    static El markup(QString text)
    {
        El el{QString()};
        el.raw = std::move(text);
        return el;
    }

    // A nameless element writes its raw markup, an empty one closes itself, and one with only text
    // writes it inline. Otherwise each child is written one level deeper, with two spaces per
    // level when indented. For example, El("A") holding El("B","x") gives "<A>\n
    // <B>x</B>\n</A>\n" indented and "<A><B>x</B></A>" compact.
    QString write(bool indented, int level = 0) const
    {
        const QString pad = indented ? QString(level * 2, QLatin1Char(' ')) : QString();
        const QString nl = indented ? QStringLiteral("\n") : QString();
        if (name.isEmpty())
            return pad + raw + nl;
        if (children.isEmpty() && text.isEmpty())
            return pad + QLatin1Char('<') + name + QLatin1String("/>") + nl;
        if (children.isEmpty())
            return pad + QLatin1Char('<') + name + QLatin1Char('>') + escaped(text) + QLatin1String("</")
                   + name + QLatin1Char('>') + nl;
        QString out = pad + QLatin1Char('<') + name + QLatin1Char('>') + nl;
        for (const El &child : children)
            out += child.write(indented, level + 1);
        return out + pad + QLatin1String("</") + name + QLatin1Char('>') + nl;
    }
};

// One stored job or catalog, as add builds it from a call's arguments.
struct Entry {
    qint32 id = 0;
    QString type;
    QString description;
    // This is rootMarkup's output, written unescaped inside Definition.
    QString definition; // the root element's markup
    QString serverId;
    // The two halves of datePair, taken when the entry was last added or updated.
    QString dateValue;
    QString timeValue;
    // The pUsrId of that call; userElement expands it when answering.
    QString publisher;
    QString organizations; // markup of the Organizations element, for catalogs
};

struct Organization {
    QString id, description, unitId;
};

// The date and time pair: whole days since 30 December 1899, and the digits of the day's fraction.
std::pair<QString, QString> datePair(const QDateTime &when)
{
    // For example, 31 December 1899 at 12:00 gives days 1 and fraction 0.5. "0.5000000000" loses
    // "0." and its trailing zeros, leaving "5". Midnight keeps a single "0".
    const qint64 days = QDate(1899, 12, 30).daysTo(when.date());
    const double fraction = when.time().msecsSinceStartOfDay() / 86400000.0;
    // The fraction is below 1, since the milliseconds stay under a full day, so the text always
    // starts with "0.".
    QString digits = QString::number(fraction, 'f', 10).mid(2);
    while (digits.size() > 1 && digits.endsWith(QLatin1Char('0')))
        digits.chop(1);
    return {QString::number(days), digits};
}

// The definition's root element markup (its declaration dropped), or "" when it is not XML.
QString rootMarkup(const QString &definition)
{
    // A first full read rejects text that has an XML error or no element at all.
    QXmlStreamReader reader(definition);
    bool hasRoot = false;
    while (!reader.atEnd()) {
        reader.readNext();
        hasRoot = hasRoot || reader.isStartElement();
    }
    if (reader.hasError() || !hasRoot)
        return QString();
    // The pattern strips leading processing instructions, such as the declaration, and comments.
    // The lazy .*? stops each comment at its first "-->". For example, "<?xml
    // version=\"1.0\"?>\n<!-- c -->\n<Job/>" gives "<Job/>".
    static const QRegularExpression prolog(QStringLiteral("^\\s*(<\\?[^>]*\\?>\\s*|<!--.*?-->\\s*)*"),
                                           QRegularExpression::DotMatchesEverythingOption);
    QString markup = definition;
    markup.remove(prolog);
    return markup.trimmed();
}

// Organizations of a catalog definition: the Organizations element of its server record
// (Synchronize/Servers/Server) whose ServerId is `serverId`, or an empty one.
QString organizationsOf(const QString &definition, const QString &serverId)
{
    // A Server is the fourth level under a root of any name, Synchronize, Servers, Server. Its
    // ServerId and Organizations are at the fifth level.
    const QStringList serverPath = {QStringLiteral("Synchronize"), QStringLiteral("Servers"),
                                    QStringLiteral("Server")};
    int wanted = -1;
    {
        QXmlStreamReader reader(definition);
        QStringList path;
        int ordinal = -1;
        // The first pass counts Server elements and stops at the first whose trimmed ServerId
        // equals serverId. For example, with servers A then B and serverId "B", wanted becomes 1.
        while (!reader.atEnd() && wanted < 0) {
            reader.readNext();
            if (reader.isStartElement()) {
                path.append(reader.name().toString());
                if (path.size() == 4 && path.mid(1) == serverPath)
                    ++ordinal;
                if (path.size() == 5 && path.mid(1, 3) == serverPath
                    && path.last() == QLatin1String("ServerId")) {
                    // readElementText consumes the end tag, so the path is popped here, because no
                    // EndElement token will come.
                    if (reader.readElementText().trimmed() == serverId)
                        wanted = ordinal;
                    path.removeLast();
                }
            } else if (reader.isEndElement()) {
                path.removeLast();
            }
        }
    }
    QString out;
    QXmlStreamReader reader(definition);
    QXmlStreamWriter writer(&out);
    QStringList path;
    int ordinal = -1;
    int depth = 0; // inside the wanted Organizations element
    // The second pass counts Server elements again and copies, token by token, the Organizations
    // element of server number `wanted`. depth tracks nesting inside it.
    while (wanted >= 0 && !reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            path.append(reader.name().toString());
            if (path.size() == 4 && path.mid(1) == serverPath)
                ++ordinal;
            if (depth == 0 && ordinal == wanted && path.size() == 5 && path.mid(1, 3) == serverPath
                && path.last() == QLatin1String("Organizations"))
                depth = 1;
            else if (depth > 0)
                ++depth;
        }
        // The end tag that closes the element is still written, because depth drops only after
        // this.
        if (depth > 0)
            writer.writeCurrentToken(reader);
        if (reader.isEndElement()) {
            path.removeLast();
            if (depth > 0 && --depth == 0)
                return out;
        }
    }
    // This is reached when no server matched, or the matching one has no Organizations.
    return QStringLiteral("<Organizations/>");
}

// Arguments by name. A name given twice keeps its last value.
struct Call {
    QString operation;
    QHash<QString, QString> args;
    QString arg(const char *name) const { return args.value(QString::fromLatin1(name)); }
    // Trimmed text as a number; 0 when it is not one.
    qint32 id(const char *name) const { return arg(name).trimmed().toInt(); }
};

// markup decides whether fncReturn puts value into ReturnValue as it is or escaped.
struct Answer {
    bool error = false;
    qint32 number = 0;
    QString description;
    QString value;     // markup or text
    bool markup = false;
};

Answer fail(qint32 number, const QString &description)
{
    Answer a;
    a.error = true;
    a.number = number;
    a.description = description;
    return a;
}

Answer value(const QString &text, bool markup)
{
    Answer a;
    a.value = text;
    a.markup = markup;
    return a;
}

} // namespace

// All shared state of the service. Handlers on the pool's threads and the public methods read and
// change it only under mutex.
struct SyncService::State {
    httplib::Server server;
    std::thread serverThread;
    std::thread watchdog;
    quint16 port = 0;
    // How long the watchdog lets the service run before stopping it.
    std::chrono::milliseconds lifetime;

    // wake is signalled when stopping is set and when the server thread ends.
    mutable std::mutex mutex;
    std::condition_variable wake;
    // Set by stop or by the watchdog. It ends Delay waits and Endless streams.
    bool stopping = false;
    // True from just before the server thread starts until listen_after_bind returns.
    bool running = false;

    QString jobWsdl;
    QString profileWsdl;
    // Their entity tags.
    std::string jobWsdlTag;
    std::string profileWsdlTag;
    QMap<QString, SyncUser> users;
    // When integratedName is non-empty, loggedIn accepts this name and token in place of a user's
    // password.
    QString integratedName;
    QString integratedToken;
    QMap<qint32, Entry> jobs;
    QMap<qint32, Entry> catalogs;
    // The last new ids handed out: a new id is never handed out twice, as two publications at
    // once each get their own.
    qint32 lastNewJobId = 0;
    qint32 lastNewCatalogId = 0;
    QList<Organization> organizations;
    bool indented = false;
    bool cdataValues = false;
    // At most one fault per key, with injectFault replacing it. The key is an operation name,
    // shared by both call routes, or "WSDL" for description GETs.
    QHash<QString, SyncFault> faults;
    std::function<void(const QString &)> answering;
    // Every POST is recorded, including bodies that are not SOAP.
    QList<SyncRequest> requests;
    int wsdlGets = 0;
    QList<SyncRequest> wsdlRequests;
    // Counts only chunks the client's connection accepted.
    qint64 endlessBytesSent = 0;

    // Answers the faults that only shape the HTTP reply; false for any other fault.
    bool answerRaw(const SyncFault &fault, const httplib::Request &req, httplib::Response &res)
    {
        // Faults not handled here fall back to the callers' own handling.
        switch (fault.kind) {
        case SyncFault::Kind::RawBytes:
            res.status = 200;
            res.set_content(fault.bytes.toStdString(), "text/xml");
            return true;
        case SyncFault::Kind::Endless:
            res.set_chunked_content_provider("text/xml", [this](size_t, httplib::DataSink &sink) {
                // One chunk shared by every endless reply.
                static const std::string chunk(64 * 1024, 'x');
                {
                    std::lock_guard lock(mutex);
                    // Checking stopping before each chunk lets stop end a stream that the client
                    // would read forever.
                    if (stopping)
                        return false;
                }
                if (!sink.write(chunk.data(), chunk.size()))
                    return false;
                std::lock_guard lock(mutex);
                endlessBytesSent += qint64(chunk.size());
                return true;
            });
            return true;
        case SyncFault::Kind::Redirect: {
            const QUrl target(fault.text);
            const QString here = target.path() + (target.hasQuery() ? QLatin1Char('?') + target.query() : QString());
            // A redirect to the URL already asked for is answered as if no fault were set, so a
            // client that follows it gets a real answer.
            if (here == QString::fromStdString(req.target))
                return false;
            res.status = 302;
            res.set_header("Location", fault.text.toStdString());
            return true;
        }
        default:
            return false;
        }
    }

    El userElement(const QString &name, const QString &userId) const
    {
        // An unknown id still yields a user with that id and empty details.
        const SyncUser user = users.value(userId, SyncUser{userId, {}, {}, {}, {}, {}});
        El el(name);
        el.add(El(QStringLiteral("UsrId"), user.id));
        el.add(El(QStringLiteral("FirstName"), user.firstName));
        el.add(El(QStringLiteral("LastName"), user.lastName));
        el.add(El(QStringLiteral("Gender"), user.gender));
        el.add(El(QStringLiteral("EMail"), user.email));
        return el;
    }

    El entryElement(const Entry &e, bool catalog) const
    {
        El el(catalog ? QStringLiteral("Catalog") : QStringLiteral("Job"));
        el.add(El(catalog ? QStringLiteral("CatId") : QStringLiteral("JobId"), QString::number(e.id)));
        el.add(El(QStringLiteral("Type"), e.type));
        El &update = el.add(El(QStringLiteral("LastUpdate")));
        update.add(El(QStringLiteral("DateValue"), e.dateValue));
        update.add(El(QStringLiteral("TimeValue"), e.timeValue));
        El &language = el.add(El(QStringLiteral("Description")))
                           .add(El(QStringLiteral("Languages")))
                           .add(El(QStringLiteral("Language")));
        language.add(El(QStringLiteral("LanguageId"), QStringLiteral("ENG")));
        language.add(El(QStringLiteral("Default"), QStringLiteral("1")));
        language.add(El(QStringLiteral("Description"), e.description));
        // The stored definition goes in unescaped, as the Definition element's only child.
        el.add(El(QStringLiteral("Definition"))).add(El::markup(e.definition));
        el.add(userElement(QStringLiteral("UsrProperties"), e.publisher));
        el.add(El(QStringLiteral("ServerId"), e.serverId));
        if (catalog)
            el.add(El::markup(e.organizations));
        return el;
    }

    // Entries come in ascending id order, the order of the map. With single, only id `only` is
    // kept, and an unknown id gives just "<Jobs></Jobs>" or "<Catalogs></Catalogs>".
    QString listOf(const QMap<qint32, Entry> &store, bool catalog, qint32 only = -1,
                   bool single = false) const
    {
        QString out = QLatin1Char('<') + (catalog ? QStringLiteral("Catalogs") : QStringLiteral("Jobs")) + QLatin1Char('>');
        for (const Entry &e : store) {
            if (single && e.id != only)
                continue;
            out += entryElement(e, catalog).write(indented);
        }
        return out + QLatin1String("</") + (catalog ? QStringLiteral("Catalogs") : QStringLiteral("Jobs")) + QLatin1Char('>');
    }

    bool loggedIn(const Call &call) const
    {
        const QString id = call.arg("pUsrId");
        const QString password = call.arg("pUsrPwd");
        // An integrated login is tried first, and only when a name was set.
        if (!integratedName.isEmpty() && id == integratedName && password == integratedToken)
            return true;
        const auto it = users.constFind(id);
        // An unknown user id fails, as does a wrong password.
        return it != users.constEnd() && it->password == password;
    }

    Answer add(QMap<qint32, Entry> &store, const Call &call, bool catalog)
    {
        const char *idName = catalog ? "pCatId" : "pJobId";
        const qint32 id = call.id(idName);
        const QString what = catalog ? QStringLiteral("Catalog") : QStringLiteral("Job");
        // The operation's suffix decides: Update needs the id to exist (1003), Add needs it absent
        // (1002). For example, JobAdd with pJobId "7" while job 7 exists gives 1002 "Job 7 already
        // exists".
        const bool update = call.operation.endsWith(QLatin1String("Update"));
        if (update && !store.contains(id))
            return fail(1003, QStringLiteral("%1 %2 does not exist").arg(what).arg(id));
        if (!update && store.contains(id))
            return fail(1002, QStringLiteral("%1 %2 already exists").arg(what).arg(id));
        const QString definition = call.arg(catalog ? "pCatDefinition" : "pJobDefinition");
        const QString markup = rootMarkup(definition);
        // A definition that does not parse is refused with 1005 before anything is stored.
        if (markup.isEmpty())
            return fail(1005, QStringLiteral("The definition of %1 %2 is not well-formed XML")
                                  .arg(what.toLower()).arg(id));
        Entry e;
        e.id = id;
        e.type = call.arg(catalog ? "pCatType" : "pJobType");
        e.description = call.arg(catalog ? "pCatDescription" : "pJobDescription");
        e.definition = markup;
        e.serverId = call.arg("pServerId");
        // Each add or update restamps the entry with the current time.
        std::tie(e.dateValue, e.timeValue) = datePair(QDateTime::currentDateTime());
        e.publisher = call.arg("pUsrId");
        if (catalog)
            e.organizations = organizationsOf(markup, e.serverId);
        // An update replaces the entry whole, so arguments it leaves out become empty.
        store.insert(id, e);
        return value(QString(), false);
    }

    Answer dispatch(const Call &call)
    {
        const QString &op = call.operation;
        // The login is checked before the operation name, so a bad login to an unknown operation
        // gives 1001, not 1010.
        if (!loggedIn(call))
            return fail(1001, QStringLiteral("Invalid user or password"));
        // Operations not named Catalog… use the job store.
        const bool catalog = op.startsWith(QLatin1String("Catalog"));
        QMap<qint32, Entry> &store = catalog ? catalogs : jobs;
        if (op == QLatin1String("Connect"))
            return value(userElement(QStringLiteral("User"), call.arg("pUsrId")).write(indented).trimmed(), true);
        if (op == QLatin1String("DisConnect"))
            return value(QString(), false);
        if (op == QLatin1String("JobGetNewJobId") || op == QLatin1String("CatalogGetNewCatId")) {
            qint32 &handed = catalog ? lastNewCatalogId : lastNewJobId;
            // Ids already stored and ids already handed out are both never reused. For example,
            // with jobs 3 and 9 and lastNewJobId 4, the answer is max(4, 9) + 1 = 10, and a second
            // call without an add gives 11.
            handed = std::max(handed, store.isEmpty() ? 0 : store.lastKey()) + 1;
            return value(QString::number(handed), false);
        }
        if (op == QLatin1String("JobAdd") || op == QLatin1String("JobUpdate")
            || op == QLatin1String("CatalogAdd") || op == QLatin1String("CatalogUpdate"))
            return add(store, call, catalog);
        if (op == QLatin1String("JobDel") || op == QLatin1String("CatalogDel")) {
            const qint32 id = call.id(catalog ? "pCatId" : "pJobId");
            // remove returns how many entries went, so 0 means the id was not stored.
            if (!store.remove(id))
                return fail(1003, QStringLiteral("%1 %2 does not exist")
                                      .arg(catalog ? QStringLiteral("Catalog") : QStringLiteral("Job")).arg(id));
            return value(QString(), false);
        }
        if (op == QLatin1String("JobGetAll") || op == QLatin1String("CatalogGetAll"))
            return value(listOf(store, catalog), true);
        if (op == QLatin1String("JobGetOne") || op == QLatin1String("CatalogGetOne"))
            return value(listOf(store, catalog, call.id(catalog ? "pCatId" : "pJobId"), true), true);
        if (op == QLatin1String("OrganizationsGetAll")) {
            El list(QStringLiteral("Organizations"));
            for (const Organization &o : organizations) {
                El &el = list.add(El(QStringLiteral("Organization")));
                el.add(El(QStringLiteral("OrgId"), o.id));
                el.add(El(QStringLiteral("OrgDescription"), o.description));
                el.add(El(QStringLiteral("UOId"), o.unitId));
            }
            return value(list.write(indented).trimmed(), true);
        }
        return fail(1010, QStringLiteral("Unknown operation %1").arg(op));
    }

    // Builds the FncReturn document that resultEnvelope then escapes whole into Result. So markup
    // in ReturnValue is escaped once, and text twice: a<b becomes a&lt;b here and a&amp;lt;b in
    // the envelope.
    QString fncReturn(const Answer &answer, const QString &operation) const
    {
        const QString nl = indented ? QStringLiteral("\n") : QString();
        const QString pad = indented ? QStringLiteral("  ") : QString();
        QString out = QLatin1String("<FncReturn>") + nl + pad + QLatin1String("<ReturnValue>");
        // An empty value leaves ReturnValue empty, even with cdataValues set.
        if (!answer.value.isEmpty()) {
            if (answer.markup && cdataValues)
                out += cdata(answer.value);
            else
                out += answer.markup ? answer.value : escaped(answer.value);
        }
        out += QLatin1String("</ReturnValue>") + nl;
        if (!answer.error)
            return out + pad + QLatin1String("<Errors></Errors>") + nl + QLatin1String("</FncReturn>");
        El errors(QStringLiteral("Errors"));
        El &error = errors.add(El(QStringLiteral("Error")));
        error.add(El(QStringLiteral("Number"), QString::number(answer.number)));
        error.add(El(QStringLiteral("Description"), answer.description));
        // Source is filled only for an error with a description. That is the text an injected
        // ErrorEnvelope replaces.
        error.add(El(QStringLiteral("Source"),
                     answer.description.isEmpty() ? QString() : JobService + QLatin1String(".Engine.") + operation));
        error.add(El(QStringLiteral("HelpFile"), QString()));
        error.add(El(QStringLiteral("HelpContext"), QStringLiteral("0")));
        error.add(El(QStringLiteral("LastDllError"), QStringLiteral("0")));
        // Indented, the Errors block starts one level in, under FncReturn.
        return out + errors.write(indented, indented ? 1 : 0) + QLatin1String("</FncReturn>");
    }
};

namespace {

QString soapEnvelope(const QString &bodyContent)
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                          "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\""
                          " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\""
                          " xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">"
                          "<SOAP-ENV:Body>")
           + bodyContent + QLatin1String("</SOAP-ENV:Body></SOAP-ENV:Envelope>");
}

// For example, operation JobGetAll gives a JobGetAllResponse element in namespace ns, holding a
// Result string.
QString resultEnvelope(const QString &operation, const QString &ns, const QString &result)
{
    return soapEnvelope(QLatin1String("<m:") + operation + QLatin1String("Response xmlns:m=\"") + ns
                        + QLatin1String("\"><Result xsi:type=\"xsd:string\">") + escaped(result)
                        + QLatin1String("</Result></m:") + operation + QLatin1String("Response>"));
}

// Always a Server fault code; only the fault string varies.
QString faultEnvelope(const QString &faultString)
{
    return soapEnvelope(QLatin1String("<SOAP-ENV:Fault><faultcode>SOAP-ENV:Server</faultcode>"
                                      "<faultstring>")
                        + escaped(faultString)
                        + QLatin1String("</faultstring><detail/></SOAP-ENV:Fault>"));
}

// The operation element of a SOAP request and its arguments, in order.
bool parseRequest(const QByteArray &body, SyncRequest &request)
{
    // Names are compared without prefixes. Envelope is entered; the next element must be Body, so
    // a Header makes the parse fail. Body's first child is the operation.
    QXmlStreamReader reader(body);
    while (reader.readNextStartElement()) {
        if (reader.name() == QLatin1String("Envelope"))
            continue;
        if (reader.name() != QLatin1String("Body"))
            return false;
        if (!reader.readNextStartElement())
            return false;
        request.operation = reader.name().toString();
        // Each child of the operation is one argument, in order. Its type comes from an attribute
        // named type, such as xsi:type, and its value is its whole text, child elements' text
        // included.
        while (reader.readNextStartElement()) {
            SyncArgument argument;
            argument.name = reader.name().toString();
            for (const QXmlStreamAttribute &attribute : reader.attributes()) {
                if (attribute.name() == QLatin1String("type"))
                    argument.type = attribute.value().toString();
            }
            argument.value = reader.readElementText(QXmlStreamReader::IncludeChildElements);
            request.arguments.append(argument);
        }
        return !reader.hasError();
    }
    // Returns false on a body with no elements.
    return false;
}

QString readWsdl(const QString &file, const QString &baseUrl)
{
    QFile in(dataDir() + QLatin1String("/Wsdl/") + file);
    if (!in.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read the service description " + in.fileName().toStdString());
    // The placeholder becomes this service's base URL, so the description names the bound port. A
    // missing file throws, which fails the constructor.
    return QString::fromUtf8(in.readAll()).replace(QLatin1String("@SERVICE_URL@"), baseUrl);
}

void send(httplib::Response &res, int status, const QString &body, const char *type)
{
    res.status = status;
    res.set_content(body.toStdString(), type);
}

} // namespace

SyncService::SyncService(quint16 port, std::chrono::milliseconds lifetime)
    : d(std::make_unique<State>())
{
    d->lifetime = lifetime;
    d->users.insert(QStringLiteral("demo"), SyncUser{QStringLiteral("demo"), QStringLiteral("demo"),
                                                     QStringLiteral("Demo"), QStringLiteral("User"),
                                                     QStringLiteral("F"), QStringLiteral("demo@example.org")});
    d->organizations = {{QStringLiteral("1"), QStringLiteral("Head office"), QStringLiteral("10")},
                        {QStringLiteral("2"), QStringLiteral("Plant Süd"), QStringLiteral("20")}};

    httplib::Server &svr = d->server;
    // Eight workers, so at most eight requests are served at once. A Delay holds one worker for
    // its whole wait.
    svr.new_task_queue = [] { return new httplib::ThreadPool(8); };
    // Kept-alive connections are reused by the client; an idle one holds a worker (and the
    // service's stop) for at most a second.
    svr.set_keep_alive_max_count(100000);
    svr.set_keep_alive_timeout(1);
    svr.set_tcp_nodelay(true);
    // Request bodies are accepted up to 16 MiB.
    svr.set_payload_max_length(16 * 1024 * 1024);
    // Handlers keep the raw State pointer. The destructor's stop joins both threads before d is
    // freed.
    State *state = d.get();

    // *text and *tag are read without the lock. They are filled in before the server thread starts
    // and never changed afterwards.
    auto serveWsdl = [state](const QString *text, const std::string *tag) {
        return [state, text, tag](const httplib::Request &req, httplib::Response &res) {
            SyncFault fault;
            bool faulty = false;
            {
                std::unique_lock lock(state->mutex);
                ++state->wsdlGets;
                SyncRequest request;
                request.method = QString::fromStdString(req.method);
                request.path = QString::fromStdString(req.target);
                request.clientPort = req.remote_port;
                request.proxied = req.path.rfind("http://", 0) == 0;
                const QByteArray credentials = QByteArray::fromStdString(req.get_header_value("Proxy-Authorization"));
                if (credentials.startsWith("Basic "))
                    request.proxyUser = QString::fromUtf8(QByteArray::fromBase64(credentials.mid(6)).split(':').first());
                request.ifNoneMatch = QString::fromStdString(req.get_header_value("If-None-Match"));
                state->wsdlRequests.append(request);
                faulty = state->faults.contains(QStringLiteral("WSDL"));
                if (faulty)
                    fault = state->faults.value(QStringLiteral("WSDL"));
                // The wait releases the mutex. A stop during it ends the request with nothing set;
                // otherwise the description is then served as usual.
                if (faulty && fault.kind == SyncFault::Kind::Delay
                    && state->wake.wait_for(lock, std::chrono::milliseconds(fault.delayMs),
                                            [state] { return state->stopping; }))
                    return;
            }
            // Fault kinds not handled here, such as SoapFault or Drop, leave the description
            // served normally.
            if (faulty && state->answerRaw(fault, req, res))
                return;
            if (faulty && fault.kind == SyncFault::Kind::HttpStatus)
                return send(res, fault.status, QStringLiteral("Not here"), "text/plain");
            if (faulty && fault.kind == SyncFault::Kind::RawBody)
                return send(res, 200, fault.text, "text/xml; charset=utf-8");
            // A description carries its entity tag; a conditional GET for the same one is
            // answered 304, without the description.
            res.set_header("ETag", *tag);
            // The tag is compared as an exact string, quotes included.
            if (req.get_header_value("If-None-Match") == *tag) {
                res.status = 304;
                return;
            }
            send(res, 200, *text, "text/xml; charset=utf-8");
        };
    };
    // A route pattern is a regular expression; here the optional prefix matches a proxy's absolute
    // URL.
    svr.Get("(?:http://[^/]+)?/JobSync/KorlidenJB\\.WSDL", serveWsdl(&d->jobWsdl, &d->jobWsdlTag));
    svr.Get("(?:http://[^/]+)?/UsrSync/KorlidenPrf\\.WSDL", serveWsdl(&d->profileWsdl, &d->profileWsdlTag));

    // profiles selects the profile route. Faults are looked up by operation name alone, so a fault
    // injected for a name applies on both routes.
    auto serveCalls = [state](bool profiles) {
        return [state, profiles](const httplib::Request &req, httplib::Response &res) {
            SyncRequest request;
            request.method = QString::fromStdString(req.method);
            request.path = QString::fromStdString(req.path);
            request.soapAction = QString::fromStdString(req.get_header_value("SOAPAction"));
            request.body = QByteArray::fromStdString(req.body);
            request.clientPort = req.remote_port;
            request.proxied = req.path.rfind("http://", 0) == 0;
            const QByteArray credentials = QByteArray::fromStdString(req.get_header_value("Proxy-Authorization"));
            if (credentials.startsWith("Basic "))
                request.proxyUser = QString::fromUtf8(QByteArray::fromBase64(credentials.mid(6)).split(':').first());
            // Parsing happens outside the lock; only recording and the store work need it.
            const bool parsed = parseRequest(request.body, request);
            std::unique_lock lock(state->mutex);
            state->requests.append(request);
            // A body that does not parse is still recorded, then answered with a 500 SOAP fault.
            if (!parsed) {
                lock.unlock();
                return send(res, 500, faultEnvelope(QStringLiteral("The request is not a SOAP envelope")),
                            "text/xml; charset=utf-8");
            }
            const auto fault = state->faults.constFind(request.operation);
            if (fault != state->faults.constEnd()) {
                // The fault is copied because most cases release the lock before using it.
                const SyncFault f = *fault;
                switch (f.kind) {
                case SyncFault::Kind::Delay:
                    // The wait releases the mutex. A stop during it ends the request; otherwise
                    // the call is then answered normally.
                    if (state->wake.wait_for(lock, std::chrono::milliseconds(f.delayMs),
                                             [state] { return state->stopping; }))
                        return;
                    break;
                case SyncFault::Kind::SoapFault:
                    lock.unlock();
                    return send(res, 500, faultEnvelope(f.text), "text/xml; charset=utf-8");
                case SyncFault::Kind::HttpStatus:
                    lock.unlock();
                    return send(res, f.status, QStringLiteral("Injected status"), "text/plain");
                case SyncFault::Kind::Drop:
                    lock.unlock();
                    // A declared length of 4096 with a provider that fails at once closes the
                    // connection without a body.
                    res.set_content_provider(4096, "text/xml",
                                             [](size_t, size_t, httplib::DataSink &) { return false; });
                    return;
                case SyncFault::Kind::RawBody:
                    lock.unlock();
                    return send(res, 200, f.text, "text/xml; charset=utf-8");
                case SyncFault::Kind::RawBytes:
                case SyncFault::Kind::Endless:
                case SyncFault::Kind::Redirect:
                    lock.unlock();
                    if (state->answerRaw(f, req, res))
                        return;
                    // A redirect to this very path falls through to the normal answer, and that
                    // answer needs the lock.
                    lock.lock();
                    break;
                case SyncFault::Kind::RawResult: {
                    lock.unlock();
                    // The text stands for the whole FncReturn and is escaped into Result as it is.
                    return send(res, 200, resultEnvelope(request.operation, MessageNamespace, f.text),
                                "text/xml; charset=utf-8");
                }
                case SyncFault::Kind::ErrorEnvelope: {
                    Answer answer = fail(f.number, f.text);
                    QString text = state->fncReturn(answer, request.operation);
                    // The normal Source is swapped for f.source. With an empty f.text, Source
                    // stays empty and f.source never appears.
                    text.replace(JobService + QLatin1String(".Engine.") + request.operation, f.source);
                    lock.unlock();
                    return send(res, 200, resultEnvelope(request.operation, MessageNamespace, text),
                                "text/xml; charset=utf-8");
                }
                }
            }
            Call call;
            call.operation = request.operation;
            for (const SyncArgument &a : request.arguments)
                call.args.insert(a.name, a.value);
            if (profiles) {
                // Only GetAllNode with a valid login is served. Any other operation also gets the
                // invalid-login SOAP fault.
                if (!state->loggedIn(call) || call.operation != QLatin1String("GetAllNode"))
                    return send(res, 500, faultEnvelope(QStringLiteral("Invalid user or password")),
                                "text/xml; charset=utf-8");
                QString list = QStringLiteral("<Profiles>");
                const QStringList names = {QStringLiteral("Sales"), QStringLiteral("Plant"),
                                           QStringLiteral("Board")};
                // Three fixed profiles, with ids 1 to 3.
                for (int i = 0; i < names.size(); ++i)
                    list += QStringLiteral("<ProfDefinition><Properties><ProfId>%1</ProfId>"
                                           "<ProfDescription>%2</ProfDescription></Properties>"
                                           "</ProfDefinition>")
                                .arg(i + 1)
                                .arg(names.at(i));
                list += QLatin1String("</Profiles>");
                return send(res, 200, resultEnvelope(call.operation, ProfileNamespace, list),
                            "text/xml; charset=utf-8");
            }
            // The store work runs under the lock. answering is copied so it can be called after
            // unlocking, because a callback that calls back into the service would otherwise block
            // on the mutex it already holds.
            const QString text = state->fncReturn(state->dispatch(call), call.operation);
            const std::function<void(const QString &)> answering = state->answering;
            lock.unlock();
            if (answering)
                answering(call.operation);
            send(res, 200, resultEnvelope(call.operation, MessageNamespace, text),
                 "text/xml; charset=utf-8");
        };
    };
    // Route patterns are regular expressions: a forward proxy's request names the whole URL.
    svr.Post("(?:http://[^/]+)?/JobSync/KorlidenJB", serveCalls(false));
    svr.Post("(?:http://[^/]+)?/UsrSync/KorlidenPrf", serveCalls(true));

    // The library's default lets a second server share a port (SO_REUSEPORT); only a restart
    // beside the old connections' TIME_WAIT may reuse it here.
    svr.set_socket_options([](socket_t sock) {
        const int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
    });
    // Port 0 lets the library pick a free port and return it; a chosen port returns either itself
    // or -1.
    const int bound = port == 0 ? svr.bind_to_any_port("127.0.0.1")
                                : (svr.bind_to_port("127.0.0.1", port) ? port : -1);
    if (bound <= 0)
        throw std::runtime_error("the synchronization service cannot listen on 127.0.0.1:"
                                 + std::to_string(port) + ": the port is in use or not allowed");
    d->port = static_cast<quint16>(bound);
    // The descriptions are read only after binding, since baseUrl needs the real port.
    d->jobWsdl = readWsdl(QStringLiteral("KorlidenJB.WSDL"), baseUrl());
    d->profileWsdl = readWsdl(QStringLiteral("KorlidenPrf.WSDL"), baseUrl());
    // A quoted hex SHA-1 of the description, so the tag changes only when the text does.
    const auto tagOf = [](const QString &text) {
        return '"' + QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha1).toHex().toStdString() + '"';
    };
    d->jobWsdlTag = tagOf(d->jobWsdl);
    d->profileWsdlTag = tagOf(d->profileWsdl);
    // running is set before the thread starts, so the wait below cannot take "not yet started" for
    // "already ended".
    d->running = true;
    d->serverThread = std::thread([state] {
        // Blocks until the server stops, then marks the service as no longer running.
        state->server.listen_after_bind();
        std::lock_guard lock(state->mutex);
        state->running = false;
        state->wake.notify_all();
    });
    // Polls every millisecond until the server accepts connections, or until listening ended
    // without starting.
    while (!svr.is_running()) {
        std::unique_lock lock(d->mutex);
        if (!d->running)
            break;
        d->wake.wait_for(lock, std::chrono::milliseconds(1));
    }
    d->watchdog = std::thread([state] {
        std::unique_lock lock(state->mutex);
        // Wakes early when stop sets stopping. When the lifetime runs out instead, the watchdog
        // stops the service itself, and isRunning turns false.
        if (!state->wake.wait_for(lock, state->lifetime, [state] { return state->stopping; })) {
            state->stopping = true;
            state->wake.notify_all();
            lock.unlock();
            state->server.stop();
        }
    });
}

SyncService::~SyncService()
{
    // The threads must be joined here, before State is freed, because they hold pointers into it.
    stop();
}

quint16 SyncService::port() const
{
    return d->port;
}

QString SyncService::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(d->port);
}

QString SyncService::jobWsdlUrl() const
{
    return baseUrl() + QLatin1String("/JobSync/KorlidenJB.WSDL");
}

QString SyncService::profileWsdlUrl() const
{
    return baseUrl() + QLatin1String("/UsrSync/KorlidenPrf.WSDL");
}

bool SyncService::isRunning() const
{
    std::lock_guard lock(d->mutex);
    // False once a stop was asked for, even while the server thread is still ending.
    return d->running && !d->stopping;
}

void SyncService::stop()
{
    {
        std::lock_guard lock(d->mutex);
        // stopping is set and signalled first, so Delay waits and Endless streams end and free
        // their workers for the server's stop.
        d->stopping = true;
        d->wake.notify_all();
    }
    d->server.stop();
    // On a second call the threads are already joined and are skipped.
    if (d->serverThread.joinable())
        d->serverThread.join();
    if (d->watchdog.joinable())
        d->watchdog.join();
}

void SyncService::addUser(const SyncUser &user)
{
    std::lock_guard lock(d->mutex);
    d->users.insert(user.id, user);
}

void SyncService::acceptIntegratedLogin(const QString &logonName, const QString &token)
{
    std::lock_guard lock(d->mutex);
    d->integratedName = logonName;
    d->integratedToken = token;
}

void SyncService::addJob(qint32 id, const QString &type, const QString &description,
                         const QString &definition, const QString &userId)
{
    Call call;
    call.operation = QStringLiteral("JobAdd");
    call.args = {{QStringLiteral("pJobId"), QString::number(id)}, {QStringLiteral("pJobType"), type},
                 {QStringLiteral("pJobDescription"), description},
                 {QStringLiteral("pJobDefinition"), definition}, {QStringLiteral("pUsrId"), userId}};
    std::lock_guard lock(d->mutex);
    const Answer answer = d->add(d->jobs, call, false);
    if (answer.error)
        throw std::runtime_error(answer.description.toStdString());
}

int SyncService::jobCount() const
{
    std::lock_guard lock(d->mutex);
    return static_cast<int>(d->jobs.size());
}

QList<qint32> SyncService::jobIds() const
{
    std::lock_guard lock(d->mutex);
    return d->jobs.keys();
}

int SyncService::catalogCount() const
{
    std::lock_guard lock(d->mutex);
    return static_cast<int>(d->catalogs.size());
}

QList<qint32> SyncService::catalogIds() const
{
    std::lock_guard lock(d->mutex);
    return d->catalogs.keys();
}

QString SyncService::jobDefinition(qint32 id) const
{
    std::lock_guard lock(d->mutex);
    // An unknown id gives an empty definition.
    return d->jobs.value(id).definition;
}

QString SyncService::catalogDefinition(qint32 id) const
{
    std::lock_guard lock(d->mutex);
    return d->catalogs.value(id).definition;
}

void SyncService::setIndentedReplies(bool indented)
{
    std::lock_guard lock(d->mutex);
    d->indented = indented;
}

void SyncService::setCdataValues(bool cdata)
{
    std::lock_guard lock(d->mutex);
    d->cdataValues = cdata;
}

// Replaces any fault already set for this operation; "WSDL" targets description GETs.
void SyncService::injectFault(const QString &operation, const SyncFault &fault)
{
    std::lock_guard lock(d->mutex);
    d->faults.insert(operation, fault);
}

// Called on a worker thread, outside the lock, after each normally answered job or catalog call.
// Profile calls and calls answered by a fault skip it.
void SyncService::setAnswering(std::function<void(const QString &)> answering)
{
    std::lock_guard lock(d->mutex);
    d->answering = std::move(answering);
}

void SyncService::clearFaults()
{
    std::lock_guard lock(d->mutex);
    d->faults.clear();
}

// Returns a copy, so the list can be read while requests keep arriving.
QList<SyncRequest> SyncService::requests() const
{
    std::lock_guard lock(d->mutex);
    return d->requests;
}

int SyncService::wsdlGets() const
{
    std::lock_guard lock(d->mutex);
    return d->wsdlGets;
}

QList<SyncRequest> SyncService::wsdlRequests() const
{
    std::lock_guard lock(d->mutex);
    return d->wsdlRequests;
}

qint64 SyncService::endlessBytesSent() const
{
    std::lock_guard lock(d->mutex);
    return d->endlessBytesSent;
}

void SyncService::clearRecords()
{
    // endlessBytesSent is left as it is.
    std::lock_guard lock(d->mutex);
    d->requests.clear();
    d->wsdlGets = 0;
    d->wsdlRequests.clear();
}

} // namespace TestSupport
