#pragma once

#include "platform/com/RuntimeError.h"

#include <QString>
#include <functional>
#include <memory>
#include <typeindex>

namespace Com {

// Creation by ProgID: each library registers a factory for the interface it serves under a
// name ("Ilbrand.cSettings"); callers create by that name and get the typed interface back.
// Names compare without regard to case, as class names of the platform do.
// A library lists what it serves in one function, its `registerAll()`, which the program's main
// (or a plug-in's initialisation, or a test) calls before it creates anything by name.
class Registry {
public:
    using AnyFactory = std::function<std::shared_ptr<void>()>;

    // Serves T under progId through the factory; a name registered again gets the new factory.
    template <class T>
    static void add(const QString &progId, std::function<std::shared_ptr<T>()> factory)
    {
        addAny(progId, std::type_index(typeid(T)),
               [factory = std::move(factory)]() -> std::shared_ptr<void> { return factory(); });
    }

    // Serves the class T, made by its default constructor, under progId.
    template <class T>
    static void add(const QString &progId)
    {
        add<T>(progId, [] { return std::make_shared<T>(); });
    }

    // Creates the object registered under progId. 429 when no such name is registered
    // (or its factory gives nothing), 13 when it serves another interface.
    template <class T>
    static std::shared_ptr<T> create(const QString &progId)
    {
        return std::static_pointer_cast<T>(createAny(progId, std::type_index(typeid(T))));
    }

    static bool contains(const QString &progId);
    static void remove(const QString &progId);

private:
    static void addAny(const QString &progId, std::type_index type, AnyFactory factory);
    static std::shared_ptr<void> createAny(const QString &progId, std::type_index type);
};

} // namespace Com
