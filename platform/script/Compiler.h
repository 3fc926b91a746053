#pragma once

#include "platform/script/Ast.h"
#include "platform/script/Runtime.h"

#include <QString>
#include <memory>
#include <vector>

namespace Script {

// One block of VBScript compiled against a module: its global code, and the names it defines,
// which take effect only when the block is installed (so that a failed compile changes nothing
// that runs).
struct CompiledBlock {
    Block code;
    std::vector<ArrayInit> arrays;
    std::vector<std::pair<Global *, std::shared_ptr<Procedure>>> procedures;
    std::vector<Global *> variables;
    std::vector<std::pair<Global *, Variant>> constants;
    std::vector<std::pair<Global *, std::shared_ptr<ClassDef>>> classes;

    // Binds the block's procedures, constants, classes and variables in the module.
    void install(Module &module) const;
};

// Parses and resolves a block; throws CompileError with the VBScript compile error number.
// With `enclosing`, names resolve first to that procedure's locals and constants, then to the
// names `call` holds, then to its class, as for Execute while it runs; the variables and
// constants the block declares, and the names it assigns that nothing else holds, go to `call`.
[[nodiscard]] std::unique_ptr<CompiledBlock> compileBlock(const QString &source, Module &module,
                                                          const Procedure *enclosing = nullptr,
                                                          CallNames *call = nullptr);

// One expression (Eval), resolved the same way (`call` may be null: the call has no names of
// its own yet); `block` receives what the compile defined.
[[nodiscard]] ExprPtr compileExpression(const QString &source, Module &module, const Procedure *enclosing,
                                        CallNames *call, std::unique_ptr<CompiledBlock> &block);

} // namespace Script
