#include "platform/xml/Refusals.h"

#include <libxml/SAX2.h>

#include <cstring>

namespace Xml::detail {

namespace {

Refusal &refusalOf(void *context)
{
    return *static_cast<Refusal *>(static_cast<xmlParserCtxtPtr>(context)->_private);
}

void refusingStart(void *context, const xmlChar *localName, const xmlChar *prefix, const xmlChar *uri,
                  int namespaceCount, const xmlChar **namespaces, int attributeCount, int defaultedCount,
                  const xmlChar **attributes)
{
    if (!enterElement(context))
        xmlSAX2StartElementNs(context, localName, prefix, uri, namespaceCount, namespaces, attributeCount,
                              defaultedCount, attributes);
}

void refusingEnd(void *context, const xmlChar *localName, const xmlChar *prefix, const xmlChar *uri)
{
    leaveElement(context);
    xmlSAX2EndElementNs(context, localName, prefix, uri);
}

// The serialiser writes namespace names as they stand.
bool hasUnwritableNamespace(xmlNodePtr node)
{
    for (; node; node = node->next) {
        if (node->type != XML_ELEMENT_NODE)
            continue;
        for (xmlNsPtr ns = node->nsDef; ns; ns = ns->next) {
            if (unwritableNamespace(ns->href))
                return true;
        }
        if (hasUnwritableNamespace(node->children))
            return true;
    }
    return false;
}

} // namespace

void stop(void *context, const QString &reason)
{
    Refusal &refusal = refusalOf(context);
    if (refusal.reason.isEmpty())
        refusal.reason = reason;
    xmlStopParser(static_cast<xmlParserCtxtPtr>(context));
}

bool enterElement(void *context)
{
    Refusal &refusal = refusalOf(context);
    if (++refusal.depth <= MaxDepth)
        return false;
    const QString what = refusal.url.isEmpty() ? QStringLiteral("The document")
                                               : QStringLiteral("The file \"%1\"").arg(refusal.url);
    stop(context, QStringLiteral("%1 nests elements more than %2 deep; deeper documents are not read.")
                      .arg(what)
                      .arg(MaxDepth));
    return true;
}

void leaveElement(void *context)
{
    Refusal &refusal = refusalOf(context);
    // Errors the parser reads past (a namespace's) leave their number behind.
    if (--refusal.depth == 0)
        refusal.rootEndedWell = static_cast<xmlParserCtxtPtr>(context)->errNo == XML_ERR_OK;
}

void refuseEntity(void *context, const xmlChar *name, int, const xmlChar *, const xmlChar *, xmlChar *)
{
    stop(context,
         QStringLiteral("The document declares the entity \"%1\"; entity declarations are not "
                        "allowed.")
             .arg(QString::fromUtf8(reinterpret_cast<const char *>(name))));
}

void checkDoctype(void *context, const xmlChar *name, const xmlChar *publicId, const xmlChar *systemId)
{
    if (publicId || systemId) {
        const xmlChar *id = systemId ? systemId : publicId;
        stop(context,
             QStringLiteral("The document names the external DTD \"%1\"; external DTDs are not "
                            "allowed.")
                 .arg(QString::fromUtf8(reinterpret_cast<const char *>(id))));
        return;
    }
    xmlSAX2InternalSubset(context, name, publicId, systemId);
}

void guardTreeBuilder(xmlSAXHandler &handler)
{
    handler.entityDecl = refuseEntity;
    handler.internalSubset = checkDoctype;
    handler.startElementNs = refusingStart;
    handler.endElementNs = refusingEnd;
}

bool unwritableNamespace(const xmlChar *uri)
{
    return uri && std::strpbrk(reinterpret_cast<const char *>(uri), "<&");
}

QString namespaceRefusal()
{
    return QStringLiteral("A namespace name holds \"<\" or \"&\"; such names are not allowed.");
}

QString refusalOf(xmlDocPtr doc)
{
    xmlDtdPtr dtd = doc->intSubset;
    if (doc->extSubset || (dtd && (dtd->ExternalID || dtd->SystemID)))
        return QStringLiteral("The document names an external DTD; external DTDs are not allowed.");
    if (dtd && (dtd->entities || dtd->pentities))
        return QStringLiteral("The document declares entities; entity declarations are not "
                              "allowed.");
    if (hasUnwritableNamespace(doc->children))
        return namespaceRefusal();
    return {};
}

} // namespace Xml::detail
