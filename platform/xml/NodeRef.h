#pragma once

#include "platform/xml/Dom.h"

#include <libxml/tree.h>

// Lifetime of libxml2 nodes behind the handles. A node that a handle refers to carries its
// NodeRef in `_private`, so every handle to it shares one NodeRef (identity). A NodeRef keeps
// the document owning its node alive; a tree outside any document is freed when the last
// handle into it goes.
namespace Xml::detail {

// One libxml2 document, what its last load reported, and its revision: a number, unique across
// documents, that every change to its tree (detached branches included) renews.
struct DocData {
    explicit DocData(xmlDocPtr document) : doc(document) {}
    ~DocData();
    DocData(const DocData &) = delete;
    DocData &operator=(const DocData &) = delete;

    void changed() { revision = nextRevision(); }

    // Whether the tree, as it stands, is known to be written as text that loads: it was parsed
    // whole, and has changed since only in ways that keep that (loadableText()).
    bool knownLoadable() const { return loadable == revision; }

    xmlDocPtr doc;
    ParseError error;
    quint64 revision = nextRevision();
    quint64 loadable = 0; // the revision known loadable, 0 for none

private:
    static quint64 nextRevision();
};

struct NodeRef : std::enable_shared_from_this<NodeRef> {
    NodeRef(xmlNodePtr n, std::shared_ptr<DocData> o) : node(n), owner(std::move(o)) {}
    ~NodeRef();
    NodeRef(const NodeRef &) = delete;
    NodeRef &operator=(const NodeRef &) = delete;

    // The handle of `node`, which belongs to the document of `owner` (nothing for null).
    static Node wrap(xmlNodePtr node, const std::shared_ptr<DocData> &owner);
    static Document wrapDocument(const std::shared_ptr<DocData> &owner);
    static NodeRef &of(const Node &handle); // raises 91 on nothing
    static NodeRef *peek(const Node &handle) { return handle.d.get(); }

    xmlNodePtr node;
    std::shared_ptr<DocData> owner;
};

} // namespace Xml::detail
