// Feeds arbitrary bytes to the SOAP client as the reply to a call: it gives the result's text
// or raises a SOAP error, never an empty success for what is no reply.
#include "platform/com/ComError.h"
#include "platform/soap/Envelope.h"
#include "platform/soap/SoapErrors.h"
#include "tests/fuzz/loaders/FuzzFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    Soap::WsdlOperation operation;
    operation.name = QStringLiteral("JobGetAll");
    operation.bodyNamespace = QStringLiteral("urn:KorlidenJB:message");
    const QByteArray body = Fuzz::bytesOf(data, size);
    for (const long status : {200L, 500L}) {
        try {
            (void)Soap::readReply(operation, status, body, QStringLiteral("fuzz"));
            if (status != 200)
                __builtin_trap();
        } catch (const Com::ComError &error) {
            if (error.number() == 0 || error.description().isEmpty())
                __builtin_trap();
        }
    }
    return 0;
}
