// Indenter X step OUI|NON -h
// Rewrites the algorithm X in its canonical layout (indentation step 1 to 12 blanks, reserved
// words in capitals with OUI). Whatever happens, "F_erreur.txt" is written in X's folder. X is
// replaced only once the new text is whole on disk; where its folder refuses a temporary file it
// is rewritten in place, and a failure says whether X is still as it was.
#include "formateur.h"
#include "outcome.h"

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <new>
#include <optional>
#include <string>
#include <string_view>

namespace {

// The longest text accepted, as for the executor: far beyond any algorithm a student writes.
constexpr std::uintmax_t kMaxSourceBytes = 8 * 1024 * 1024;

const char* const kUsage = "usage : Indenter X pas OUI|NON -h (pas de 1 à 12)";

std::string folderOf(const std::string& path)
{
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    return folder.empty() ? std::string(".") : folder.string();
}

std::optional<int> stepOf(std::string_view word)
{
    if (word.empty() || word.size() > 2)
        return std::nullopt;
    int value = 0;
    for (char c : word) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value < orvo::kMinStep || value > orvo::kMaxStep)
        return std::nullopt;
    return value;
}

std::string wordsFault(int argc, char** argv)
{
    std::string all;
    for (int k = 2; k < argc; ++k) {
        if (k > 2)
            all += ' ';
        all += argv[k];
    }
    return "mots de commande " + orvo::quoted(all) + " incorrects : attendus \"pas OUI|NON -h\""
           " (pas de 1 à 12)";
}

std::optional<std::string> readFile(const std::string& path)
{
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        return std::nullopt;
    return text;
}

// Why X could not be rewritten, and whether it is still as it was: the user's text is in the
// editor either way, but a file that may be damaged must be saved again from there.
std::string rewriteFailure(const std::string& path, const orvo::ReplaceResult& r)
{
    std::string s = "impossible de réécrire " + orvo::quoted(path) + " : " + orvo::writeFailureText(r.error);
    if (r.formerKept)
        s += " ; le fichier est resté tel qu'il était";
    else
        s += " ; le fichier est peut-être abîmé : enregistrez de nouveau le texte de l'éditeur";
    return s;
}

std::optional<orvo::Diagnostic> indent(const std::string& path, int step, bool capitals)
{
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (!ec && size > kMaxSourceBytes)
        return orvo::compileError(1, "algorithme trop long : le fichier dépasse 8 Mo");
    const std::optional<std::string> source = readFile(path);
    if (!source)
        return orvo::runtimeError(0, "fichier de l'algorithme " + orvo::quoted(path) +
                                         " introuvable ou illisible");
    if (source->size() > kMaxSourceBytes)
        return orvo::compileError(1, "algorithme trop long : le fichier dépasse 8 Mo");
    orvo::FormatResult formatted = orvo::formatter(*source, step, capitals);
    if (formatted.error)
        return formatted.error;
    if (formatted.text == *source)
        return std::nullopt;  // already in its layout: nothing to risk on a full disk
    const orvo::ReplaceResult written = orvo::replaceFile(path, formatted.text, &*source);
    if (written.error != 0)
        return orvo::runtimeError(0, rewriteFailure(path, written));
    return std::nullopt;
}

} // namespace

int main(int argc, char** argv)
{
    // Past a file-size limit a write must fail and be reported, not end the program unseen.
    std::signal(SIGXFSZ, SIG_IGN);
    if (argc < 2 || argv[1][0] == '\0') {
        std::fprintf(stderr, "Indenter : le nom du fichier de l'algorithme manque\n%s\n", kUsage);
        return 3;
    }
    const std::string path = argv[1];
    orvo::OutcomeReserve reserve(folderOf(path));  // before the new text takes the disk's space
    std::optional<orvo::Diagnostic> outcome;
    const std::optional<int> step = argc == 5 ? stepOf(argv[2]) : std::nullopt;
    const std::string_view keywords = argc == 5 ? argv[3] : "";
    if (argc != 5 || !step || (keywords != "OUI" && keywords != "NON") ||
        std::string_view(argv[4]) != "-h") {
        outcome = orvo::runtimeError(0, wordsFault(argc, argv));
    } else {
        try {
            outcome = indent(path, *step, keywords == "OUI");
        } catch (const std::bad_alloc&) {
            outcome = orvo::internalError(0, "mémoire épuisée");
        } catch (const std::exception& e) {
            outcome = orvo::internalError(0, e.what());
        }
    }
    int error = 0;
    if (!orvo::writeOutcome(folderOf(path), outcome, &error, &reserve)) {
        std::fprintf(stderr, "Indenter : impossible d'écrire le compte rendu F_erreur.txt dans %s : %s\n",
                     folderOf(path).c_str(), orvo::writeFailureText(error).c_str());
        return 3;
    }
    return outcome ? outcome->code() : 1;
}
