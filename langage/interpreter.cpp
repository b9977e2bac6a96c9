#include "interpreter.h"

#include "context.h"
#include "compiler.h"

#include <new>

namespace orvo {

RunResult run(const CheckedProgram& program, const RunOptions& options, RunIO& io)
{
    RunResult result;
    Context ctx(program, options, io);
    try {
        CompiledProgram code = compile(program, options.shortcuts);
        code.runMain(ctx);
    } catch (const RuntimeFault& f) {
        result.error = runtimeError(f.line ? f.line : ctx.line, f.message);
    } catch (const std::bad_alloc&) {
        // The system refused memory below the algorithm's budget (a limit on the address
        // space): the algorithm's own memory fault, at the statement that asked for it.
        try {
            MemoryBudget::exceeded(0);
        } catch (const RuntimeFault& f) {
            result.error = runtimeError(ctx.line, f.message);
        }
    }
    result.statements = static_cast<std::int64_t>(ctx.steps);
    return result;
}

} // namespace orvo
