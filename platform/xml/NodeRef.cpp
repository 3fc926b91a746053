/*
 * Maps libxml2 nodes to shared NodeRef handles. wrap reuses the NodeRef kept in a node's _private,
 * or makes one and stores it there, so all handles to one node share it. The destructor clears
 * that link and, except for document nodes, hands the top of the node's tree to
 * releaseIfUnreferenced.
 */
#include "platform/xml/NodeRef.h"

#include "platform/com/RuntimeError.h"
#include "platform/xml/Tree.h"

#include <atomic>

namespace Xml::detail {

quint64 DocData::nextRevision()
{
    static std::atomic<quint64> last{0};
    // Pre-increment from 0 makes the first revision 1, so 0 is never a revision and can mean none
    // in loadable.
    return ++last;
}

DocData::~DocData()
{
    xmlFreeDoc(doc);
}

NodeRef::~NodeRef()
{
    node->_private = nullptr;
    if (node->type == XML_DOCUMENT_NODE || node->type == XML_HTML_DOCUMENT_NODE)
        return; // the document goes with its DocData
    xmlNodePtr top = node;
    while (top->parent)
        top = top->parent;
    releaseIfUnreferenced(top); // before `owner` lets the document go
}

Node NodeRef::wrap(xmlNodePtr node, const std::shared_ptr<DocData> &owner)
{
    if (!node || node->type == XML_NAMESPACE_DECL)
        return Node();
    if (node->_private)
        return Node(static_cast<NodeRef *>(node->_private)->shared_from_this());
    auto ref = std::make_shared<NodeRef>(node, owner);
    node->_private = ref.get();
    return Node(std::move(ref));
}

Document NodeRef::wrapDocument(const std::shared_ptr<DocData> &owner)
{
    return Document(wrap(reinterpret_cast<xmlNodePtr>(owner->doc), owner).d);
}

NodeRef &NodeRef::of(const Node &handle)
{
    if (!handle.d)
        throw Com::runtimeError(Com::ErrObjectNotSet, QStringLiteral("Xml"));
    return *handle.d;
}

} // namespace Xml::detail
