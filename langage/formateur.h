#pragma once
// Rewrites an algorithm in its canonical layout: one declaration or statement a line, blocks
// indented by a step, reserved words in one letter case, canonical blanks, comments kept.
#include "diagnostic.h"

#include <optional>
#include <string>
#include <string_view>

namespace orvo {

constexpr int kMinStep = 1;
constexpr int kMaxStep = 12;

struct FormatResult {
    std::string text;                 // every line ended by LF; empty when error is set
    std::optional<Diagnostic> error;  // the syntax fault (the text is not rewritten)
};

// step: blanks per block level (kMinStep..kMaxStep); capitals: reserved words in capitals
// ("TANTQUE"), else with an initial capital only ("Tantque").
// The result is checked before it is returned: it parses to the same tree and keeps every
// comment, string and word in order; a failure of that check is an internal error.
FormatResult formatter(std::string_view source, int step, bool capitals);

} // namespace orvo
