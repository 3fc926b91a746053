// The entry point of libplatform_jscript.so (see JScriptLibrary.h).
#include "platform/script/JScriptEngine.h"
#include "platform/script/JScriptLibrary.h"

extern "C" Q_DECL_EXPORT Script::ScriptEngine *ilb_make_jscript_engine(Script::ObjectCreator create)
{
    return new Script::JScriptEngine(create);
}
