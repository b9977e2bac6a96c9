// Executer: compiles and runs (or simulates) the algorithm of the file named by its first word.
#include "executor.h"

#include <string>
#include <vector>

int main(int argc, char** argv)
{
    std::vector<std::string> words(argv + 1, argv + argc);
    return orvo::runExecutor(words);
}
