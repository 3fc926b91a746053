#pragma once

#include "platform/script/Variant.h"

#include <QString>
#include <span>
#include <vector>

namespace Script {

// How a member is reached: read, assigned by value (Let), assigned an object (Set), or called.
enum class InvokeKind : std::uint8_t { Get, Let, Set, Method };

// An object that scripts can use: members are reached by name, case-insensitively; the empty
// name is the default member. For Let and Set the new value is the last argument. Errors are
// raised as Com::ComError with the object's own number, description and source; an unknown
// member raises 438.
class ClassInstance;

class ScriptObject {
public:
    virtual ~ScriptObject() = default;

    // What TypeName shows ("Dictionary", "Connection").
    virtual QString typeName() const = 0;
    virtual Variant invoke(const QString &name, InvokeKind kind, std::span<Variant> args) = 0;

    // For Each: fills the items in order; false when the object is no collection (451).
    virtual bool enumerate(std::vector<Variant> &items);

    // True when the member is a method or takes arguments, so that JScript hands it out as a
    // function rather than reading it.
    virtual bool isCallable(const QString &name) const;

    // The instance of a script class this is, or null: the evaluator reaches its members directly.
    virtual ClassInstance *classInstance() { return nullptr; }
};

} // namespace Script
