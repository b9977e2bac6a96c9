#pragma once
// The words of the language as the lexer delivers them.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace orvo {

enum class TokenKind : std::uint8_t {
    Name,         // a name (not reserved; the predefined names of the built-ins are names)
    Keyword,      // a reserved word: see Keyword
    Integer,      // 42
    Real,         // 3.14
    String,       // 'l''arbre' (text keeps the apostrophes)
    Assign,       // :=
    Colon,        // :
    Semicolon,    // ;
    Comma,        // ,
    Dot,          // .
    DotDot,       // ..
    LParen,       // (
    RParen,       // )
    LBracket,     // [
    RBracket,     // ]
    Caret,        // ^
    Equal,        // =
    NotEqual,     // <>
    Less,         // <
    LessEqual,    // <=
    Greater,      // >
    GreaterEqual, // >=
    Plus,         // +
    Minus,        // -
    Star,         // *
    Slash,        // /
    LineComment,  // // ... (only with LexOptions::keepComments)
    BlockComment, // /* ... */ (only with LexOptions::keepComments)
    End,          // end of the text
    LineEnd,      // never lexed: the parser's stand-in for a line end that ends a statement
};

// Reserved words, in the order of the language's list, then the built-in routines: their
// predefined names are lexed as names, and a declaration may hide them.
enum class Keyword : std::uint8_t {
    None,
    SOIT, DEBUT, FIN, TYPE, ENTIER, REEL, BOOLEEN, CAR, CHAINE, TABLEAU, DE, STRUCTURE,
    FINSTRUCTURE, POINTEUR, VERS, PILE, FILE, ACTION, FONCTION, VAR, SI, ALORS, SINON, FINSI,
    TANTQUE, FAIRE, FINTANTQUE, POUR, JUSQUA, PAS, FINPOUR, APPEL, LIRE, ECRIRE, ET, OU, NON,
    DIV, MOD, VRAI, FAUX, NIL,
    ALLOUER, LIBERER, EMPILER, DEPILER, ENFILER, DEFILER, ABS,
    RACINE, ENT, ALEA, LONG, SOMMET, TETE, PILEVIDE, FILEVIDE,
};

struct Token {
    TokenKind kind = TokenKind::End;
    Keyword keyword = Keyword::None;
    std::string text;        // exact spelling in the source
    int line = 1;            // line of the first character
    int endLine = 1;         // line of the last character (block comments may span lines)
    std::size_t offset = 0;  // byte offset of the first character

    bool is(Keyword k) const { return kind == TokenKind::Keyword && keyword == k; }
    std::size_t endOffset() const { return offset + text.size(); }
};

// Keyword of an ASCII word, any case; Keyword::None when it is not reserved.
Keyword keywordOf(std::string_view word);
// The built-in routine a predefined name stands for, any case; Keyword::None for other words.
Keyword builtinOf(std::string_view word);
// The built-ins used as statements: ALLOUER LIBERER EMPILER DEPILER ENFILER DEFILER.
bool isBuiltinStatement(Keyword k);
// The reserved word or predefined name in capitals.
std::string_view keywordName(Keyword k);
// Upper-case ASCII copy: the key under which names are compared.
std::string upperKey(std::string_view word);
// For a word of other pseudo-codes that Orvo writes otherwise (REPETER, SINONSI; any case),
// what Orvo writes, to follow a message; empty for any other word.
std::string_view orvoInstead(std::string_view word);
// How a token is named in messages: its spelling, or "fin du texte".
std::string describe(const Token& t);

} // namespace orvo
