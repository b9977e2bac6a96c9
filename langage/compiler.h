#pragma once
// The checked tree compiled into typed nodes with resolved slots (nodes.h, compiler.cpp).
#include "checker.h"
#include "context.h"

#include <memory>

namespace orvo {

struct ModuleCode;

class CompiledProgram {
public:
    CompiledProgram();
    CompiledProgram(CompiledProgram&&) noexcept;
    ~CompiledProgram();
    // Runs the main algorithm; faults leave as RuntimeFault with ctx.line set.
    void runMain(Context& ctx);

    std::unique_ptr<ModuleCode> main;
    std::vector<std::unique_ptr<ModuleCode>> modules;
};

// shortcuts false: none of the specialised nodes, the general ones run everything (they are the
// reference the specialised ones are compared with).
CompiledProgram compile(const CheckedProgram& program, bool shortcuts = true);

} // namespace orvo
