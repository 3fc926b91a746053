/*
 * Turns a WSDL 1.1 document into a WsdlPort. bindWsdl parses the bytes, and readWsdl indexes the
 * top-level messages, bindings and port types by name, picks the service and port, and checks that
 * the binding is SOAP rpc. readOperation then builds each of the binding's operations, with
 * inputParts supplying its ordered parameters. Every lookup matches elements by local name and
 * references by the part after the prefix. A missing or unsupported piece raises a Soap error
 * instead of giving a partial port, and successful results go into a small cache that all callers
 * share behind a mutex.
 */
#include "platform/soap/Wsdl.h"

#include "platform/soap/SoapErrors.h"
#include "platform/xml/Dom.h"

#include <QHash>
#include <QStringList>

#include <algorithm>
#include <mutex>

namespace Soap {

namespace {

// Elements are matched by local name: the description's prefixes are its own choice.
QList<Xml::Node> children(const Xml::Node &parent, const QString &name)
{
    // Only element children are kept, in document order; text and comments are skipped, and a
    // prefixed name such as wsdl:part matches "part".
    QList<Xml::Node> found;
    for (const Xml::Node &child : parent.childNodes()) {
        if (child.nodeType() == Xml::NodeType::Element && localName(child.nodeName()) == name)
            found.append(child);
    }
    return found;
}

Xml::Node child(const Xml::Node &parent, const QString &name)
{
    const QList<Xml::Node> found = children(parent, name);
    // Gives an empty node when nothing matches, and callers test it as false before reading
    // attributes; with several matches the first in document order wins.
    return found.isEmpty() ? Xml::Node() : found.first();
}

Xml::Node byName(const Xml::Node &root, const QString &kind, const QString &qualifiedName)
{
    // References such as "tns:JobAdd" carry a prefix while name attributes do not, so only the
    // local part is compared; the first element of the kind with that name wins.
    const QString wanted = localName(qualifiedName);
    for (const Xml::Node &node : children(root, kind)) {
        if (node.getAttribute(QStringLiteral("name")) == wanted)
            return node;
    }
    return Xml::Node();
}

QList<WsdlPart> inputParts(const Xml::Node &message, const Xml::Node &abstractOperation,
                           const QString &messageName, const QString &where)
{
    QList<WsdlPart> parts;
    for (const Xml::Node &part : children(message, QStringLiteral("part"))) {
        // A part without a type attribute cannot be sent as a typed rpc parameter, so it raises
        // ErrUnsupported.
        if (part.getAttribute(QStringLiteral("type")).isEmpty())
            throw soapError(ErrUnsupported,
                            QStringLiteral("The part \"%1\" of \"%2\" in %3 has no type "
                                           "(only the rpc style is supported)")
                                .arg(part.getAttribute(QStringLiteral("name")), messageName, where));
        // Only the type's local name is kept, so "xsd:int" is stored as "int".
        parts.append({part.getAttribute(QStringLiteral("name")),
                      localName(part.getAttribute(QStringLiteral("type")))});
    }
    // parameterOrder is a space-separated list of part names; runs of spaces give no empty names.
    const QStringList order = abstractOperation.getAttribute(QStringLiteral("parameterOrder"))
                                  .split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // Without parameterOrder, the message's own part order is the call order.
    if (order.isEmpty())
        return parts;
    QList<WsdlPart> ordered;
    // With parameterOrder, only the listed parts are kept, in the listed order: parts a, b, c with
    // parameterOrder "c a" give c then a, and b is dropped.
    for (const QString &name : order) {
        auto it = std::find_if(parts.begin(), parts.end(),
                               [&](const WsdlPart &p) { return p.name == name; });
        // A listed name that is no part of the message makes the description inconsistent, hence
        // ErrBadWsdl.
        if (it == parts.end())
            throw soapError(ErrBadWsdl, QStringLiteral("The parameter \"%1\" of \"%2\" is not a part "
                                                       "of its input message in %3")
                                            .arg(name, abstractOperation.getAttribute(QStringLiteral("name")), where));
        ordered.append(*it);
    }
    return ordered;
}

} // namespace

QString localName(const QString &qualifiedName)
{
    // Only the first colon splits, so "a:b:c" gives "b:c"; a name without a colon is returned
    // whole.
    const qsizetype colon = qualifiedName.indexOf(QLatin1Char(':'));
    return colon < 0 ? qualifiedName : qualifiedName.mid(colon + 1);
}

const WsdlOperation *WsdlPort::operation(const QString &name) const
{
    // Searches in binding order, and the first operation with exactly this (case-sensitive) name
    // wins; the pointer stays valid only while this port's operation list is neither changed nor
    // destroyed.
    for (const WsdlOperation &op : operations) {
        if (op.name == name)
            return &op;
    }
    return nullptr;
}

namespace {

WsdlOperation readOperation(const Xml::Node &op, const Xml::Node &portType,
                            const QHash<QString, Xml::Node> &messages,
                            const QString &targetNamespace, const QString &where)
{
    WsdlOperation operation;
    operation.name = op.getAttribute(QStringLiteral("name"));
    // soapAction comes from the binding's own soap operation element; without one it stays empty.
    const Xml::Node soapOperation = child(op, QStringLiteral("operation"));
    if (soapOperation)
        operation.soapAction = soapOperation.getAttribute(QStringLiteral("soapAction"));
    const Xml::Node input = child(op, QStringLiteral("input"));
    const Xml::Node body = input ? child(input, QStringLiteral("body")) : Xml::Node();
    // Without an input body element, encoded keeps its default of true; with one, only
    // use="encoded" sets it, so use="literal" or a missing use gives false.
    if (body) {
        operation.encoded = body.getAttribute(QStringLiteral("use")) == QLatin1String("encoded");
        operation.bodyNamespace = body.getAttribute(QStringLiteral("namespace"));
    }
    // A body without a namespace attribute, or no body at all, falls back to the definitions'
    // targetNamespace.
    if (operation.bodyNamespace.isEmpty())
        operation.bodyNamespace = targetNamespace;
    // The binding operation gives the SOAP details, while the port type entry of the same name
    // gives the input message.
    const Xml::Node abstract = byName(portType, QStringLiteral("operation"), operation.name);
    if (!abstract)
        throw soapError(ErrBadWsdl, QStringLiteral("The operation \"%1\" has no port type entry in %2")
                                        .arg(operation.name, where));
    const Xml::Node abstractInput = child(abstract, QStringLiteral("input"));
    const QString messageName =
        localName(abstractInput ? abstractInput.getAttribute(QStringLiteral("message")) : QString());
    // Messages were indexed by their unprefixed name, so the local name of the reference is the
    // key; an unknown message raises ErrBadWsdl.
    const Xml::Node message = messages.value(messageName);
    if (!message)
        throw soapError(ErrBadWsdl, QStringLiteral("The input message \"%1\" is not described in %2")
                                        .arg(messageName, where));
    operation.inputParts = inputParts(message, abstract, messageName, where);
    return operation;
}

WsdlPort readWsdl(const Xml::Document &wsdl, const QString &serviceName, const QString &portName,
                  const QString &where)
{
    const Xml::Node root = wsdl.documentElement();
    // Only the root's local name is checked, so any prefix on definitions is accepted.
    if (!root || localName(root.nodeName()) != QLatin1String("definitions"))
        throw soapError(ErrBadWsdl, QStringLiteral("%1 is not a service description").arg(where));

    // One pass over the definitions: the later lookups go by name.
    WsdlPort bound;
    QList<Xml::Node> services;
    QHash<QString, Xml::Node> messages;
    QHash<QString, Xml::Node> bindings;
    QHash<QString, Xml::Node> portTypes;
    // QHash::insert replaces, so when two top-level elements share a kind and name, the later one
    // is used; services keep every entry in order.
    for (const Xml::Node &node : root.childNodes()) {
        if (node.nodeType() != Xml::NodeType::Element)
            continue;
        const QString kind = localName(node.nodeName());
        const QString name = node.getAttribute(QStringLiteral("name"));
        if (kind == QLatin1String("service"))
            services.append(node);
        else if (kind == QLatin1String("message"))
            messages.insert(name, node);
        else if (kind == QLatin1String("binding"))
            bindings.insert(name, node);
        else if (kind == QLatin1String("portType"))
            portTypes.insert(name, node);
    }

    Xml::Node service;
    for (const Xml::Node &s : services) {
        // An empty serviceName takes the first service in document order.
        if (serviceName.isEmpty() || s.getAttribute(QStringLiteral("name")) == serviceName) {
            service = s;
            break;
        }
    }
    if (!service)
        throw soapError(ErrNoService, QStringLiteral("The service \"%1\" is not described in %2")
                                          .arg(serviceName, where));

    Xml::Node port;
    for (const Xml::Node &p : children(service, QStringLiteral("port"))) {
        // Likewise, an empty portName takes the service's first port.
        if (portName.isEmpty() || p.getAttribute(QStringLiteral("name")) == portName) {
            port = p;
            break;
        }
    }
    if (!port)
        throw soapError(ErrNoPort, QStringLiteral("The port \"%1\" is not in the service \"%2\" of %3")
                                       .arg(portName, service.getAttribute(QStringLiteral("name")), where));

    bound.serviceName = service.getAttribute(QStringLiteral("name"));
    bound.portName = port.getAttribute(QStringLiteral("name"));
    // The address child is matched by local name, so soap:address or any other prefix serves; a
    // port without a location cannot be called, so it fails here.
    const Xml::Node address = child(port, QStringLiteral("address"));
    bound.endpoint = address ? address.getAttribute(QStringLiteral("location")) : QString();
    if (bound.endpoint.isEmpty())
        throw soapError(ErrBadWsdl, QStringLiteral("The port \"%1\" of %2 has no address")
                                        .arg(bound.portName, where));

    const QString bindingName = localName(port.getAttribute(QStringLiteral("binding")));
    const Xml::Node binding = bindings.value(bindingName);
    if (!binding)
        throw soapError(ErrBadWsdl, QStringLiteral("The binding \"%1\" is not described in %2")
                                        .arg(bindingName, where));
    // The binding must hold a SOAP binding element; a missing style counts as rpc, and any other
    // style is refused.
    const Xml::Node soapBinding = child(binding, QStringLiteral("binding"));
    const QString style = soapBinding ? soapBinding.getAttribute(QStringLiteral("style")) : QString();
    if (!soapBinding || (!style.isEmpty() && style != QLatin1String("rpc")))
        throw soapError(ErrUnsupported,
                        QStringLiteral("The binding \"%1\" of %2 is not a SOAP rpc binding")
                            .arg(bindingName, where));
    // The binding's type attribute names the port type whose operations give the input messages.
    const Xml::Node portType = portTypes.value(localName(binding.getAttribute(QStringLiteral("type"))));
    if (!portType)
        throw soapError(ErrBadWsdl, QStringLiteral("The port type of \"%1\" is not described in %2")
                                        .arg(bindingName, where));
    const QString targetNamespace = root.getAttribute(QStringLiteral("targetNamespace"));
    // Operations come from the binding, in its order; port type operations that the binding does
    // not list are not offered.
    for (const Xml::Node &op : children(binding, QStringLiteral("operation")))
        bound.operations.append(readOperation(op, portType, messages, targetNamespace, where));
    return bound;
}

// One cache entry. The key is the exact description bytes together with the requested service and
// port names, and the value is the port they produced.
struct Bound {
    QByteArray description;
    QString serviceName;
    QString portName;
    WsdlPort port;
};

} // namespace

WsdlPort bindWsdl(const QByteArray &description, const QString &serviceName,
                  const QString &portName, const QString &where)
{
    // The few descriptions last bound, with what they gave; failures are never kept.
    static std::mutex mutex;
    static QList<Bound> recent;
    // At most eight entries are kept, newest first; a ninth successful bind drops the oldest.
    constexpr qsizetype Kept = 8;
    {
        // The lock covers only the lookup and the insertion, not the parsing, so reading one
        // description does not hold up callers of others.
        std::lock_guard lock(mutex);
        for (const Bound &b : recent) {
            // `where` is no part of the key, so a hit returns the port even when the same bytes
            // came from another place; error texts only arise on misses.
            if (b.description == description && b.serviceName == serviceName && b.portName == portName)
                return b.port;
        }
    }
    Xml::Document wsdl;
    // A parse failure becomes ErrBadWsdl with the parser's reason, and readWsdl throws before
    // anything reaches the cache.
    if (!wsdl.loadBytes(description, where))
        throw soapError(ErrBadWsdl, QStringLiteral("The service description %1 is not well-formed "
                                                   "XML: %2")
                                        .arg(where, wsdl.parseError().reason.trimmed()));
    WsdlPort port = readWsdl(wsdl, serviceName, portName, where);
    std::lock_guard lock(mutex);
    recent.prepend({description, serviceName, portName, port});
    if (recent.size() > Kept)
        recent.removeLast();
    return port;
}

} // namespace Soap
