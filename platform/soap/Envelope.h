#pragma once

#include "platform/soap/Wsdl.h"

#include <QByteArray>
#include <QVariantList>

// SOAP 1.1 request and reply bodies of an rpc operation.
namespace Soap {

// The request: the operation's wrapper in its body namespace, one element per input part, in
// order, each value written as its part's XML Schema type (xsi:type on encoded operations).
QByteArray buildRequest(const WsdlOperation &operation, const QVariantList &arguments);

// The text of the first child of the "<operation>Response" wrapper ("" when it has none).
// The body is decoded by its own BOM or XML declaration (UTF-8 without either); bytes invalid
// in that encoding make it unreadable. A SOAP Fault raises ErrFault; a reply that cannot be
// read, is no envelope or lacks the wrapper, ErrBadReply.
// `status` is the HTTP status: anything but 200 without a Fault raises ErrHttpStatus.
QString readReply(const WsdlOperation &operation, long status, const QByteArray &body,
                  const QString &where);

} // namespace Soap
