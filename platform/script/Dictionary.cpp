#include "platform/script/Dictionary.h"

#include "platform/script/ArrayHelpers.h"
#include "platform/script/Coerce.h"
#include "platform/script/ScriptErrors.h"

namespace Script {

namespace {

bool is(const QString &name, const char16_t *member)
{
    return name.compare(QStringView(member), Qt::CaseInsensitive) == 0;
}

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
    m_index.insert(k, static_cast<qsizetype>(m_keys.size()));
    m_keys.push_back(key.deref());
    m_items.push_back(value.deref());
}

void Dictionary::reindex()
{
    m_index.clear();
    for (std::size_t i = 0; i < m_keys.size(); ++i)
        m_index.insert(keyOf(m_keys[i]), static_cast<qsizetype>(i));
}

bool Dictionary::enumerate(std::vector<Variant> &items)
{
    items = m_keys;
    return true;
}

bool Dictionary::isCallable(const QString &name) const
{
    return !is(name, u"Count") && !is(name, u"CompareMode");
}

Variant Dictionary::invoke(const QString &name, InvokeKind kind, std::span<Variant> args)
{
    const bool put = kind == InvokeKind::Let || kind == InvokeKind::Set;
    const std::size_t n = args.size();
    auto need = [&](std::size_t count) {
        if (n != count)
            throw runtimeError(ErrWrongArguments, name);
    };
    if (name.isEmpty() || is(name, u"Item")) {
        if (put) {
            need(2);
            const qsizetype i = find(args[0]);
            if (i < 0)
                add(args[0], args[1]);
            else
                m_items[static_cast<std::size_t>(i)] = args[1].deref();
            return {};
        }
        need(1);
        const qsizetype i = find(args[0]);
        if (i >= 0)
            return m_items[static_cast<std::size_t>(i)];
        // Reading a missing key adds it with an empty item, as the platform's dictionary does.
        add(args[0], Variant());
        return {};
    }
    if (is(name, u"Key") && put) {
        need(2);
        const qsizetype i = find(args[0]);
        if (i < 0)
            throw dictionaryError(ErrElementNotFound);
        if (find(args[1]) >= 0)
            throw dictionaryError(ErrKeyExists);
        m_keys[static_cast<std::size_t>(i)] = args[1].deref();
        reindex();
        return {};
    }
    if (is(name, u"CompareMode")) {
        if (put) {
            need(1);
            if (!m_keys.empty())
                throw runtimeError(ErrInvalidCall);
            m_compareMode = toLong(args[0]);
            return {};
        }
        return Variant(m_compareMode);
    }
    if (put)
        throw runtimeError(ErrNotSupported, name);
    if (is(name, u"Add")) {
        need(2);
        add(args[0], args[1]);
        return {};
    }
    if (is(name, u"Exists")) {
        need(1);
        return Variant(find(args[0]) >= 0);
    }
    if (is(name, u"Count")) {
        need(0);
        return Variant(static_cast<qint32>(m_keys.size()));
    }
    if (is(name, u"Keys")) {
        need(0);
        return makeArray(m_keys);
    }
    if (is(name, u"Items")) {
        need(0);
        return makeArray(m_items);
    }
    if (is(name, u"Remove")) {
        need(1);
        const qsizetype i = find(args[0]);
        if (i < 0)
            throw dictionaryError(ErrElementNotFound);
        m_keys.erase(m_keys.begin() + i);
        m_items.erase(m_items.begin() + i);
        reindex();
        return {};
    }
    if (is(name, u"RemoveAll")) {
        need(0);
        m_keys.clear();
        m_items.clear();
        m_index.clear();
        return {};
    }
    throw runtimeError(ErrNotSupported, name);
}

} // namespace Script
