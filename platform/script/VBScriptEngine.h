/*
 * Declares the VBScript engine behind the host's ScriptEngine interface. All globals and guard
 * settings live in one module, and every compiled block is kept for the engine's lifetime.
 */
#pragma once

#include "platform/script/ScriptEngine.h"

#include <memory>
#include <vector>

namespace Script {

struct CompiledBlock;

// Our VBScript: blocks compiled to resolved trees and run by the evaluator.
class VBScriptEngine : public ScriptEngine {
public:
    VBScriptEngine();
    ~VBScriptEngine() override;

    bool addCode(const QString &code, ScriptError &error) override;
    bool checkSyntax(const QString &code, ScriptError &error) override;
    bool run(const QString &name, std::span<const Variant> args, Variant &result, ScriptError &error) override;

    void setTimeLimit(std::chrono::milliseconds limit) override;
    void setMaxDepth(qint32 depth) override;
    void setMemoryLimit(qint64 bytes) override;
    void setServices(const HostServices &services) override;

private:
    Module m_module;
    // The blocks installed by addCode, owned here and kept even after a failed run.
    std::vector<std::unique_ptr<CompiledBlock>> m_blocks;
};

} // namespace Script
