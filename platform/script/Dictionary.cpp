/*
 * Implements a script-visible dictionary that keeps keys and items in parallel vectors, with
 * m_index mapping a normalized string form of each key to its position. keyOf builds that form;
 * add appends and records the new position, while remove and setKey change positions or key
 * strings and then rebuild the whole index with reindex. Script calls reach these methods through
 * the static member table, whose first row, Item, is the table's default.
 */
#include "platform/script/Dictionary.h"

#include "platform/script/ArrayHelpers.h"
#include "platform/script/Coerce.h"
#include "platform/script/ScriptErrors.h"

namespace Script {

namespace {

Com::ComError dictionaryError(qint32 number)
{
    return Com::ComError(number, errorText(number), QStringLiteral("Scripting.Dictionary"));
}

} // namespace

QString Dictionary::keyOf(const Variant &value) const
{
    const Variant &key = value.deref();
    if (key.isObject())
        return QStringLiteral("o:%1").arg(reinterpret_cast<quintptr>(key.objectValue().get()));
    if (key.isArray())
        throw runtimeError(ErrTypeMismatch);
    if (key.isString())
        return QStringLiteral("s:") + (m_compareMode == 1 ? key.stringValue().toLower() : key.stringValue());
    if (key.isEmpty())
        return QStringLiteral("e:");
    if (key.isNull())
        return QStringLiteral("z:");
    return QStringLiteral("n:") + formatDouble(toDouble(key), 17);
}

qsizetype Dictionary::find(const Variant &key) const
{
    return m_index.value(keyOf(key), -1);
}

void Dictionary::add(const Variant &key, const Variant &value)
{
    const QString k = keyOf(key);
    if (m_index.contains(k))
        throw dictionaryError(ErrKeyExists);
    // The new position is the size before the push, so with two entries the third gets index 2.
    m_index.insert(k, static_cast<qsizetype>(m_keys.size()));
    m_keys.push_back(key.deref());
    m_items.push_back(value.deref());
}

// Needed after an erase, which shifts every later position down by one, and after setKey, which
// changes a key's string.
void Dictionary::reindex()
{
    m_index.clear();
    for (std::size_t i = 0; i < m_keys.size(); ++i)
        m_index.insert(keyOf(m_keys[i]), static_cast<qsizetype>(i));
}

bool Dictionary::enumerate(std::vector<Variant> &items)
{
    // For Each over a dictionary walks a copy of its keys, not its items.
    items = m_keys;
    return true;
}

Variant Dictionary::item(const Variant &key)
{
    const qsizetype i = find(key);
    if (i >= 0)
        return m_items[static_cast<std::size_t>(i)];
    // Reading a missing key adds it with an empty item, as the platform's dictionary does.
    add(key, Variant());
    // The key is added first, so a later Exists on that key returns true.
    return {};
}

void Dictionary::setItem(const Variant &key, const Variant &value)
{
    const qsizetype i = find(key);
    if (i < 0)
        add(key, value);
    else
        m_items[static_cast<std::size_t>(i)] = value;
}

void Dictionary::setKey(const Variant &key, const Variant &newKey)
{
    const qsizetype i = find(key);
    if (i < 0)
        throw dictionaryError(ErrElementNotFound);
    // This check runs before anything is changed, so a failed rename leaves the dictionary intact.
    // Renaming a key to an equal key fails here, because find(newKey) finds that same entry.
    if (find(newKey) >= 0)
        throw dictionaryError(ErrKeyExists);
    m_keys[static_cast<std::size_t>(i)] = newKey;
    reindex();
}

void Dictionary::remove(const Variant &key)
{
    const qsizetype i = find(key);
    if (i < 0)
        throw dictionaryError(ErrElementNotFound);
    m_keys.erase(m_keys.begin() + i);
    m_items.erase(m_items.begin() + i);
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
        {u"Count", 0, 0, false, [](Dictionary &d, Args) { return Variant(static_cast<qint32>(d.m_keys.size())); },
         nullptr},
        {u"Keys", 0, 0, true, [](Dictionary &d, Args) { return makeArray(d.m_keys); }, nullptr},
        {u"Items", 0, 0, true, [](Dictionary &d, Args) { return makeArray(d.m_items); }, nullptr},
        {u"Key", 1, 1, true, nullptr, [](Dictionary &d, Args a, const Variant &v) { d.setKey(a[0], v); }},
        {u"Remove", 1, 1, true, [](Dictionary &d, Args a) { d.remove(a[0]); return Variant(); }, nullptr},
        {u"RemoveAll", 0, 0, true,
         [](Dictionary &d, Args) {
             // All three containers are cleared together so the index never holds positions past
             // the vectors' ends.
             d.m_keys.clear();
             d.m_items.clear();
             d.m_index.clear();
             return Variant();
         },
         nullptr},
        {u"CompareMode", 0, 0, false, [](Dictionary &d, Args) { return Variant(d.m_compareMode); },
         [](Dictionary &d, Args, const Variant &v) {
             // Changing the mode while keys exist would leave the stored index strings case-folded
             // under the old mode.
             if (!d.m_keys.empty())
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
