// Feeds arbitrary text to the DOM's parser and reads back what the suite reads of a document.
#include "platform/xml/Dom.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    Xml::Document doc;
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    if (!doc.loadXML(text)) {
        if (doc.parseError().errorCode == 0 || doc.parseError().reason.isEmpty())
            __builtin_trap();
        return 0;
    }
    const QString xml = doc.xml();
    Xml::Node root = doc.documentElement();
    (void)root.text();
    // What was written must load again, and moving the content elsewhere must keep it whole.
    Xml::Document again;
    if (!again.loadXML(xml))
        __builtin_trap();
    Xml::Document target;
    target.appendChild(target.createElement(QStringLiteral("t")));
    for (Xml::Node child = root.firstChild(); child;) {
        Xml::Node next = child.nextSibling();
        target.documentElement().appendChild(child.cloneNode(true));
        target.documentElement().appendChild(child);
        child = next;
    }
    (void)target.xml();
    return 0;
}
