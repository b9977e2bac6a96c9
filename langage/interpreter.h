#pragma once
// Runs a checked algorithm. The checked tree is first compiled into a tree of small typed
// nodes with resolved slots; the trace observer, when there is one, is called from those nodes.
#include "checker.h"
#include "diagnostic.h"
#include "outcome.h"
#include "trace.h"

#include <cstdint>
#include <optional>

namespace orvo {

struct RunOptions {
    int loopLimit = 0;  // while tracing: turns traced per run of a loop, 0 for all
    std::uint64_t seed = 0;
    std::int64_t maxStatements = 100'000'000;
    double maxSeconds = 30.0;
    int maxDepth = 10'000;
    std::int64_t memoryLimit = std::int64_t(1) << 30;
    bool shortcuts = true;  // false: only the general nodes (compile)
};

struct RunIO {
    OutputFile* results = nullptr;  // one line per ECRIRE
    OutputFile* data = nullptr;     // one line per value read
    TraceObserver* trace = nullptr; // null: no trace
};

struct RunResult {
    std::optional<Diagnostic> error;  // a run-time error, with the line of the fault
    std::int64_t statements = 0;      // statements and loop turns executed
};

// Statements are counted one each, plus one for each POUR turn and each TANTQUE test, so an
// empty loop also reaches the limit.
RunResult run(const CheckedProgram& program, const RunOptions& options, RunIO& io);

} // namespace orvo
