#include "interpreter.h"

#include "context.h"
#include "compiler.h"

namespace orvo {

RunResult run(const CheckedProgram& program, const RunOptions& options, RunIO& io)
{
    RunResult result;
    Context ctx(program, options, io);
    try {
        CompiledProgram code = compile(program);
        code.runMain(ctx);
    } catch (const RuntimeFault& f) {
        result.error = runtimeError(ctx.line, f.message);
    }
    result.statements = static_cast<std::int64_t>(ctx.steps);
    return result;
}

} // namespace orvo
