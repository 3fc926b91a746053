#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// What the SOAP client takes from a service description (WSDL 1.1, SOAP 1.1 binding over
// HTTP, rpc style, encoded or literal use): everything is read at run time, nothing is assumed.
namespace Soap {

struct WsdlPart {
    QString name;
    QString type; // the local name of its XML Schema type ("string", "int", "boolean")
};

struct WsdlOperation {
    QString name;
    QString soapAction;
    QString bodyNamespace; // namespace of the request and response wrappers
    bool encoded = true;   // use="encoded": every part carries xsi:type
    QList<WsdlPart> inputParts; // in parameterOrder, else in the message's order
};

struct WsdlPort {
    QString serviceName;
    QString portName;
    QString endpoint; // soap:address location
    QList<WsdlOperation> operations;

    const WsdlOperation *operation(const QString &name) const;
};

// Binds the named service and port of a service description given as fetched (empty names take
// the first). Raises a Soap error naming what is missing or unreadable; `where` names the
// description in it. A description met before, byte for byte, is not parsed again: every
// client still fetches it, but one that has not changed costs no second reading.
WsdlPort bindWsdl(const QByteArray &description, const QString &serviceName,
                  const QString &portName, const QString &where);

// The part of a qualified name after its prefix ("tns:Engine.JobAdd" gives "Engine.JobAdd").
QString localName(const QString &qualifiedName);

} // namespace Soap
