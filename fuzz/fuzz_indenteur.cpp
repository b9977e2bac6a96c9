// Indents any input that parses, then checks what the indenter promises: the result indents to
// itself, parses to the same tree, and keeps every word, literal and comment in order.
#include "ast.h"
#include "formateur.h"
#include "lexer.h"
#include "parser.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

std::string lineEndsToLf(std::string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r')
            out += text[i];
        else if (i + 1 >= text.size() || text[i + 1] != '\n')
            out += '\n';
    }
    return out;
}

// Tokens without ";", reserved words by identity, comments with LF line ends.
std::vector<std::string> words(std::string_view text)
{
    std::vector<std::string> out;
    for (const orvo::Token& t : orvo::lex(text, {.keepComments = true}).tokens) {
        if (t.kind == orvo::TokenKind::Semicolon || t.kind == orvo::TokenKind::End)
            continue;
        std::string w(1, static_cast<char>('A' + static_cast<int>(t.kind)));
        w += t.kind == orvo::TokenKind::Keyword ? std::string(orvo::keywordName(t.keyword))
                                                 : lineEndsToLf(t.text);
        out.push_back(std::move(w));
    }
    return out;
}

std::string tree(std::string_view text)
{
    orvo::ParseResult r = orvo::parseText(text);
    return r.error ? std::string("<erreur>") : orvo::dumpTree(*r.program);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The size chooses the step and the case, so that every input is an algorithm as it stands.
    const int step = orvo::kMinStep + static_cast<int>(size % (orvo::kMaxStep - orvo::kMinStep + 1));
    const bool capitals = (size / 12) % 2 == 0;
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    const orvo::FormatResult r = orvo::formatter(text, step, capitals);
    if (r.error) {
        // A syntax fault is the only refusal: an internal fault means the layout went wrong.
        if (r.error->kind != orvo::DiagnosticKind::Compile)
            std::abort();
        return 0;
    }
    const orvo::FormatResult again = orvo::formatter(r.text, step, capitals);
    if (again.error || again.text != r.text)
        std::abort();
    if (words(text) != words(r.text))
        std::abort();
    if (tree(text) != tree(r.text))
        std::abort();
    return 0;
}
