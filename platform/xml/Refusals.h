#pragma once

#include <QString>
#include <libxml/parser.h>

// The layer's own rules that stop a parse, whichever way it is fed: no entity declarations, no
// external DTD, no namespace name that would not be written back, and no nesting deeper than
// MaxDepth.
namespace Xml::detail {

// Elements nest at most this deep in a document that loads: libxml2's own bound without the
// huge-input option, which the layer sets for long texts and nothing else. Whatever walks a
// loaded tree one call per level (a deep copy, a serialisation, a window filling a tree) then
// stays well within its stack.
constexpr int MaxDepth = 256;

// What a parse has met of these rules: the parser context's `_private` while it runs. The SAX
// handlers below take the parser context as theirs.
struct Refusal {
    QString url;    // names the input in reasons; empty for a text
    QString reason; // the first refusal; empty while there is none
    int depth = 0;  // elements open
    // The root element ended with no error before its end: whatever stops the parse now is
    // content after the root.
    bool rootEndedWell = false;
};

// Stops the parse for `reason`; the first reason stays.
void stop(void *context, const QString &reason);

// Counts an element in and stops the parse when it nests deeper than MaxDepth: says whether it
// did. Every element start calls it, and every element end leaveElement(), which notes how the
// root ended.
bool enterElement(void *context);
void leaveElement(void *context);

void refuseEntity(void *context, const xmlChar *name, int type, const xmlChar *publicId,
                  const xmlChar *systemId, xmlChar *content);
void checkDoctype(void *context, const xmlChar *name, const xmlChar *publicId,
                  const xmlChar *systemId);

// Sets the refusals on a handler that builds the tree as libxml2's own does.
void guardTreeBuilder(xmlSAXHandler &handler);

// True for a namespace name holding "<" or "&", which the serialiser would write as markup that
// does not load again; namespaceRefusal() says so.
bool unwritableNamespace(const xmlChar *uri);
QString namespaceRefusal();

// Second line of defence, whatever the parser let through: the refusal of a parsed document,
// empty when there is none.
QString refusalOf(xmlDocPtr doc);

} // namespace Xml::detail
