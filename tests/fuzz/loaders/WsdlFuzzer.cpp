// Feeds arbitrary bytes to the SOAP client as a fetched service description: it binds a port
// or raises a SOAP error, and a bound port's operations build their requests.
#include "platform/com/ComError.h"
#include "platform/soap/Envelope.h"
#include "platform/soap/Wsdl.h"
#include "tests/fuzz/loaders/FuzzFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    Soap::WsdlPort port;
    try {
        port = Soap::bindWsdl(Fuzz::bytesOf(data, size), QString(), QString(), QStringLiteral("fuzz"));
    } catch (const Com::ComError &error) {
        if (error.number() == 0 || error.description().isEmpty())
            __builtin_trap();
        return 0;
    }
    if (port.endpoint.isEmpty())
        __builtin_trap();
    for (const Soap::WsdlOperation &operation : port.operations) {
        QVariantList arguments;
        for (qsizetype i = 0; i < operation.inputParts.size(); ++i)
            arguments.append(QStringLiteral("1"));
        try {
            (void)Soap::buildRequest(operation, arguments);
        } catch (const Com::ComError &) {
        }
    }
    return 0;
}
