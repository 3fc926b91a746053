// Feeds arbitrary bytes to the DOM as a file's content (BOM, declaration, any encoding): a load
// gives a document that writes out as markup that loads again, or fails with a reason. The file
// read piece by piece to its end (a head load naming no child it has) gives the same.
#include "platform/xml/Dom.h"
#include "tests/fuzz/loaders/FuzzFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    Xml::Document doc, head;
    const bool loaded = doc.loadBytes(Fuzz::bytesOf(data, size), QStringLiteral("fuzz"));
    const bool headLoaded = head.loadHead(Fuzz::inputFile(QStringLiteral("input.xml"), data, size), QStringLiteral("\u00b7"));
    for (const Xml::Document *failed : {loaded ? nullptr : &doc, headLoaded ? nullptr : &head}) {
        if (failed && (failed->parseError().errorCode == 0 || failed->parseError().reason.isEmpty()
                       || !failed->documentElement().isNull()))
            __builtin_trap();
    }
    if (headLoaded != loaded || (loaded && head.xml() != doc.xml()))
        __builtin_trap();
    if (!loaded)
        return 0;
    const QString xml = doc.xml();
    (void)doc.documentElement().text();
    Xml::Document again;
    if (!again.loadXML(xml) || !again.loadBytes(xml.toUtf8()))
        __builtin_trap();
    return 0;
}
