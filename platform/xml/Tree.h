#pragma once

#include "platform/xml/NodeRef.h"

// Tree surgery that keeps handles valid: no merging of text nodes, namespaces made
// self-contained when a branch leaves its tree, handles moved along with nodes into another
// document.
namespace Xml::detail {

// Visits `top` and everything below it, attributes included, in document order, until
// `visit` returns true; returns whether it did.
template <class Visit>
bool findInTree(xmlNodePtr top, Visit &&visit)
{
    xmlNodePtr cur = top;
    while (cur) {
        if (visit(cur))
            return true;
        if (cur->type == XML_ELEMENT_NODE) {
            for (xmlAttrPtr attr = cur->properties; attr; attr = attr->next) {
                if (visit(reinterpret_cast<xmlNodePtr>(attr)))
                    return true;
                for (xmlNodePtr text = attr->children; text; text = text->next) {
                    if (visit(text))
                        return true;
                }
            }
        }
        if (cur->children && cur->type != XML_ENTITY_REF_NODE && cur->type != XML_ATTRIBUTE_NODE) {
            cur = cur->children;
            continue;
        }
        while (cur != top && !cur->next)
            cur = cur->parent;
        if (cur == top)
            break;
        cur = cur->next;
    }
    return false;
}

template <class Visit>
void forEachInTree(xmlNodePtr top, Visit &&visit)
{
    findInTree(top, [&visit](xmlNodePtr node) {
        visit(node);
        return false;
    });
}

bool isAncestorOrSelf(xmlNodePtr ancestor, xmlNodePtr node);
// Unlinks `node` from its parent (if any); the branch stays usable on its own. A detached
// branch left without handles by this is freed.
void detach(xmlNodePtr node);
// Frees the detached branch `top` when no handle refers into it.
void releaseIfUnreferenced(xmlNodePtr top);
// Detaches and, when unreferenced, frees `node`.
void discard(xmlNodePtr node);
// Moves the detached branch `node` into the document of `owner`; its handles follow.
void adopt(xmlNodePtr node, const std::shared_ptr<DocData> &owner);
// Links the detached `child` under `parent` before `reference` (at the end when null).
void link(xmlNodePtr parent, xmlNodePtr child, xmlNodePtr reference);
// Clears `_private` in a fresh copy made by libxml2.
void clearHandles(xmlNodePtr top);
// True when the branch uses a namespace declared above it.
bool usesOuterNamespaces(xmlNodePtr top);

} // namespace Xml::detail
