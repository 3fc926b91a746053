#include "platform/script/Dictionary.h"

#include "platform/script/ArrayHelpers.h"
#include "platform/script/Coerce.h"
#include "platform/script/ScriptErrors.h"

#include <QHashFunctions>

namespace Script {

namespace {

Com::ComError dictionaryError(qint32 number)
{
    return Com::ComError(number, errorText(number), QStringLiteral("Scripting.Dictionary"));
}

} // namespace

namespace {

enum class KeyKind { Text, Number, Object, Empty, Null };

KeyKind kindOf(const Variant &key)
{
    switch (key.type()) {
    case Variant::Type::String: return KeyKind::Text;
    case Variant::Type::Object: return KeyKind::Object;
    case Variant::Type::Empty: return KeyKind::Empty;
    case Variant::Type::Null: return KeyKind::Null;
    case Variant::Type::Array: throw runtimeError(ErrTypeMismatch);
    default: return KeyKind::Number;
    }
}

// Fibonacci hashing spreads even a weak hash over the table: its high half is the tag kept in the
// slot, lower bits choose the slot.
quint64 mix(size_t hash)
{
    return static_cast<quint64>(hash) * 0x9E3779B97F4A7C15ull;
}

quint32 tagOf(size_t hash)
{
    return static_cast<quint32>(mix(hash) >> 32);
}

} // namespace

size_t Dictionary::hashOf(const Variant &value) const
{
    const Variant &key = value.deref();
    switch (kindOf(key)) {
    case KeyKind::Text: {
        if (m_compareMode != 1)
            return qHash(key.stringValue());
        size_t h = 0;
        for (const QChar c : key.stringValue())
            h = h * 31 + c.toCaseFolded().unicode();
        return h;
    }
    case KeyKind::Number: return qHash(toDouble(key));
    case KeyKind::Object: return qHash(reinterpret_cast<quintptr>(key.objectValue().get()));
    case KeyKind::Empty: return 1;
    case KeyKind::Null: return 2;
    }
    return 0;
}

bool Dictionary::sameKey(const Variant &a, const Variant &b) const
{
    const KeyKind kind = kindOf(a);
    if (kind != kindOf(b))
        return false;
    switch (kind) {
    case KeyKind::Text:
        return m_compareMode == 1 ? a.stringValue().compare(b.stringValue(), Qt::CaseInsensitive) == 0
                                  : a.stringValue() == b.stringValue();
    case KeyKind::Number: return toDouble(a) == toDouble(b);
    case KeyKind::Object: return a.objectValue() == b.objectValue();
    case KeyKind::Empty:
    case KeyKind::Null: return true;
    }
    return false;
}

std::size_t Dictionary::probe(const Variant &key, size_t hash, qsizetype &entry) const
{
    const std::size_t mask = m_slots.size() - 1;
    const quint64 mixed = mix(hash);
    const quint32 tag = static_cast<quint32>(mixed >> 32);
    for (std::size_t slot = mixed >> 20 & mask;; slot = (slot + 1) & mask) {
        const Slot &s = m_slots[slot];
        if (s.entry < 0 || (s.tag == tag && sameKey(m_entries[static_cast<std::size_t>(s.entry)].key, key))) {
            entry = s.entry;
            return slot;
        }
    }
}

qsizetype Dictionary::find(const Variant &value) const
{
    if (m_entries.empty())
        return -1;
    const Variant &key = value.deref();
    qsizetype entry = -1;
    probe(key, hashOf(key), entry);
    return entry;
}

void Dictionary::add(const Variant &value, const Variant &item)
{
    const Variant &key = value.deref();
    const size_t hash = hashOf(key);
    // At most two thirds of the slots in use, so that probes stay short.
    if ((m_entries.size() + 1) * 3 > m_slots.size() * 2) {
        m_slots.assign(std::max<std::size_t>(8, m_slots.size() * 2), Slot{-1, 0});
        reindex();
    }
    qsizetype entry = -1;
    const std::size_t slot = probe(key, hash, entry);
    if (entry >= 0)
        throw dictionaryError(ErrKeyExists);
    m_entries.push_back({key, item.deref(), hash});
    m_slots[slot] = {static_cast<qint32>(m_entries.size() - 1), tagOf(hash)};
}

void Dictionary::reindex()
{
    std::fill(m_slots.begin(), m_slots.end(), Slot{-1, 0});
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        qsizetype entry = -1;
        const size_t hash = m_entries[i].hash;
        m_slots[probe(m_entries[i].key, hash, entry)] = {static_cast<qint32>(i), tagOf(hash)};
    }
}

bool Dictionary::enumerate(std::vector<Variant> &items)
{
    items.clear();
    items.reserve(m_entries.size());
    for (const Entry &e : m_entries)
        items.push_back(e.key);
    return true;
}

Variant Dictionary::column(Variant Entry::*part) const
{
    std::vector<Variant> values;
    values.reserve(m_entries.size());
    for (const Entry &e : m_entries)
        values.push_back(e.*part);
    return makeArray(std::move(values));
}

Variant Dictionary::item(const Variant &key)
{
    const qsizetype i = find(key);
    if (i >= 0)
        return m_entries[static_cast<std::size_t>(i)].item;
    // Reading a missing key adds it with an empty item, as the platform's dictionary does.
    add(key, Variant());
    return {};
}

void Dictionary::setItem(const Variant &key, const Variant &value)
{
    const qsizetype i = find(key);
    if (i < 0)
        add(key, value);
    else
        m_entries[static_cast<std::size_t>(i)].item = value;
}

void Dictionary::setKey(const Variant &key, const Variant &newKey)
{
    const qsizetype i = find(key);
    if (i < 0)
        throw dictionaryError(ErrElementNotFound);
    if (find(newKey) >= 0)
        throw dictionaryError(ErrKeyExists);
    Entry &entry = m_entries[static_cast<std::size_t>(i)];
    entry.hash = hashOf(newKey);
    entry.key = newKey.deref();
    reindex();
}

void Dictionary::remove(const Variant &key)
{
    const qsizetype i = find(key);
    if (i < 0)
        throw dictionaryError(ErrElementNotFound);
    m_entries.erase(m_entries.begin() + i);
    reindex();
}

const MemberTable<Dictionary> &Dictionary::members()
{
    using Args = std::span<Variant>;
    static const Member<Dictionary> rows[] = {
        {u"Item", 1, 1, true, [](Dictionary &d, Args a) { return d.item(a[0]); },
         [](Dictionary &d, Args a, const Variant &v) { d.setItem(a[0], v); }},
        {u"Add", 2, 2, true, [](Dictionary &d, Args a) { d.add(a[0], a[1]); return Variant(); }, nullptr},
        {u"Exists", 1, 1, true, [](Dictionary &d, Args a) { return Variant(d.find(a[0]) >= 0); }, nullptr},
        {u"Count", 0, 0, false, [](Dictionary &d, Args) { return Variant(static_cast<qint32>(d.m_entries.size())); },
         nullptr},
        {u"Keys", 0, 0, true, [](Dictionary &d, Args) { return d.column(&Entry::key); }, nullptr},
        {u"Items", 0, 0, true, [](Dictionary &d, Args) { return d.column(&Entry::item); }, nullptr},
        {u"Key", 1, 1, true, nullptr, [](Dictionary &d, Args a, const Variant &v) { d.setKey(a[0], v); }},
        {u"Remove", 1, 1, true, [](Dictionary &d, Args a) { d.remove(a[0]); return Variant(); }, nullptr},
        {u"RemoveAll", 0, 0, true,
         [](Dictionary &d, Args) {
             d.m_entries.clear();
             d.m_slots.clear();
             return Variant();
         },
         nullptr},
        {u"CompareMode", 0, 0, false, [](Dictionary &d, Args) { return Variant(d.m_compareMode); },
         [](Dictionary &d, Args, const Variant &v) {
             if (!d.m_entries.empty())
                 throw runtimeError(ErrInvalidCall);
             d.m_compareMode = toLong(v);
         }},
    };
    static const MemberTable<Dictionary> table(rows, MemberTable<Dictionary>::Default::FirstRow);
    return table;
}

bool Dictionary::isCallable(const QString &name) const
{
    return members().isCallable(name);
}

Variant Dictionary::invoke(const QString &name, InvokeKind kind, std::span<Variant> args)
{
    return members().invoke(*this, name, kind, args);
}

} // namespace Script
