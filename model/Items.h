#pragma once

#include "model/Rules.h"

#include <QHash>
#include <QList>
#include <memory>

namespace Castowe {

// The collection operations over a container whose items are its direct children of one name,
// told apart by the text of one child (the key). Lookups compare the key texts exactly, in code:
// a value never becomes part of a selection path. Every operation raises 91 while no container
// is wrapped.
class Items {
public:
    // keyPath may stay empty for a collection whose lookups compare otherwise (findIf).
    explicit Items(QString itemName, QString keyPath = {});

    // True when the item's child at the path exists and its text equals `value` exactly.
    static bool hasText(const Xml::Node &item, const QString &path, const QString &value);

    // The items in document order.
    QList<Xml::Node> all(const Xml::Node &container) const;
    // The first item whose key text equals `key`, or nothing.
    Xml::Node find(const Xml::Node &container, const QString &key) const;
    // The first item for which `match(item)` holds, or nothing.
    template <class Match>
    Xml::Node findIf(const Xml::Node &container, Match match) const
    {
        // Walks the children without a snapshot: a lookup stops at its item.
        for (Xml::Node child = Rules::wrapped(container).firstChild(); child; child = child.nextSibling()) {
            if (child.nodeType() == Xml::NodeType::Element && child.nodeName() == m_itemName && match(child))
                return child;
        }
        return {};
    }
    bool exists(const Xml::Node &container, const QString &key) const;

    // The items by key text, first of each key, read in one pass and kept by a collection's
    // wrapper while the container's document stays unchanged, so that a run of lookups costs
    // one pass and then constant time each.
    struct KeyIndex {
        Xml::Node container;
        quint64 revision = 0;
        QHash<QString, Xml::Node> items;
    };
    // find through the index.
    Xml::Node find(const Xml::Node &container, const QString &key, KeyIndex &index) const;

    // What a pass of nextNumber found, kept by a collection's wrapper: it holds while the
    // container's document changes only by adds through add(), so that numbering one new item
    // after another costs amortised constant time instead of a pass each.
    struct NumberMemo {
        Xml::Node container;
        quint64 revision = 0;
        qint32 largest = 0;
    };
    // One more than the largest key read as a number, starting from 0 (1 for no items), in one
    // pass over the items: 91 for an item without key, 13 for a key that is no number, 6 when
    // the result passes the 32-bit range.
    qint32 nextNumber(const Xml::Node &container, NumberMemo &memo) const;

    // Appends a deep copy of the item's element; 91 before any change when there is none.
    void add(const Xml::Node &container, const Xml::Node &item) const;
    // The same, keeping `memo` when it held before the add.
    void add(const Xml::Node &container, const Xml::Node &item, NumberMemo &memo) const;
    // Removes the first item with that key, when there is one.
    void remove(const Xml::Node &container, const QString &key) const;
    // Removes every child node of the container, whatever its kind.
    static void removeAll(const Xml::Node &container);
    // Copies the item's element first, then reads its key, removes the first item with that key
    // and appends the copy: the item moves last, or is added. The copy comes first because the
    // element may be the very item that is removed.
    template <class ReadKey>
    void modify(const Xml::Node &container, const Xml::Node &item, ReadKey readKey) const
    {
        Rules::wrapped(container);
        const Xml::Node copy = Rules::wrapped(item).cloneNode(true);
        remove(container, readKey());
        Xml::Node(container).appendChild(copy);
    }

private:
    QString m_itemName;
    QString m_keyPath;
};

// New wrappers over live elements, each given its element through `wrap` (its Set...XML member).
template <class Wrapper, class Wrap>
std::shared_ptr<Wrapper> wrapElement(const Xml::Node &element, Wrap wrap)
{
    if (element.isNull())
        return nullptr;
    auto wrapper = std::make_shared<Wrapper>();
    ((*wrapper).*wrap)(element);
    return wrapper;
}

template <class Wrapper, class Wrap>
QList<std::shared_ptr<Wrapper>> wrapElements(const QList<Xml::Node> &elements, Wrap wrap)
{
    QList<std::shared_ptr<Wrapper>> wrappers;
    wrappers.reserve(elements.size());
    for (const Xml::Node &element : elements)
        wrappers.append(wrapElement<Wrapper>(element, wrap));
    return wrappers;
}

} // namespace Castowe
