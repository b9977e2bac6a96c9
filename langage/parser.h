#pragma once
// Builds the syntax tree from the tokens; checks the syntax only (names and types are the
// checker's job).
#include "ast.h"
#include "diagnostic.h"
#include "token.h"

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace orvo {

struct ParseResult {
    std::unique_ptr<Program> program;  // null when error is set
    std::optional<Diagnostic> error;   // the first fault, at the token where it was found
};

// Deepest nesting the parser accepts: a block inside a SI, TANTQUE or POUR, a parenthesis, a
// bracket, a call's arguments, a unary operator and a type inside a type are one level each
// (what stands at a block's top is at level 0). Also the most operations nested in an expression.
constexpr int kMaxNesting = 200;

// tokens: as lex() gives them, comments allowed (they are skipped); text: the source they were
// cut from (used for the condition texts of SI and TANTQUE).
ParseResult parse(const std::vector<Token>& tokens, std::string_view text);

// Lexes then parses.
ParseResult parseText(std::string_view text);

} // namespace orvo
