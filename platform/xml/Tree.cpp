#include "platform/xml/Tree.h"

#include <cstdio>

namespace Xml::detail {

namespace {

// Marks namespace declarations added to make a detached branch self-contained, so that they
// can go again when the branch lands where the same declaration is in scope.
char addedDeclaration;

bool isXmlPrefix(xmlNsPtr ns)
{
    return ns->prefix && xmlStrEqual(ns->prefix, BAD_CAST "xml");
}

// True when `ns` is declared on `node` or an ancestor up to `top`.
bool declaredWithin(xmlNodePtr node, xmlNodePtr top, xmlNsPtr ns)
{
    for (xmlNodePtr p = node; p; p = p->parent) {
        if (p->type == XML_ELEMENT_NODE) {
            for (xmlNsPtr def = p->nsDef; def; def = def->next) {
                if (def == ns)
                    return true;
            }
        }
        if (p == top)
            break;
    }
    return false;
}

xmlNsPtr declarationOn(xmlNodePtr top, const xmlChar *prefix)
{
    for (xmlNsPtr def = top->nsDef; def; def = def->next) {
        if (xmlStrEqual(def->prefix, prefix))
            return def;
    }
    return nullptr;
}

// A declaration of `ns` on `top`, added when missing.
xmlNsPtr declareOn(xmlNodePtr top, xmlNsPtr ns)
{
    xmlNsPtr existing = declarationOn(top, ns->prefix);
    if (existing && xmlStrEqual(existing->href, ns->href))
        return existing;
    const xmlChar *prefix = ns->prefix;
    char fresh[32];
    for (int i = 1; existing; ++i) {
        std::snprintf(fresh, sizeof fresh, "ns%d", i);
        prefix = BAD_CAST fresh;
        existing = declarationOn(top, prefix);
    }
    xmlNsPtr added = xmlNewNs(top, ns->href, prefix);
    added->_private = &addedDeclaration;
    return added;
}

void makeSelfContained(xmlNodePtr top)
{
    if (top->type != XML_ELEMENT_NODE)
        return;
    forEachInTree(top, [top](xmlNodePtr node) {
        if (node->type != XML_ELEMENT_NODE && node->type != XML_ATTRIBUTE_NODE)
            return;
        xmlNsPtr ns = node->ns;
        if (!ns || isXmlPrefix(ns))
            return;
        xmlNodePtr holder = node->type == XML_ATTRIBUTE_NODE ? node->parent : node;
        if (!declaredWithin(holder, top, ns))
            node->ns = declareOn(top, ns);
    });
}

// Drops the declarations added by makeSelfContained that the new ancestors already make.
void settleNamespaces(xmlNodePtr top)
{
    if (top->type != XML_ELEMENT_NODE || !top->parent || top->parent->type != XML_ELEMENT_NODE)
        return;
    xmlNsPtr *slot = &top->nsDef;
    while (xmlNsPtr def = *slot) {
        xmlNsPtr outer = def->_private == &addedDeclaration
            ? xmlSearchNs(top->doc, top->parent, def->prefix)
            : nullptr;
        if (!outer || !xmlStrEqual(outer->href, def->href)) {
            slot = &def->next;
            continue;
        }
        forEachInTree(top, [def, outer](xmlNodePtr node) {
            if ((node->type == XML_ELEMENT_NODE || node->type == XML_ATTRIBUTE_NODE)
                && node->ns == def)
                node->ns = outer;
        });
        *slot = def->next;
        xmlFreeNs(def);
    }
}

bool hasHandles(xmlNodePtr top)
{
    return findInTree(top, [](xmlNodePtr node) { return node->_private != nullptr; });
}

// Names and short texts of a parsed document live in its dictionary, which goes with it:
// a branch leaving for another document takes its own copies.
void rehomeStrings(xmlNodePtr top, xmlDictPtr from, xmlDictPtr to)
{
    if (!from || from == to)
        return;
    const auto rehome = [from, to](const xmlChar *text) {
        if (!text || xmlDictOwns(from, text) != 1)
            return text;
        return to ? xmlDictLookup(to, text, -1) : xmlStrdup(text);
    };
    forEachInTree(top, [&rehome](xmlNodePtr node) {
        node->name = rehome(node->name);
        if (node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE
            || node->type == XML_COMMENT_NODE || node->type == XML_PI_NODE)
            node->content = const_cast<xmlChar *>(rehome(node->content));
    });
}

} // namespace

bool isAncestorOrSelf(xmlNodePtr ancestor, xmlNodePtr node)
{
    for (xmlNodePtr p = node; p; p = p->parent) {
        if (p == ancestor)
            return true;
    }
    return false;
}

void detach(xmlNodePtr node)
{
    xmlNodePtr formerTop = node->parent;
    if (!formerTop)
        return;
    xmlUnlinkNode(node);
    makeSelfContained(node);
    // A detached branch may have been held only through the node that just left it.
    while (formerTop->parent)
        formerTop = formerTop->parent;
    releaseIfUnreferenced(formerTop);
}

void releaseIfUnreferenced(xmlNodePtr top)
{
    if (top->parent || top->type == XML_DOCUMENT_NODE || top->type == XML_HTML_DOCUMENT_NODE
        || hasHandles(top))
        return;
    if (top->type == XML_ATTRIBUTE_NODE)
        xmlFreeProp(reinterpret_cast<xmlAttrPtr>(top));
    else
        xmlFreeNode(top);
}

void discard(xmlNodePtr node)
{
    detach(node);
    releaseIfUnreferenced(node);
}

void adopt(xmlNodePtr node, const std::shared_ptr<DocData> &owner)
{
    xmlDocPtr doc = owner->doc;
    if (node->doc == doc)
        return;
    rehomeStrings(node, node->doc ? node->doc->dict : nullptr, doc->dict);
    xmlSetTreeDoc(node, doc);
    // The "xml" prefix is declared by the document itself: take the new document's.
    forEachInTree(node, [doc, node](xmlNodePtr n) {
        if ((n->type == XML_ELEMENT_NODE || n->type == XML_ATTRIBUTE_NODE) && n->ns
            && isXmlPrefix(n->ns))
            n->ns = xmlSearchNs(doc, node, BAD_CAST "xml");
    });
    // Last: moving the handles may let the old document go.
    forEachInTree(node, [&owner](xmlNodePtr n) {
        if (n->_private)
            static_cast<NodeRef *>(n->_private)->owner = owner;
    });
}

void link(xmlNodePtr parent, xmlNodePtr child, xmlNodePtr reference)
{
    child->parent = parent;
    if (!reference) {
        child->prev = parent->last;
        child->next = nullptr;
        if (parent->last)
            parent->last->next = child;
        else
            parent->children = child;
        parent->last = child;
    } else {
        child->next = reference;
        child->prev = reference->prev;
        if (reference->prev)
            reference->prev->next = child;
        else
            parent->children = child;
        reference->prev = child;
    }
    settleNamespaces(child);
}

void clearHandles(xmlNodePtr top)
{
    forEachInTree(top, [](xmlNodePtr node) { node->_private = nullptr; });
}

bool usesOuterNamespaces(xmlNodePtr top)
{
    if (top->type != XML_ELEMENT_NODE)
        return false;
    return findInTree(top, [top](xmlNodePtr node) {
        if ((node->type != XML_ELEMENT_NODE && node->type != XML_ATTRIBUTE_NODE) || !node->ns
            || isXmlPrefix(node->ns))
            return false;
        xmlNodePtr holder = node->type == XML_ATTRIBUTE_NODE ? node->parent : node;
        return !declaredWithin(holder, top, node->ns);
    });
}

} // namespace Xml::detail
