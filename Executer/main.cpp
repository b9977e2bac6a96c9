// Executer: compiles and runs (or simulates) the algorithm of the file named by its first word.
#include "executor.h"

#include <csignal>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Settings for the tests, out of reach of the command lines the editor writes:
// ORVO_SANS_RACCOURCIS=1 runs everything on the general nodes (the differential test compares
// both ways); ORVO_LIMITE_SECONDES and ORVO_LIMITE_INSTRUCTIONS lower the time and statement
// limits (never raise them), so that a test reaching them ends soon.
orvo::ExecutorSettings settingsFromEnvironment()
{
    orvo::ExecutorSettings s;
    if (const char* v = std::getenv("ORVO_SANS_RACCOURCIS"); v && std::string_view(v) == "1")
        s.shortcuts = false;
    if (const char* v = std::getenv("ORVO_LIMITE_SECONDES")) {
        const int n = std::atoi(v);
        if (n >= 1 && n < 30)
            s.maxSeconds = n;
    }
    if (const char* v = std::getenv("ORVO_LIMITE_INSTRUCTIONS")) {
        const long long n = std::atoll(v);
        if (n >= 1 && n < s.maxStatements)
            s.maxStatements = n;
    }
    return s;
}

} // namespace

int main(int argc, char** argv)
{
    // Past a file-size limit a write must fail and be reported, not end the program unseen.
    std::signal(SIGXFSZ, SIG_IGN);
    std::vector<std::string> words(argv + 1, argv + argc);
    return orvo::runExecutor(words, settingsFromEnvironment());
}
