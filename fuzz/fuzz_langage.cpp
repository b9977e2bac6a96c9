// Front end and interpreter on any bytes: lexing, parsing, checking and a short run (with and
// without trace) must end without a crash, whatever the input.
#include "checker.h"
#include "interpreter.h"
#include "lexer.h"
#include "parser.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > 64 * 1024)
        return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);

    // Comments kept or not, the tree is the same.
    orvo::LexResult withComments = orvo::lex(text, {true});
    orvo::ParseResult parsed = orvo::parseText(text);
    if (!withComments.error) {
        orvo::ParseResult again = orvo::parse(withComments.tokens, text);
        if (parsed.program && again.program &&
            orvo::dumpTree(*parsed.program) != orvo::dumpTree(*again.program))
            std::abort();
        if (static_cast<bool>(parsed.program) != static_cast<bool>(again.program))
            std::abort();
    }
    if (!parsed.program)
        return 0;
    (void)orvo::dumpTree(*parsed.program);
    orvo::CheckResult checked = orvo::check(std::move(parsed.program), text);
    if (!checked.program)
        return 0;

    orvo::RunOptions options;
    options.seed = size;
    options.maxStatements = 20000;
    options.maxSeconds = 2;
    options.maxDepth = 200;
    options.memoryLimit = 32 * 1024 * 1024;
    for (int traced = 0; traced < 2; ++traced) {
        orvo::OutputFile results, input;
        std::FILE* sink = std::fopen("/dev/null", "wb");
        orvo::SimulationTrace trace(sink);
        orvo::RunIO io;
        io.results = &results;
        io.data = &input;
        io.trace = traced ? &trace : nullptr;
        options.loopLimit = traced ? 2 : 0;
        orvo::RunResult r = orvo::run(*checked.program, options, io);
        if (r.error && r.error->message.rfind("Erreur interne", 0) == 0)
            std::abort();
        if (sink)
            std::fclose(sink);
    }
    return 0;
}
