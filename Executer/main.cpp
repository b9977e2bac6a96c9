// Executer: compiles and runs (or simulates) the algorithm of the file named by its first word.
#include "executor.h"

#include <csignal>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    // Past a file-size limit a write must fail and be reported, not end the program unseen.
    std::signal(SIGXFSZ, SIG_IGN);
    std::vector<std::string> words(argv + 1, argv + argc);
    return orvo::runExecutor(words);
}
