#pragma once

#include "platform/script/ScriptEngine.h"
#include "platform/script/ScriptObject.h"

#include <QString>
#include <memory>

// JScript runs on QJSEngine, whose library brings Qt's network stack and Kerberos with it: loading
// them cost a job control's start more than all of the suite's own libraries, and most jobs never
// run a JScript block. The engine is a module of its own (libplatform_jscript.so, beside the
// platform's shared libraries), opened when a host first needs it and kept for the process.
namespace Script {

// How the module makes the objects of `new ActiveXObject`: through the host's allow-list, since
// the module's own copy of this layer holds an empty one.
using ObjectCreator = std::shared_ptr<ScriptObject> (*)(const QString &progId);
// The module's one entry point, named MakeJScriptEngineName; the caller owns the engine.
using MakeJScriptEngine = ScriptEngine *(*)(ObjectCreator create);
inline constexpr char MakeJScriptEngineName[] = "ilb_make_jscript_engine";

// A new JScript engine. When the module cannot be opened, an engine whose every call fails with
// 429 and the loader's reason.
std::unique_ptr<ScriptEngine> makeJScriptEngine();

} // namespace Script
