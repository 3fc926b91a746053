#include "platform/soap/Envelope.h"

#include "platform/com/Convert.h"
#include "platform/soap/SoapErrors.h"
#include "platform/xml/Dom.h"

namespace Soap {

namespace {

QString escaped(const QString &text)
{
    QString out;
    out.reserve(text.size() + 16);
    for (QChar c : text) {
        switch (c.unicode()) {
        case '&': out += QLatin1String("&amp;"); break;
        case '<': out += QLatin1String("&lt;"); break;
        case '>': out += QLatin1String("&gt;"); break;
        case '"': out += QLatin1String("&quot;"); break;
        case '\r': out += QLatin1String("&#13;"); break;
        default: out += c;
        }
    }
    return out;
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
    if (type == QLatin1String("double") || type == QLatin1String("float")
        || type == QLatin1String("decimal")) {
        if (value.typeId() == QMetaType::QString)
            return QString::number(Com::cvDouble(value.toString(), SourceClient), 'g', 17);
        return QString::number(value.toDouble(), 'g', 17);
    }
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
    QString body = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
        "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\""
        " xmlns:SOAP-ENC=\"http://schemas.xmlsoap.org/soap/encoding/\""
        " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\""
        " xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\"");
    if (operation.encoded)
        body += QLatin1String(" SOAP-ENV:encodingStyle=\"http://schemas.xmlsoap.org/soap/encoding/\"");
    body += QLatin1String("><SOAP-ENV:Body><m:") + operation.name + QLatin1String(" xmlns:m=\"")
            + escaped(operation.bodyNamespace) + QLatin1String("\">");
    for (qsizetype i = 0; i < operation.inputParts.size(); ++i) {
        const WsdlPart &part = operation.inputParts.at(i);
        body += QLatin1Char('<') + part.name;
        if (operation.encoded)
            body += QLatin1String(" xsi:type=\"xsd:") + part.type + QLatin1Char('"');
        body += QLatin1Char('>') + escaped(valueText(arguments.at(i), part.type))
                + QLatin1String("</") + part.name + QLatin1Char('>');
    }
    body += QLatin1String("</m:") + operation.name
            + QLatin1String("></SOAP-ENV:Body></SOAP-ENV:Envelope>");
    return body.toUtf8();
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
    if (!content.isEmpty() && localName(content.first().nodeName()) == QLatin1String("Fault"))
        raiseFault(content.first());
    if (status != 200)
        throw soapError(ErrHttpStatus,
                        QStringLiteral("%1 answered the operation \"%2\" with HTTP status %3")
                            .arg(where, operation.name).arg(status),
                        SourceConnector);
    if (!soapBody)
        throw soapError(ErrBadReply,
                        QStringLiteral("The reply of %1 to the operation \"%2\" is not a SOAP "
                                       "envelope%3")
                            .arg(where, operation.name,
                                 parsed ? QString()
                                        : QStringLiteral(": ") + reply.parseError().reason.trimmed()));
    const QString wrapper = operation.name + QLatin1String("Response");
    if (content.isEmpty() || localName(content.first().nodeName()) != wrapper)
        throw soapError(ErrBadReply, QStringLiteral("The reply of %1 has no \"%2\" element")
                                         .arg(where, wrapper));
    const QList<Xml::Node> parts = elementChildren(content.first());
    return parts.isEmpty() ? QString() : parts.first().text();
}

} // namespace Soap
