#include "formateur.h"

#include "ast.h"
#include "lexer.h"
#include "parser.h"

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

namespace orvo {

namespace {

// The formatter runs on an algorithm that has parsed, as a few passes over its tokens:
//   roles   - which token starts a line, at which depth; which ";" go; which "-" are unary;
//   lines   - the tokens and comments laid out on output lines, with their blanks;
//   render  - indentation and line ends;
//   verify  - the result parses to the same tree and keeps the same words and comments.

bool isComment(const Token& t)
{
    return t.kind == TokenKind::LineComment || t.kind == TokenKind::BlockComment;
}

bool isAnyOf(const Token& t, std::initializer_list<Keyword> words)
{
    if (t.kind != TokenKind::Keyword)
        return false;
    return std::find(words.begin(), words.end(), t.keyword) != words.end();
}

// Words that always begin a line of their own.
bool startsLine(const Token& t)
{
    using enum Keyword;
    return isAnyOf(t, {SOIT, DEBUT, FIN, ACTION, FONCTION, SINON, FINSI, FINTANTQUE, FINPOUR,
                       FINSTRUCTURE, SI, TANTQUE, POUR});
}

// Words after which the line always ends.
bool endsLine(const Token& t)
{
    using enum Keyword;
    return isAnyOf(t, {SOIT, DEBUT, FIN, ALORS, FAIRE, SINON, FINSI, FINTANTQUE, FINPOUR,
                       FINSTRUCTURE, STRUCTURE});
}

// Tokens that can end an operand: after one of them "-" is binary and "[" indexes.
bool endsOperand(const Token& t)
{
    switch (t.kind) {
    case TokenKind::Name: case TokenKind::Integer: case TokenKind::Real: case TokenKind::String:
    case TokenKind::RParen: case TokenKind::RBracket: case TokenKind::Caret:
        return true;
    default:
        return isAnyOf(t, {Keyword::VRAI, Keyword::FAUX, Keyword::NIL});
    }
}

// Tokens that can end a statement or a declaration.
bool endsStatement(const Token& t)
{
    using enum Keyword;
    return endsOperand(t) || isAnyOf(t, {ENTIER, REEL, BOOLEEN, CAR, CHAINE, FINSTRUCTURE});
}

// Tokens that can begin a statement or a declaration (SI, TANTQUE, POUR always begin a line;
// the built-in statements begin with their predefined name, a name).
bool beginsStatement(const Token& t)
{
    using enum Keyword;
    return t.kind == TokenKind::Name || isAnyOf(t, {APPEL, LIRE, ECRIRE, TYPE});
}

// Reserved words written directly before their "(": calls, not groupings.
bool callsWithParen(const Token& t)
{
    return isAnyOf(t, {Keyword::LIRE, Keyword::ECRIRE});
}

struct Role {
    bool breakBefore = false;  // begins a new statement line
    bool dropped = false;      // a ";" between statements: the line end replaces it
    bool unaryMinus = false;
    bool headerName = false;   // a module's name in its header: a blank before its "("
    bool closesBlock = false;  // a comment just before it still belongs to the block
    int depth = 0;             // of the line it begins
};

// Pass 1. A statement ends at ";", before or after the words of a block, and at a line end
// of the source between a token that can end a statement and one that can begin one (the
// algorithm has parsed, so such a line end did end a statement; the others follow a binary
// operator). Inside ( ) and [ ] line
// ends end nothing; inside a STRUCTURE they separate fields even within brackets.
std::vector<Role> assignRoles(const std::vector<Token>& toks)
{
    std::vector<Role> roles(toks.size());
    std::vector<char> nest;  // '(' '[' or 'S' for STRUCTURE
    int level = 0;
    bool pending = true;
    bool afterStructure = false;  // pending comes from FINSTRUCTURE
    bool inSoit = false;          // DEBUT then closes the declarations
    const Token* prev = nullptr;
    for (std::size_t i = 0; i < toks.size(); ++i) {
        const Token& t = toks[i];
        if (isComment(t) || t.kind == TokenKind::End)
            continue;
        Role& r = roles[i];
        const bool inBrackets = !nest.empty() && nest.back() != 'S';
        if (t.kind == TokenKind::Semicolon && !inBrackets) {
            r.dropped = true;
            pending = true;
            prev = &t;
            continue;
        }
        bool brk = pending || startsLine(t) ||
                   (prev && !inBrackets && prev->endLine < t.line && endsStatement(*prev) &&
                    beginsStatement(t));
        if (afterStructure && inBrackets &&
            (t.kind == TokenKind::RParen || t.kind == TokenKind::Comma ||
             t.kind == TokenKind::Semicolon))
            brk = false;  // a STRUCTURE as a parameter's type: the list goes on after it
        if (brk) {
            if (isAnyOf(t, {Keyword::SOIT, Keyword::DEBUT, Keyword::FIN, Keyword::ACTION,
                            Keyword::FONCTION}))
                level = 0;
            else if (isAnyOf(t, {Keyword::SINON, Keyword::FINSI, Keyword::FINTANTQUE,
                                 Keyword::FINPOUR, Keyword::FINSTRUCTURE}))
                level = std::max(0, level - 1);
            r.depth = level;
        }
        r.breakBefore = brk;
        r.unaryMinus = t.kind == TokenKind::Minus && !(prev && endsOperand(*prev));
        r.headerName = t.kind == TokenKind::Name && prev &&
                       isAnyOf(*prev, {Keyword::ACTION, Keyword::FONCTION});
        r.closesBlock = isAnyOf(t, {Keyword::SINON, Keyword::FINSI, Keyword::FINTANTQUE,
                                    Keyword::FINPOUR, Keyword::FINSTRUCTURE, Keyword::FIN}) ||
                        (inSoit && t.is(Keyword::DEBUT));
        if (t.is(Keyword::SOIT) || t.is(Keyword::DEBUT))
            inSoit = t.is(Keyword::SOIT);

        if (isAnyOf(t, {Keyword::SOIT, Keyword::DEBUT}))
            level = 1;
        else if (isAnyOf(t, {Keyword::ALORS, Keyword::FAIRE, Keyword::SINON, Keyword::STRUCTURE}))
            ++level;
        else if (t.is(Keyword::FIN))
            level = 0;

        switch (t.kind) {
        case TokenKind::LParen: nest.push_back('('); break;
        case TokenKind::LBracket: nest.push_back('['); break;
        case TokenKind::RParen:
        case TokenKind::RBracket:
            if (!nest.empty() && nest.back() != 'S')
                nest.pop_back();
            break;
        default:
            if (t.is(Keyword::STRUCTURE)) {
                nest.push_back('S');
            } else if (t.is(Keyword::FINSTRUCTURE)) {
                while (!nest.empty() && nest.back() != 'S')
                    nest.pop_back();
                if (!nest.empty())
                    nest.pop_back();
            }
        }
        pending = endsLine(t);
        afterStructure = t.is(Keyword::FINSTRUCTURE);
        prev = &t;
    }
    return roles;
}

// Blanks between two neighbours on a line: none inside brackets, around "..", "." and "^",
// before "," or after a unary minus, nor between a call's name and its "("; one elsewhere (also
// around the ";" between parameter groups, as the language's own examples write it).
int blanksBetween(const Token& a, const Role& ra, const Token& b)
{
    if (a.kind == TokenKind::LParen || a.kind == TokenKind::LBracket)
        return 0;
    if (b.kind == TokenKind::RParen || b.kind == TokenKind::RBracket || b.kind == TokenKind::Comma)
        return 0;
    if (isComment(a) || isComment(b))
        return 1;
    if (a.kind == TokenKind::Comma || a.kind == TokenKind::Semicolon)
        return 1;
    if (a.kind == TokenKind::DotDot || b.kind == TokenKind::DotDot || a.kind == TokenKind::Dot ||
        b.kind == TokenKind::Dot || b.kind == TokenKind::Caret)
        return 0;
    if (a.kind == TokenKind::Caret)
        return b.kind == TokenKind::LBracket || b.kind == TokenKind::Caret ? 0 : 1;
    if (a.kind == TokenKind::Minus && ra.unaryMinus)
        return 0;
    if (b.kind == TokenKind::LBracket)
        return endsOperand(a) ? 0 : 1;
    if (b.kind == TokenKind::LParen)
        return (a.kind == TokenKind::Name && !ra.headerName) || callsWithParen(a) ? 0 : 1;
    return 1;
}

std::string keywordText(Keyword k, bool capitals)
{
    std::string s(keywordName(k));
    if (!capitals)
        for (std::size_t i = 1; i < s.size(); ++i)
            s[i] = static_cast<char>(s[i] - 'A' + 'a');
    return s;
}

// A comment as written, its line ends made LF.
std::string commentText(std::string_view text)
{
    std::string s;
    s.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            s += '\n';
            if (i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            s += text[i];
        }
    }
    return s;
}

// Characters (not bytes) of UTF-8 text: what the eye counts in a column.
std::size_t characters(std::string_view text)
{
    std::size_t n = 0;
    for (char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++n;
    return n;
}

// Columns (from 1, in characters) of offsets of the source, asked in increasing order.
class Columns {
public:
    explicit Columns(std::string_view source) : s_(source)
    {
        if (s_.substr(0, 3) == "\xEF\xBB\xBF")
            pos_ = 3;
    }

    int at(std::size_t offset)
    {
        for (; pos_ < offset && pos_ < s_.size(); ++pos_) {
            const char c = s_[pos_];
            if (c == '\n' || c == '\r')
                column_ = 1;
            else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
                ++column_;
        }
        return column_;
    }

private:
    std::string_view s_;
    std::size_t pos_ = 0;
    int column_ = 1;
};

constexpr std::size_t kNoTrailer = std::string::npos;

struct OutLine {
    int depth = 0;
    std::string text;
    const Token* last = nullptr;
    const Role* lastRole = nullptr;
    bool closed = false;       // ends with a line comment or a comment that spans lines
    bool commentOnly = false;
    int firstSourceLine = 0;        // of its first code token
    bool beginsSourceLine = false;  // no code before that token on its source line
    // Comments after the code: where they begin in text (at the blank before them), and the
    // column the first of them had in the source, 0 when the line was cut from a longer one.
    std::size_t trailerAt = kNoTrailer;
    int trailerColumn = 0;
};

class LineBuilder {
public:
    LineBuilder(std::string_view source, const std::vector<Token>& toks,
                const std::vector<Role>& roles, bool capitals)
        : columns_(source), toks_(toks), roles_(roles), capitals_(capitals)
    {
    }

    // Pass 2. A comment that follows a token of its own source line stays after it; any other
    // comment stands alone on its line, at the depth of the line that follows it (of the block's
    // contents when that line closes the block). When a comment ends a line in the middle of a
    // statement, the statement goes on on the next line, one step deeper.
    std::vector<OutLine> build()
    {
        const std::vector<std::size_t> next = nextCode();
        int lastEndLine = -1;
        int lastCodeLine = -1;
        int statementDepth = 0;
        for (std::size_t i = 0; i < toks_.size(); ++i) {
            const Token& t = toks_[i];
            const Role& r = roles_[i];
            if (t.kind == TokenKind::End)
                continue;
            if (r.dropped) {
                lastCodeLine = t.endLine;
                continue;
            }
            if (isComment(t)) {
                const bool spans = t.kind == TokenKind::LineComment || t.endLine > t.line;
                if (lines_.empty() || t.line != lastEndLine) {
                    newLine(commentDepth(next[i], statementDepth));
                    lines_.back().commentOnly = true;
                }
                OutLine& line = lines_.back();
                if (!line.commentOnly && line.trailerAt == kNoTrailer && !isComment(*line.last) &&
                    blanksBetween(*line.last, *line.lastRole, t) == 1) {
                    line.trailerAt = line.text.size();
                    const bool whole = line.beginsSourceLine && line.firstSourceLine == t.line;
                    line.trailerColumn = whole ? columns_.at(t.offset) : 0;
                }
                append(t, r, commentText(t.text));
                lines_.back().closed = lines_.back().closed || spans;
            } else {
                if (r.breakBefore || lines_.empty()) {
                    statementDepth = r.depth;
                    newLine(r.depth);
                    startsAt(t, lastCodeLine);
                } else if (lines_.back().closed || lines_.back().commentOnly) {
                    newLine(statementDepth + 1);
                    startsAt(t, lastCodeLine);
                }
                lines_.back().trailerAt = kNoTrailer;  // the comments stand inside the code
                append(t, r,
                       t.kind == TokenKind::Keyword ? keywordText(t.keyword, capitals_) : t.text);
            }
            lastEndLine = t.endLine;
            if (!isComment(t))
                lastCodeLine = t.endLine;
        }
        return std::move(lines_);
    }

private:
    Columns columns_;
    const std::vector<Token>& toks_;
    const std::vector<Role>& roles_;
    bool capitals_;
    std::vector<OutLine> lines_;

    // For each token, the index of the next code token after it (toks_.size() when none).
    std::vector<std::size_t> nextCode() const
    {
        std::vector<std::size_t> next(toks_.size(), toks_.size());
        std::size_t n = toks_.size();
        for (std::size_t i = toks_.size(); i-- > 0;) {
            next[i] = n;
            const Token& t = toks_[i];
            if (!isComment(t) && t.kind != TokenKind::End && !roles_[i].dropped)
                n = i;
        }
        return next;
    }

    int commentDepth(std::size_t nextIndex, int statementDepth) const
    {
        if (nextIndex >= toks_.size())
            return 0;
        const Role& r = roles_[nextIndex];
        if (!r.breakBefore)
            return statementDepth + 1;
        return r.depth + (r.closesBlock ? 1 : 0);
    }

    void startsAt(const Token& t, int previousCodeLine)
    {
        lines_.back().firstSourceLine = t.line;
        lines_.back().beginsSourceLine = previousCodeLine < t.line;
    }

    void newLine(int depth)
    {
        lines_.emplace_back();
        lines_.back().depth = depth;
    }

    void append(const Token& t, const Role& r, const std::string& text)
    {
        OutLine& line = lines_.back();
        if (line.last)
            line.text.append(
                static_cast<std::size_t>(blanksBetween(*line.last, *line.lastRole, t)), ' ');
        line.text += text;
        line.last = &t;
        line.lastRole = &r;
    }
};

// Comments after the code keep their column when the code leaves room for them, so that
// comments aligned in the source stay aligned; a run of lines whose comments stood in one column
// moves together when one of them must go further right.
void alignTrailers(std::vector<OutLine>& lines, int step)
{
    auto codeWidth = [step](const OutLine& l) {
        return static_cast<std::size_t>(l.depth * step) +
               characters(std::string_view(l.text).substr(0, l.trailerAt));
    };
    for (std::size_t i = 0; i < lines.size();) {
        if (lines[i].trailerAt == kNoTrailer || lines[i].trailerColumn == 0) {
            ++i;
            continue;
        }
        std::size_t j = i;
        std::size_t column = static_cast<std::size_t>(lines[i].trailerColumn);
        while (j < lines.size() && lines[j].trailerAt != kNoTrailer &&
               lines[j].trailerColumn == lines[i].trailerColumn) {
            column = std::max(column, codeWidth(lines[j]) + 2);
            ++j;
        }
        for (; i < j; ++i) {
            OutLine& l = lines[i];
            const std::size_t blanks = column - 1 - codeWidth(l);
            l.text.replace(l.trailerAt, 1, std::string(blanks, ' '));
        }
    }
}

std::string render(std::vector<OutLine> lines, int step)
{
    alignTrailers(lines, step);
    std::size_t size = 0;
    for (const OutLine& l : lines)
        size += static_cast<std::size_t>(l.depth * step) + l.text.size() + 1;
    std::string out;
    out.reserve(size);
    for (const OutLine& l : lines) {
        out.append(static_cast<std::size_t>(l.depth * step), ' ');
        out += l.text;
        out += '\n';
    }
    return out;
}

// What the layout may not change: every token in order but the ";" it drops, reserved words by
// their identity, everything else by its exact text.
std::string signature(const std::vector<Token>& toks, const std::vector<Role>* roles)
{
    std::string sig;
    for (std::size_t i = 0; i < toks.size(); ++i) {
        const Token& t = toks[i];
        if (t.kind == TokenKind::End || (roles && (*roles)[i].dropped))
            continue;
        const std::string text = t.kind == TokenKind::Keyword ? std::string(keywordName(t.keyword))
                                 : isComment(t)               ? commentText(t.text)
                                                              : t.text;
        sig += static_cast<char>('A' + static_cast<int>(t.kind));
        sig += std::to_string(text.size());
        sig += ':';
        sig += text;
    }
    return sig;
}

} // namespace

FormatResult formatter(std::string_view source, int step, bool capitals)
{
    FormatResult result;
    step = std::clamp(step, kMinStep, kMaxStep);
    LexResult lexed = lex(source, LexOptions{.keepComments = true});
    if (lexed.error) {
        result.error = lexed.error;
        return result;
    }
    ParseResult parsed = parse(lexed.tokens, source);
    if (parsed.error) {
        result.error = parsed.error;
        return result;
    }

    // Only the tree's dump is kept: a long text's tree and tokens need not live twice.
    const std::string tree = dumpTree(*parsed.program);
    parsed.program.reset();
    const std::vector<Role> roles = assignRoles(lexed.tokens);
    std::string text = render(LineBuilder(source, lexed.tokens, roles, capitals).build(), step);
    const std::string words = signature(lexed.tokens, &roles);
    lexed.tokens.clear();
    lexed.tokens.shrink_to_fit();

    LexResult relexed = lex(text, LexOptions{.keepComments = true});
    ParseResult reparsed;
    if (!relexed.error)
        reparsed = parse(relexed.tokens, text);
    if (relexed.error || reparsed.error || dumpTree(*reparsed.program) != tree ||
        signature(relexed.tokens, nullptr) != words) {
        result.error = internalError(0, "l'indentation changerait l'algorithme");
        return result;
    }
    result.text = std::move(text);
    return result;
}

} // namespace orvo
