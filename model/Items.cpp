/*
 * Implements the Items operations over the element children of a container that carry m_itemName,
 * keyed by the text of the child at m_keyPath. The plain lookups walk the children on every call.
 * The overloads taking a KeyIndex or NumberMemo keep the result of one pass, tied to the container
 * and its document revision. Any later change makes them rebuild, except an add through the
 * memo-keeping add. Most operations go through Rules::wrapped before touching the container.
 */
#include "model/Items.h"

#include "platform/com/Convert.h"
#include "platform/com/RuntimeError.h"

#include <limits>


namespace Castowe {

Items::Items(QString itemName, QString keyPath)
    : m_itemName(std::move(itemName)), m_keyPath(std::move(keyPath))
{
}

// An item without the child is false even when `value` is empty, so a missing key never matches.
bool Items::hasText(const Xml::Node &item, const QString &path, const QString &value)
{
    const Xml::Node child = item.selectSingleNode(path);
    return !child.isNull() && child.text() == value;
}

QList<Xml::Node> Items::all(const Xml::Node &container) const
{
    QList<Xml::Node> items;
    for (const Xml::Node &child : Rules::wrapped(container).childNodes()) {
        if (child.nodeType() == Xml::NodeType::Element && child.nodeName() == m_itemName)
            items.append(child);
    }
    return items;
}

Xml::Node Items::find(const Xml::Node &container, const QString &key) const
{
    return findIf(container,
                  [&](const Xml::Node &item) { return hasText(item, m_keyPath, key); });
}

bool Items::exists(const Xml::Node &container, const QString &key) const
{
    return !find(container, key).isNull();
}

Xml::Node Items::find(const Xml::Node &container, const QString &key, KeyIndex &index) const
{
    const Xml::Node &wrapped = Rules::wrapped(container);
    // The index is rebuilt when it belongs to another container or the revision moved, e.g. built
    // at revision 5, then one edit makes it 6, so the next lookup passes again.
    if (index.container != wrapped || index.revision != wrapped.revision()) {
        QHash<QString, Xml::Node> items;
        for (const Xml::Node &item : all(wrapped)) {
            const Xml::Node keyNode = item.selectSingleNode(m_keyPath);
            // Items without a key child are skipped, and a repeated key keeps its first item in
            // document order, matching what the unindexed find returns.
            if (!keyNode.isNull() && !items.contains(keyNode.text()))
                items.insert(keyNode.text(), item);
        }
        index = {wrapped, wrapped.revision(), std::move(items)};
    }
    return index.items.value(key);
}

qint32 Items::nextNumber(const Xml::Node &container, NumberMemo &memo) const
{
    const Xml::Node &wrapped = Rules::wrapped(container);
    if (memo.container != wrapped || memo.revision != wrapped.revision()) {
        qint32 largest = 0;
        for (const Xml::Node &item : all(wrapped))
            largest = std::max(largest, Rules::number(item, m_keyPath));
        memo = {wrapped, wrapped.revision(), largest};
    }
    // Checked before adding one: keys 3 and 7 give 8, while a largest key of 2147483647 would
    // overflow qint32. The memo keeps 7, so calls with no add between them return 8 again.
    if (memo.largest == std::numeric_limits<qint32>::max())
        throw Com::runtimeError(Com::ErrOverflow, QStringLiteral("Castowe"));
    return memo.largest + 1;
}

void Items::add(const Xml::Node &container, const Xml::Node &item) const
{
    Rules::wrapped(container);
    // The item is wrapped before appendChild, so a bad item raises with the container unchanged.
    Xml::Node(container).appendChild(Rules::wrapped(item).cloneNode(true));
}

void Items::add(const Xml::Node &container, const Xml::Node &item, NumberMemo &memo) const
{
    // Read before the add, because appending moves the revision and would make a held memo look
    // stale.
    const bool held = memo.container == container && memo.revision == Rules::wrapped(container).revision();
    add(container, item);
    if (!held)
        return;
    // The added item counts as a pass would count it; one that a pass would refuse (no key, no
    // number) leaves the next number to a pass, which raises the error.
    const Xml::Node added = container.lastChild();
    try {
        if (added.nodeType() == Xml::NodeType::Element && added.nodeName() == m_itemName)
            memo.largest = std::max(memo.largest, Rules::number(added, m_keyPath));
        // Moving the memo to the revision after the add lets it keep holding; the catch sets 0
        // instead, so the memo no longer matches and the next nextNumber passes again.
        memo.revision = container.revision();
    } catch (const Com::ComError &) {
        memo.revision = 0;
    }
}

void Items::remove(const Xml::Node &container, const QString &key) const
{
    // Only the first item with the key goes; a missing key removes nothing.
    if (const Xml::Node item = find(container, key))
        Xml::Node(container).removeChild(item);
}

void Items::removeAll(const Xml::Node &container)
{
    Xml::Node parent = Rules::wrapped(container);
    // Takes text and comment nodes too, not just items.
    while (const Xml::Node child = parent.firstChild())
        parent.removeChild(child);
}

} // namespace Castowe
