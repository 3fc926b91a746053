/*
 * Writes the SOAP 1.1 request for an rpc operation and reads its reply. buildRequest turns each
 * argument into text by its part's schema type, then writes the whole envelope in one pass.
 * readReply parses the reply, walks down to the first body element by local name, and turns a
 * Fault, a bad status or a missing wrapper into a Soap error.
 */
#include "platform/soap/Envelope.h"

#include "platform/com/Convert.h"
#include "platform/soap/SoapErrors.h"
#include "platform/xml/Dom.h"

namespace Soap {

namespace {

// Appends text as element or attribute content, escaped. The characters to escape are ASCII, so
// the text's UTF-8 is escaped byte by byte, each run between them copied whole.
void appendEscaped(QByteArray &out, const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    qsizetype run = 0;
    // The UTF-8 bytes of non-ASCII characters are all 0x80 or above, so none of them can match a
    // case below. For "a&b", the loop appends "a" and "&amp;" at i = 1 and sets run to 2; the
    // append after the loop then adds "b".
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char *entity = nullptr;
        switch (bytes.at(i)) {
        case '&': entity = "&amp;"; break;
        case '<': entity = "&lt;"; break;
        case '>': entity = "&gt;"; break;
        case '"': entity = "&quot;"; break;
        // A carriage return is written as a reference because an XML parser turns a literal one
        // into a line feed.
        case '\r': entity = "&#13;"; break;
        default: continue;
        }
        out.append(bytes.constData() + run, i - run).append(entity);
        run = i + 1;
    }
    out.append(bytes.constData() + run, bytes.size() - run);
}

bool isIntegerType(const QString &type)
{
    static const QStringList types = {QStringLiteral("int"), QStringLiteral("long"),
                                      QStringLiteral("short"), QStringLiteral("byte"),
                                      QStringLiteral("integer"), QStringLiteral("unsignedInt"),
                                      QStringLiteral("unsignedShort"), QStringLiteral("unsignedByte")};
    return types.contains(type);
}

// A value written as its part's type. The variant's own kind only matters for text.
QString valueText(const QVariant &value, const QString &type)
{
    if (type == QLatin1String("boolean")) {
        // From text, only "true" in any case, "1" and "-1" count as true, so "yes" or "0" writes
        // "false"; a value of any other kind goes through QVariant's own conversion.
        const bool flag = value.typeId() == QMetaType::QString
                              ? value.toString().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0
                                    || value.toString() == QLatin1String("1")
                                    || value.toString() == QLatin1String("-1")
                              : value.toBool();
        return flag ? QStringLiteral("true") : QStringLiteral("false");
    }
    if (isIntegerType(type)) {
        if (value.typeId() == QMetaType::QString)
            return QString::number(Com::cvLong(value.toString(), SourceClient));
        return QString::number(value.toLongLong());
    }
    // Seventeen significant digits read back as the same double: 0.1 is written as
    // "0.10000000000000001".
    if (type == QLatin1String("double") || type == QLatin1String("float")
        || type == QLatin1String("decimal")) {
        if (value.typeId() == QMetaType::QString)
            return QString::number(Com::cvDouble(value.toString(), SourceClient), 'g', 17);
        return QString::number(value.toDouble(), 'g', 17);
    }
    // For any other type, a Bool variant becomes "True" or "False", capitalised unlike the text
    // for the boolean type; every other value is the variant's string.
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    return value.toString();
}

QList<Xml::Node> elementChildren(const Xml::Node &parent)
{
    QList<Xml::Node> found;
    for (const Xml::Node &child : parent.childNodes()) {
        if (child.nodeType() == Xml::NodeType::Element)
            found.append(child);
    }
    return found;
}

Xml::Node elementNamed(const Xml::Node &parent, const QString &name)
{
    for (const Xml::Node &child : elementChildren(parent)) {
        // The match is on the local name, so any namespace prefix is ignored. The first match
        // wins, and a null node means there was none.
        if (localName(child.nodeName()) == name)
            return child;
    }
    return Xml::Node();
}

[[noreturn]] void raiseFault(const Xml::Node &fault)
{
    const Xml::Node code = elementNamed(fault, QStringLiteral("faultcode"));
    const Xml::Node text = elementNamed(fault, QStringLiteral("faultstring"));
    const Xml::Node detail = elementNamed(fault, QStringLiteral("detail"));
    // With faultstring "Bad input" and faultcode "Client", the description is "Bad input", a line
    // break, then "Fault code : Client"; a detail with no text adds nothing.
    QString description = text ? text.text() : QStringLiteral("SOAP Fault");
    if (code)
        description += QStringLiteral("\r\nFault code : ") + code.text();
    if (detail && !detail.text().isEmpty())
        description += QStringLiteral("\r\nDetail : ") + detail.text();
    throw soapError(ErrFault, description);
}

} // namespace

QByteArray buildRequest(const WsdlOperation &operation, const QVariantList &arguments)
{
    QStringList values;
    // A capacity guess: 1024 bytes for the fixed markup, plus twice each value's length in
    // characters to allow for UTF-8 and escapes. The buffer still grows if the guess falls short.
    qsizetype size = 1024;
    // arguments must hold at least one entry per input part; invoke checks the count before it
    // calls.
    for (qsizetype i = 0; i < operation.inputParts.size(); ++i) {
        values.append(valueText(arguments.at(i), operation.inputParts.at(i).type));
        size += values.last().size() * 2;
    }
    // Written once into one buffer: no text of the request is copied twice.
    QByteArray body;
    body.reserve(size);
    body.append("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\""
                " xmlns:SOAP-ENC=\"http://schemas.xmlsoap.org/soap/encoding/\""
                " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\""
                " xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\"");
    // Encoded operations declare the SOAP encoding style on the envelope and give every part an
    // xsi:type, which relies on the xsd prefix declared above.
    if (operation.encoded)
        body.append(" SOAP-ENV:encodingStyle=\"http://schemas.xmlsoap.org/soap/encoding/\"");
    const QByteArray name = operation.name.toUtf8();
    body.append("><SOAP-ENV:Body><m:").append(name).append(" xmlns:m=\"");
    appendEscaped(body, operation.bodyNamespace);
    body.append("\">");
    for (qsizetype i = 0; i < operation.inputParts.size(); ++i) {
        const WsdlPart &part = operation.inputParts.at(i);
        const QByteArray partName = part.name.toUtf8();
        body.append('<').append(partName);
        if (operation.encoded)
            body.append(" xsi:type=\"xsd:").append(part.type.toUtf8()).append('"');
        body.append('>');
        appendEscaped(body, values.at(i));
        body.append("</").append(partName).append('>');
    }
    body.append("</m:").append(name).append("></SOAP-ENV:Body></SOAP-ENV:Envelope>");
    return body;
}

QString readReply(const WsdlOperation &operation, long status, const QByteArray &body,
                  const QString &where)
{
    Xml::Document reply;
    // Read as a file would be: by its own BOM or declaration, invalid bytes refused.
    const bool parsed = reply.loadBytes(body, where);
    const Xml::Node envelope = parsed ? reply.documentElement() : Xml::Node();
    const Xml::Node soapBody = envelope && localName(envelope.nodeName()) == QLatin1String("Envelope")
                                   ? elementNamed(envelope, QStringLiteral("Body"))
                                   : Xml::Node();
    const QList<Xml::Node> content = soapBody ? elementChildren(soapBody) : QList<Xml::Node>();
    // The Fault is looked for before the status, so a 500 that carries a Fault, as SOAP 1.1
    // servers send one, raises ErrFault with its text rather than ErrHttpStatus.
    if (!content.isEmpty() && localName(content.first().nodeName()) == QLatin1String("Fault"))
        raiseFault(content.first());
    if (status != 200)
        throw soapError(ErrHttpStatus,
                        QStringLiteral("%1 answered the operation \"%2\" with HTTP status %3")
                            .arg(where, operation.name).arg(status),
                        SourceConnector);
    // This is reached only with status 200. The parser's reason is added only when the bytes could
    // not be parsed at all, not when they parsed into some other document.
    if (!soapBody)
        throw soapError(ErrBadReply,
                        QStringLiteral("The reply of %1 to the operation \"%2\" is not a SOAP "
                                       "envelope%3")
                            .arg(where, operation.name,
                                 parsed ? QString()
                                        : QStringLiteral(": ") + reply.parseError().reason.trimmed()));
    const QString wrapper = operation.name + QLatin1String("Response");
    // For an operation "Add", the first body element must have the local name "AddResponse"; its
    // prefix is not checked.
    if (content.isEmpty() || localName(content.first().nodeName()) != wrapper)
        throw soapError(ErrBadReply, QStringLiteral("The reply of %1 has no \"%2\" element")
                                         .arg(where, wrapper));
    const QList<Xml::Node> parts = elementChildren(content.first());
    // Only the first child element is read, as text; any further elements in the wrapper are
    // ignored.
    return parts.isEmpty() ? QString() : parts.first().text();
}

} // namespace Soap
