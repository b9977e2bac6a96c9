#pragma once
// Cuts the UTF-8 text of an algorithm into tokens.
#include "diagnostic.h"
#include "token.h"

#include <optional>
#include <string_view>
#include <vector>

namespace orvo {

struct LexOptions {
    // Keep comments as LineComment / BlockComment tokens (the formatter needs them).
    bool keepComments = false;
};

struct LexResult {
    std::vector<Token> tokens;        // ends with one End token, also after an error
    std::optional<Diagnostic> error;  // the first fault; tokens stop there
};

// A byte-order mark at the start is skipped. Names longer than 64 characters, accented
// words, unknown characters, unclosed strings and comments and bad numbers are faults.
LexResult lex(std::string_view text, LexOptions options = {});

} // namespace orvo
