/*
 * Maps words to reserved words and built-in routine names through one table indexed by Keyword. It
 * also builds the texts that messages use: a token's quoted spelling cut to a readable length, and
 * advice for words that other pseudo-codes spell otherwise.
 */
#include "token.h"

#include "diagnostic.h"

#include <array>

namespace orvo {

namespace {

// Entry i is the spelling of Keyword i, so this order must follow the enum exactly. Entry 0
// belongs to Keyword::None and lies outside both searched ranges.
constexpr std::array<std::string_view, 58> kNames = {
    "", "SOIT", "DEBUT", "FIN", "TYPE", "ENTIER", "REEL", "BOOLEEN", "CAR", "CHAINE", "TABLEAU",
    "DE", "STRUCTURE", "FINSTRUCTURE", "POINTEUR", "VERS", "PILE", "FILE", "ACTION", "FONCTION",
    "VAR", "SI", "ALORS", "SINON", "FINSI", "TANTQUE", "FAIRE", "FINTANTQUE", "POUR", "JUSQUA",
    "PAS", "FINPOUR", "APPEL", "LIRE", "ECRIRE", "ET", "OU", "NON", "DIV", "MOD", "VRAI", "FAUX",
    "NIL", "ALLOUER", "LIBERER", "EMPILER", "DEPILER", "ENFILER", "DEFILER", "ABS", "RACINE",
    "ENT", "ALEA", "LONG", "SOMMET", "TETE", "PILEVIDE", "FILEVIDE",
};

// Entries before ALLOUER are reserved words; entries from ALLOUER to the end are built-in
// routines.
constexpr std::size_t kFirstBuiltin = static_cast<std::size_t>(Keyword::ALLOUER);

Keyword lookUp(std::string_view word, std::size_t from, std::size_t to)
{
    // No entry is longer than 12 characters (FINSTRUCTURE), so a longer word cannot match and is
    // never upper-cased.
    if (word.size() > 12)
        return Keyword::None;
    const std::string key = upperKey(word);
    for (std::size_t i = from; i < to; ++i)
        if (kNames[i] == key)
            return static_cast<Keyword>(i);
    return Keyword::None;
}

} // namespace

std::string upperKey(std::string_view word)
{
    std::string s(word);
    for (char& c : s)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return s;
}

Keyword keywordOf(std::string_view word)
{
    return lookUp(word, 1, kFirstBuiltin);
}

Keyword builtinOf(std::string_view word)
{
    return lookUp(word, kFirstBuiltin, kNames.size());
}

bool isBuiltinStatement(Keyword k)
{
    switch (k) {
    case Keyword::ALLOUER: case Keyword::LIBERER: case Keyword::EMPILER: case Keyword::DEPILER:
    case Keyword::ENFILER: case Keyword::DEFILER:
        return true;
    default:
        return false;
    }
}

// k must be a Keyword value, since it indexes the table with no check.
std::string_view keywordName(Keyword k)
{
    return kNames[static_cast<std::size_t>(k)];
}

std::string_view orvoInstead(std::string_view word)
{
    const std::string key = upperKey(word);
    if (key == "REPETER")
        return "Orvo n'a pas de boucle REPETER ... JUSQUA, écrivez TANTQUE condition FAIRE ... FINTANTQUE";
    if (key == "SINONSI")
        return "Orvo écrit \"SINON SI\", en deux mots, et ce SI se ferme par son propre \"FINSI\"";
    return {};
}

std::string describe(const Token& t)
{
    if (t.kind == TokenKind::End)
        return "fin du texte";
    if (t.kind == TokenKind::LineEnd)
        return "fin de ligne";
    std::string text = t.text;
    if (text.size() > 40) {
        std::size_t n = 40;
        // Steps back from byte 40 while that byte is a UTF-8 continuation byte (10xxxxxx), so the
        // cut never splits a character. Since the text is longer than 40 bytes, text[40] exists.
        while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80)
            --n;
        text = text.substr(0, n) + "...";
    }
    return quoted(text);
}

} // namespace orvo
