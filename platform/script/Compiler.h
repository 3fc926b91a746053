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
    std::vector<Global *> classes;

    // Binds the block's procedures, constants, classes and variables in the module.
    void install() const;
};

// Parses and resolves a block; throws CompileError with the VBScript compile error number.
[[nodiscard]] std::unique_ptr<CompiledBlock> compileBlock(const QString &source, Module &module);

} // namespace Script
