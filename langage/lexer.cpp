/*
 * Turns the UTF-8 text of an algorithm into a vector of tokens in one forward pass. lex builds a
 * Lexer whose run loop skips blanks and line ends, then lets next pick a scanner from the first
 * byte: comment, word, number, string or symbol. Each scanner moves the shared cursor i_ and the
 * line counter line_, and push cuts the token text from the span the cursor moved over. The first
 * fault ends the loop and becomes the result's error, and an End token is appended either way.
 * Several faults add a hint taken from the nearby bytes or from the previous token.
 */
#include "lexer.h"

#include <cstdint>
#include <string>

namespace orvo {

namespace {

// This is a limit in bytes of the word. It is checked only after the reserved-word lookup, so it
// applies to names alone. Accented words fail before this check, so a name that reaches it is
// ASCII and its bytes are its characters.
constexpr std::size_t kMaxNameLength = 64;
// This hint is appended when an unclosed string, or an accented word glued to a string, most
// likely comes from an apostrophe inside a quoted text that was not doubled.
constexpr const char* kDoubledApostrophe = " (une apostrophe dans une chaîne se double : 'l''arbre')";

bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
// A word may continue with ASCII letters, digits, underscore and any byte with the high bit set. A
// multi-byte UTF-8 sequence is therefore taken whole, and word checks it afterwards with
// utf8Length.
bool isWordByte(char c)
{
    return isAsciiLetter(c) || isDigit(c) || c == '_' || (static_cast<unsigned char>(c) & 0x80);
}

// Length of the UTF-8 sequence at s[i], 0 when it is not a valid one.
std::size_t utf8Length(std::string_view s, std::size_t i)
{
    // Example: é is C3 A9. Lead byte 0xC3 matches 110xxxxx, so n = 2 and cp starts at 0x03. The
    // continuation byte 0xA9 gives cp = (0x03 << 6) | 0x29 = 0xE9. That is at least 0x80, so 2 is
    // returned.
    const auto b = static_cast<unsigned char>(s[i]);
    std::size_t n;
    std::uint32_t cp;
    if (b < 0x80)
        return 1;
    if ((b & 0xE0) == 0xC0) { n = 2; cp = b & 0x1F; }
    else if ((b & 0xF0) == 0xE0) { n = 3; cp = b & 0x0F; }
    else if ((b & 0xF8) == 0xF0) { n = 4; cp = b & 0x07; }
    else return 0;
    // A sequence cut short by the end of the text is invalid.
    if (i + n > s.size())
        return 0;
    for (std::size_t k = 1; k < n; ++k) {
        const auto c = static_cast<unsigned char>(s[i + k]);
        if ((c & 0xC0) != 0x80)
            return 0;
        cp = (cp << 6) | (c & 0x3F);
    }
    // Overlong forms (a code point that would fit in fewer bytes), values above U+10FFFF and
    // UTF-16 surrogates are refused, so each accepted code point has only one spelling.
    if ((n == 2 && cp < 0x80) || (n == 3 && cp < 0x800) || (n == 4 && cp < 0x10000) ||
        cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return n;
}

// The accented Latin letters a student may type, mapped to their plain letter.
char plainLetter(std::string_view seq)
{
    // The whole sequence is compared with each entry. A letter missing from the table yields 0,
    // which accentedWord counts as unknown and shows as '?'.
    static const struct { const char* utf8; char plain; } table[] = {
        {"à", 'a'}, {"â", 'a'}, {"ä", 'a'}, {"á", 'a'}, {"é", 'e'}, {"è", 'e'}, {"ê", 'e'},
        {"ë", 'e'}, {"î", 'i'}, {"ï", 'i'}, {"í", 'i'}, {"ô", 'o'}, {"ö", 'o'}, {"ó", 'o'},
        {"ù", 'u'}, {"û", 'u'}, {"ü", 'u'}, {"ú", 'u'}, {"ç", 'c'}, {"ÿ", 'y'}, {"À", 'A'},
        {"Â", 'A'}, {"Ä", 'A'}, {"Á", 'A'}, {"É", 'E'}, {"È", 'E'}, {"Ê", 'E'}, {"Ë", 'E'},
        {"Î", 'I'}, {"Ï", 'I'}, {"Í", 'I'}, {"Ô", 'O'}, {"Ö", 'O'}, {"Ó", 'O'}, {"Ù", 'U'},
        {"Û", 'U'}, {"Ü", 'U'}, {"Ú", 'U'}, {"Ç", 'C'}, {"Ÿ", 'Y'},
    };
    for (const auto& e : table)
        if (seq == e.utf8)
            return e.plain;
    return 0;
}

class Lexer {
public:
    Lexer(std::string_view text, LexOptions options) : s_(text), options_(options)
    {
        // Starting at byte 3 skips a UTF-8 byte-order mark. Token offsets still count from the
        // start of the whole text.
        if (s_.substr(0, 3) == "\xEF\xBB\xBF")
            i_ = 3;
    }

    // The loop stops at the end of the text or at the first fault. Tokens pushed before the fault
    // stay in the result, and the End token is appended in both cases.
    LexResult run()
    {
        LexResult result;
        while (!result.error) {
            skipBlanks();
            if (i_ >= s_.size())
                break;
            result.error = next(result.tokens);
        }
        Token end;
        end.kind = TokenKind::End;
        end.line = end.endLine = line_;
        // The End token's offset is clamped to the text size.
        end.offset = i_ >= s_.size() ? s_.size() : i_;
        result.tokens.push_back(std::move(end));
        return result;
    }

private:
    std::string_view s_;
    LexOptions options_;
    std::size_t i_ = 0;
    int line_ = 1;
    int innerOpening_ = 0;  // line of the last comment holding a "/*" of its own

    // Returns NUL past the end, so a look-ahead like at(i_ + 1) == '/' needs no bounds test.
    char at(std::size_t k) const { return k < s_.size() ? s_[k] : '\0'; }

    // Steps over one line end (LF, CR LF or CR) at i_.
    bool lineEnd()
    {
        // Callers keep i_ inside the text. A CR followed by LF moves two bytes but counts one
        // line, so LF, CR LF and CR files get the same line numbers.
        if (s_[i_] == '\n') { ++i_; ++line_; return true; }
        if (s_[i_] == '\r') { i_ += at(i_ + 1) == '\n' ? 2 : 1; ++line_; return true; }
        return false;
    }

    // Skips space, tab, form feed, vertical tab and line ends, counting lines through lineEnd.
    // Comments are left for next, which either drops them or makes them tokens.
    void skipBlanks()
    {
        while (i_ < s_.size()) {
            const char c = s_[i_];
            if (c == ' ' || c == '\t' || c == '\f' || c == '\v')
                ++i_;
            else if (!lineEnd())
                return;
        }
    }

    // The token text is the bytes from start to the current cursor, so a scanner must move i_ past
    // the token before it calls push. line is the start line and endLine the current one; they
    // differ only for a block comment that spans lines.
    void push(std::vector<Token>& out, TokenKind kind, std::size_t start, int line,
              Keyword kw = Keyword::None)
    {
        Token t;
        t.kind = kind;
        t.keyword = kw;
        t.text = std::string(s_.substr(start, i_ - start));
        t.line = line;
        t.endLine = line_;
        t.offset = start;
        out.push_back(std::move(t));
    }

    // Dispatches on the first byte. A comment yields a token only when keepComments is set, and
    // each scanner returns a diagnostic instead of pushing when the token is malformed.
    std::optional<Diagnostic> next(std::vector<Token>& out)
    {
        const std::size_t start = i_;
        const int line = line_;
        const char c = s_[i_];
        if (c == '/' && at(i_ + 1) == '/') {
            // The line comment stops before the line end, which skipBlanks then consumes so the
            // line is counted.
            while (i_ < s_.size() && s_[i_] != '\n' && s_[i_] != '\r')
                ++i_;
            if (options_.keepComments)
                push(out, TokenKind::LineComment, start, line);
            return std::nullopt;
        }
        if (c == '/' && at(i_ + 1) == '*') {
            i_ += 2;
            bool inner = false;
            while (true) {
                if (i_ >= s_.size())
                    return compileError(line, "commentaire non terminé : \"*/\" attendu");
                if (s_[i_] == '*' && at(i_ + 1) == '/') {
                    i_ += 2;
                    break;
                }
                if (s_[i_] == '/' && at(i_ + 1) == '*')
                    inner = true;
                // Going through lineEnd keeps line_ right for comments that span several lines.
                if (!lineEnd())
                    ++i_;
            }
            if (inner)
                innerOpening_ = line;
            if (options_.keepComments)
                push(out, TokenKind::BlockComment, start, line);
            return std::nullopt;
        }
        // "*/" outside a comment can only be the end of a comment the student meant to nest
        // (or one already closed): "*" then "/" is never an expression.
        if (c == '*' && at(i_ + 1) == '/' && at(i_ + 2) != '*') {
            if (innerOpening_ > 0)
                return compileError(line, "\"*/\" en trop : les commentaires ne s'imbriquent pas, celui "
                                          "de la ligne " + std::to_string(innerOpening_) +
                                          " s'est fermé au premier \"*/\"");
            return compileError(line, "\"*/\" en trop : aucun commentaire n'est ouvert");
        }
        // An underscore or a non-ASCII byte is allowed to start a word here only so that word can
        // report the specific fault: an underscore name or an accented word.
        if (isAsciiLetter(c) || (static_cast<unsigned char>(c) & 0x80) || c == '_')
            return word(out);
        if (isDigit(c))
            return number(out);
        if (c == '\'')
            return string(out);
        return symbol(out);
    }

    std::optional<Diagnostic> word(std::vector<Token>& out)
    {
        const std::size_t start = i_;
        bool accented = false;
        while (i_ < s_.size() && isWordByte(s_[i_])) {
            if (static_cast<unsigned char>(s_[i_]) & 0x80) {
                const std::size_t n = utf8Length(s_, i_);
                if (n == 0)
                    return compileError(line_, "caractère invalide (le texte n'est pas en UTF-8)");
                accented = true;
                i_ += n;
            } else {
                ++i_;
            }
        }
        const std::string_view w = s_.substr(start, i_ - start);
        // When upperKey of the word is JUSQU and an apostrophe follows, the message quotes the
        // word together with the word bytes after the apostrophe and asks for JUSQUA.
        if (upperKey(w) == "JUSQU" && at(i_) == '\'') {
            std::size_t k = i_ + 1;
            while (isWordByte(at(k)))
                ++k;
            return compileError(line_, "mot " + quoted(s_.substr(start, k - start)) +
                                           " mal écrit : écrivez " + quoted("JUSQUA") + ", sans apostrophe");
        }
        if (accented) {
            // "'l'école'": the word was meant inside the string that ends just before it.
            Diagnostic d = accentedWord(w);
            // An endOffset equal to start means no blank separates the string from the accented
            // word, which is the case of a text whose inner apostrophe was not doubled.
            if (!out.empty() && out.back().kind == TokenKind::String && out.back().endOffset() == start)
                d.message += kDoubledApostrophe;
            return d;
        }
        // This check runs before the reserved-word lookup, so a leading underscore is refused
        // whatever follows it.
        if (w[0] == '_')
            return compileError(line_, "nom " + quoted(w) + " : un nom commence par une lettre");
        const Keyword kw = keywordOf(w);  // a predefined name (RACINE, TETE...) is a name
        if (kw != Keyword::None) {
            push(out, TokenKind::Keyword, start, line_, kw);
            return std::nullopt;
        }
        // The length limit is checked only after a reserved word has been ruled out.
        if (w.size() > kMaxNameLength)
            return compileError(line_, "nom " + quoted(w) + " trop long : au plus 64 caractères");
        push(out, TokenKind::Name, start, line_);
        return std::nullopt;
    }

    Diagnostic accentedWord(std::string_view w) const
    {
        // Builds the word's plain spelling, with each known accented letter replaced by its plain
        // letter and each unknown one by '?'. The message is then chosen in order: a suggestion
        // from orvoInstead, a reserved word written with an accent, a lone unexpected character,
        // or an accented name. Example: € is three bytes and not in the table, so known is false,
        // w.size() equals utf8Length(w, 0), and it is reported as an unexpected character.
        std::string plain;
        bool known = true;
        for (std::size_t k = 0; k < w.size();) {
            const std::size_t n = utf8Length(w, k);
            if (n == 1) {
                plain += w[k];
            } else {
                const char p = plainLetter(w.substr(k, n));
                if (!p) known = false;
                plain += p ? p : '?';
            }
            k += n;
        }
        if (known && !orvoInstead(plain).empty())
            return compileError(line_, "mot " + quoted(w) + " inconnu : " + std::string(orvoInstead(plain)));
        if (known && keywordOf(plain) != Keyword::None)
            return compileError(line_, "mot " + quoted(w) + " mal écrit : les mots réservés ne prennent "
                                       "pas d'accent, écrivez " + quoted(plain));
        // A word made of a single multi-byte character is reported as a stray character, not as a
        // name.
        if (w.size() == utf8Length(w, 0))
            return compileError(line_, "caractère " + quoted(w) + " inattendu");
        return compileError(line_, "nom " + quoted(w) + " : les noms ne prennent pas d'accent");
    }

    std::optional<Diagnostic> number(std::vector<Token>& out)
    {
        // Scans a number. An integer is digits only. A real needs digits on both sides of the
        // point, and an exponent is allowed only after the fraction. "1..10" leaves the integer 1
        // followed by a DotDot token. Example: in 2.5E-9 the fraction is 5, k skips the '-', 9 is
        // a digit, so the exponent is taken. In 2.5e the exponent is left unread, and the e then
        // fails the word-byte test below.
        const std::size_t start = i_;
        while (isDigit(at(i_)))
            ++i_;
        TokenKind kind = TokenKind::Integer;
        if (at(i_) == '.' && isDigit(at(i_ + 1))) {
            kind = TokenKind::Real;
            ++i_;
            while (isDigit(at(i_)))
                ++i_;
            // Exponent: 1.0e24, 2.5E-9 (the executor writes very large and small reals so).
            if (at(i_) == 'e' || at(i_) == 'E') {
                std::size_t k = i_ + 1;
                if (at(k) == '+' || at(k) == '-')
                    ++k;
                if (isDigit(at(k))) {
                    i_ = k;
                    while (isDigit(at(i_)))
                        ++i_;
                }
            }
        } else if (at(i_) == '.' && at(i_ + 1) != '.') {
            // "3." or "3.x": the point of a real needs a digit after it ("1..10" are bounds).
            const std::string digits(s_.substr(start, i_ - start));
            // Example: 3.x skips the point and the word bytes x, quotes 3.x as badly written and
            // suggests 3.0.
            ++i_;
            while (isWordByte(at(i_)))
                ++i_;
            return compileError(line_, "nombre " + quoted(s_.substr(start, i_ - start)) +
                                           " mal écrit : un REEL a un chiffre de chaque côté du point, "
                                           "écrivez par exemple " + quoted(digits + ".0"));
        }
        // A letter, underscore or non-ASCII byte glued to a number makes it malformed. Example: in
        // 1e5, digitsEnd is at the e, written is 1e5, mantissa is 1, rest is 5, and the message
        // suggests 1.0e5. In 1e-5 the scan stops at the minus, rest is empty, and the plain
        // message is used.
        if (isWordByte(at(i_))) {
            const std::size_t digitsEnd = i_;
            const bool exponent = kind == TokenKind::Integer && (at(i_) == 'e' || at(i_) == 'E');
            while (isWordByte(at(i_)))
                ++i_;
            const std::string written(s_.substr(start, i_ - start));
            const std::string mantissa(s_.substr(start, digitsEnd - start));
            const std::string rest = written.substr(mantissa.size() + 1);
            if (exponent && !rest.empty() && rest.find_first_not_of("0123456789") == std::string::npos)
                return compileError(line_, "nombre " + quoted(written) + " mal écrit : l'exposant suit un "
                                               "REEL à point, écrivez " + quoted(mantissa + ".0e" + rest));
            return compileError(line_, "nombre " + quoted(written) + " mal écrit");
        }
        push(out, kind, start, line_);
        return std::nullopt;
    }

    std::optional<Diagnostic> string(std::vector<Token>& out)
    {
        // The opening apostrophe is included in the token. A doubled apostrophe stays inside the
        // string, and the raw span, both apostrophes included, becomes the token text. A line end
        // or the end of the text before the closing apostrophe is a fault, so a string never spans
        // lines.
        const std::size_t start = i_++;
        while (true) {
            if (i_ >= s_.size() || s_[i_] == '\n' || s_[i_] == '\r') {
                // "'l'arbre'": an apostrophe right after a letter was likely meant inside a string.
                const bool afterLetter = start > 0 && (isAsciiLetter(s_[start - 1]) ||
                                                       (static_cast<unsigned char>(s_[start - 1]) & 0x80));
                // afterLetter tests the byte just before the opening apostrophe, as in l'arbre.
                return compileError(line_, std::string("chaîne non terminée : l'apostrophe de fin manque sur la ligne") +
                                               (afterLetter ? kDoubledApostrophe : ""));
            }
            if (s_[i_] == '\'') {
                if (at(i_ + 1) == '\'') {
                    i_ += 2;
                    continue;
                }
                ++i_;
                break;
            }
            // Each character is checked as UTF-8 and stepped over whole. After that, control bytes
            // other than tab are refused.
            const std::size_t n = utf8Length(s_, i_);
            if (n == 0)
                return compileError(line_, "caractère invalide dans une chaîne (le texte n'est pas en UTF-8)");
            if (static_cast<unsigned char>(s_[i_]) < 0x20 && s_[i_] != '\t')
                return compileError(line_, "caractère de contrôle dans une chaîne");
            i_ += n;
        }
        push(out, TokenKind::String, start, line_);
        return std::nullopt;
    }

    std::optional<Diagnostic> symbol(std::vector<Token>& out)
    {
        // The byte after c decides the two-byte tokens: ":=", "..", "<>", "<=" and ">=" set len to
        // 2, and all other symbols use one byte.
        const std::size_t start = i_;
        const char c = s_[i_];
        const char d = at(i_ + 1);
        TokenKind kind;
        std::size_t len = 1;
        switch (c) {
        case ':': kind = d == '=' ? TokenKind::Assign : TokenKind::Colon; len = d == '=' ? 2 : 1; break;
        case ';': kind = TokenKind::Semicolon; break;
        case ',': kind = TokenKind::Comma; break;
        case '.': kind = d == '.' ? TokenKind::DotDot : TokenKind::Dot; len = d == '.' ? 2 : 1; break;
        case '(': kind = TokenKind::LParen; break;
        case ')': kind = TokenKind::RParen; break;
        case '[': kind = TokenKind::LBracket; break;
        case ']': kind = TokenKind::RBracket; break;
        case '^': kind = TokenKind::Caret; break;
        case '=': kind = TokenKind::Equal; break;
        case '<':
            if (d == '>') { kind = TokenKind::NotEqual; len = 2; }
            else if (d == '=') { kind = TokenKind::LessEqual; len = 2; }
            else kind = TokenKind::Less;
            break;
        case '>':
            if (d == '=') { kind = TokenKind::GreaterEqual; len = 2; }
            else kind = TokenKind::Greater;
            break;
        case '+': kind = TokenKind::Plus; break;
        case '-': kind = TokenKind::Minus; break;
        case '*': kind = TokenKind::Star; break;
        case '/': kind = TokenKind::Slash; break;
        default: {
            // Any other byte is a fault. Invalid UTF-8, control bytes and DEL are reported by
            // their numeric code. Other characters are quoted whole.
            const std::size_t n = utf8Length(s_, i_);
            if (n == 0 || static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
                return compileError(line_, "caractère invalide (code " +
                                               std::to_string(static_cast<unsigned char>(c)) + ")");
            return compileError(line_, "caractère " + quoted(s_.substr(i_, n)) + " inattendu");
        }
        }
        i_ += len;
        push(out, kind, start, line_);
        return std::nullopt;
    }
};

} // namespace

LexResult lex(std::string_view text, LexOptions options)
{
    // A fresh Lexer is built for each call, so no state carries from one text to the next.
    return Lexer(text, options).run();
}

} // namespace orvo
