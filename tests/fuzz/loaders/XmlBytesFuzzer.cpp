// Feeds arbitrary bytes to the DOM as a file's content (BOM, declaration, any encoding): a load
// gives a document that writes out as markup that loads again, or fails with a reason.
#include "platform/xml/Dom.h"
#include "tests/fuzz/loaders/FuzzFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    Xml::Document doc;
    if (!doc.loadBytes(Fuzz::bytesOf(data, size), QStringLiteral("fuzz"))) {
        if (doc.parseError().errorCode == 0 || doc.parseError().reason.isEmpty()
            || !doc.documentElement().isNull())
            __builtin_trap();
        return 0;
    }
    const QString xml = doc.xml();
    (void)doc.documentElement().text();
    Xml::Document again;
    if (!again.loadXML(xml) || !again.loadBytes(xml.toUtf8()))
        __builtin_trap();
    return 0;
}
