#pragma once

#include "platform/script/ScriptObject.h"

#include <QString>
#include <functional>
#include <memory>

namespace Script {

// The objects that CreateObject (VBScript) and new ActiveXObject (JScript) may make: an
// allow-list by ProgID, compared without regard to case. "Scripting.Dictionary" is always there;
// other libraries add theirs ("ADODB.Connection"). Anything else raises 429.
class ObjectFactory {
public:
    using Factory = std::function<std::shared_ptr<ScriptObject>()>;

    static void add(const QString &progId, Factory factory);
    static void remove(const QString &progId);
    static bool contains(const QString &progId);
    // 429 "ActiveX component can't create object: '<progId>'" when not allowed.
    static std::shared_ptr<ScriptObject> create(const QString &progId);
};

} // namespace Script
