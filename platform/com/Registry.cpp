/*
 * Keeps one process-wide table that maps lower-cased ProgIDs to factories tagged with their
 * interface type, and guards it with a mutex. add, contains, remove and create all go through
 * keyOf, so a name matches in any case.
 */
#include "platform/com/Registry.h"

#include <QHash>
#include <QMutex>

namespace Com {

namespace {

struct Entry {
    std::type_index type;
    Registry::AnyFactory factory;
};

struct Table {
    QMutex mutex;
    QHash<QString, Entry> entries;
};

Table &table()
{
    // Built on first use, so registering from static initialisers elsewhere finds the table ready.
    static Table instance;
    return instance;
}

QString keyOf(const QString &progId)
{
    return progId.toLower();
}

} // namespace

void Registry::addAny(const QString &progId, std::type_index type, AnyFactory factory)
{
    Table &t = table();
    QMutexLocker lock(&t.mutex);
    t.entries.insert(keyOf(progId), Entry{type, std::move(factory)});
}

bool Registry::contains(const QString &progId)
{
    Table &t = table();
    QMutexLocker lock(&t.mutex);
    return t.entries.contains(keyOf(progId));
}

void Registry::remove(const QString &progId)
{
    Table &t = table();
    QMutexLocker lock(&t.mutex);
    t.entries.remove(keyOf(progId));
}

std::shared_ptr<void> Registry::createAny(const QString &progId, std::type_index type)
{
    AnyFactory factory;
    {
        Table &t = table();
        QMutexLocker lock(&t.mutex);
        const auto it = t.entries.constFind(keyOf(progId));
        if (it == t.entries.constEnd())
            throw runtimeError(ErrCannotCreateObject, progId);
        // The type asked for must equal the registered type exactly; a base or derived class
        // counts as another type.
        if (it->type != type)
            throw runtimeError(ErrTypeMismatch, progId);
        // The factory is copied out and called after the lock is released, so a factory may itself
        // use the registry.
        factory = it->factory;
    }
    std::shared_ptr<void> object = factory();
    // A factory that returns an empty pointer is reported as 429, the same as an unknown name.
    if (!object)
        throw runtimeError(ErrCannotCreateObject, progId);
    return object;
}

} // namespace Com
