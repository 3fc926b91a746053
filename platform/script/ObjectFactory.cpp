/*
 * Keeps the process-wide table of creatable objects, keyed by the lower-cased progId so lookups
 * ignore case, and holding Scripting.Dictionary from the start. Add, remove and contains each take
 * the table's mutex, and add replaces an entry whose progId differs only in case.
 */
#include "platform/script/ObjectFactory.h"

#include "platform/script/Dictionary.h"
#include "platform/script/ScriptErrors.h"

#include <QHash>
#include <mutex>

namespace Script {

namespace {

struct Table {
    std::mutex lock;
    QHash<QString, std::pair<QString, ObjectFactory::Factory>> entries;

    Table()
    {
        entries.insert(QStringLiteral("scripting.dictionary"),
                       {QStringLiteral("Scripting.Dictionary"), [] { return std::make_shared<Dictionary>(); }});
    }
};

Table &table()
{
    static Table t;
    return t;
}

} // namespace

void ObjectFactory::add(const QString &progId, Factory factory)
{
    std::lock_guard guard(table().lock);
    table().entries.insert(progId.toLower(), {progId, std::move(factory)});
}

void ObjectFactory::remove(const QString &progId)
{
    std::lock_guard guard(table().lock);
    table().entries.remove(progId.toLower());
}

bool ObjectFactory::contains(const QString &progId)
{
    std::lock_guard guard(table().lock);
    return table().entries.contains(progId.toLower());
}

std::shared_ptr<ScriptObject> ObjectFactory::create(const QString &progId)
{
    Factory factory;
    {
        std::lock_guard guard(table().lock);
        const auto it = table().entries.constFind(progId.toLower());
        if (it != table().entries.cend())
            factory = it->second;
    }
    // The factory is copied out under the lock and called after its release, so a factory may
    // itself call add or remove; an unknown progId or a null object throws the
    // cannot-create-object error naming progId.
    std::shared_ptr<ScriptObject> object = factory ? factory() : nullptr;
    if (!object)
        throw runtimeError(ErrCannotCreateObject, progId);
    return object;
}

} // namespace Script
