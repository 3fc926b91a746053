#pragma once

#include "platform/script/MemberTable.h"

#include <vector>

namespace Script {

// "Scripting.Dictionary": keys in insertion order, text keys compared by CompareMode
// (0 binary, 1 text), numbers by value, objects by identity, Empty and Null each as itself.
// The entries are kept in order in one array; an open-addressing table of their positions finds
// them, each entry keeping its key's hash.
class Dictionary : public ScriptObject {
public:
    QString typeName() const override { return QStringLiteral("Dictionary"); }
    Variant invoke(const QString &name, InvokeKind kind, std::span<Variant> args) override;
    bool enumerate(std::vector<Variant> &items) override;
    bool isCallable(const QString &name) const override;

private:
    static const MemberTable<Dictionary> &members();
    size_t hashOf(const Variant &key) const;
    bool sameKey(const Variant &a, const Variant &b) const;
    // The slot where `key` is, or the empty slot where it would go; its entry through `entry`
    // (-1 when it is not there).
    std::size_t probe(const Variant &key, size_t hash, qsizetype &entry) const;
    qsizetype find(const Variant &key) const;
    void add(const Variant &key, const Variant &value);
    Variant item(const Variant &key);
    void setItem(const Variant &key, const Variant &value);
    void setKey(const Variant &key, const Variant &newKey);
    void remove(const Variant &key);
    void reindex();

    struct Entry {
        Variant key;
        Variant item;
        size_t hash;
    };
    // Column `Entry::*` of every entry, in order, as a script array (Keys, Items).
    Variant column(Variant Entry::*part) const;

    std::vector<Entry> m_entries;   // in the order of their adding
    // The table: a power of two long, each slot an entry's position (-1 when free) and the high
    // half of its hash, so that probing past other keys does not touch the entries.
    struct Slot {
        qint32 entry;
        quint32 tag;
    };
    std::vector<Slot> m_slots;
    qint32 m_compareMode = 0;
};

} // namespace Script
