#pragma once
// The executor's work from its command-line words to the files it leaves beside the algorithm.
#include <cstdint>
#include <string>
#include <vector>

namespace orvo {

struct ExecutorSettings {
    // false: the general nodes run everything, none of the specialised ones (to compare the two).
    bool shortcuts = true;
    double maxSeconds = 30.0;  // of computing per run
    std::int64_t maxStatements = 100'000'000;
};

// words: what follows the program's name. Returns the outcome code (also the exit status).
int runExecutor(const std::vector<std::string>& words, const ExecutorSettings& settings = {});

// Runs `work` on a thread with a large stack, so that deep recursion of the algorithm reaches
// the call-depth limit long before the stack ends.
void runOnLargeStack(void (*work)(void*), void* data);

} // namespace orvo
