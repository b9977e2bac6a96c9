// The indenter's tests.
//  1. Golden pairs in cas/: <case>.entree is indented as <case>.<step>.<OUI|NON>.sortie says,
//     or refused with the outcome line of <case>.erreur; every expected output is stable.
//  2. Properties over every algorithm of the repository (cas/, installation/Exemples/*.Txt,
//     tests/langage/): for every step and both cases the result parses to the same tree, keeps
//     every word, literal and comment in order, is stable, does not depend on the line ends,
//     and runs with the same results as the original (when the Executer is built).
//  3. The Indenter program: its words, its outcome file, the file rewritten or left as it was,
//     bad and huge inputs.
#include "ast.h"
#include "formateur.h"
#include "lexer.h"
#include "parser.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Fixture paths and both external programs are resolved from these build-given roots.
const fs::path kSource = TALVENOR_SOURCE_DIR;
const fs::path kInstall = TALVENOR_INSTALL_DIR;
const fs::path kCases = kSource / "tests/indenteur/cas";

// Every check reports here instead of stopping, so one run lists all failures; main turns a
// nonzero count into exit status 1.
int failures = 0;

void fail(const std::string& where, const std::string& what)
{
    ++failures;
    std::cout << "ECHEC " << where << " : " << what << "\n";
}

std::string readFile(const fs::path& p)
{
    // Binary mode keeps CR bytes, which the line-end checks rely on; a missing file reads as an
    // empty string, which callers take as an absent outcome file.
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void writeFile(const fs::path& p, const std::string& text)
{
    std::ofstream(p, std::ios::binary) << text;
}

// Regular files directly in folder, or in every subfolder when recursive, whose names end with
// suffix, sorted for a stable report order; a missing folder gives an empty list and an empty
// suffix matches every file.
std::vector<fs::path> filesIn(const fs::path& folder, const std::string& suffix, bool recursive)
{
    std::vector<fs::path> out;
    std::error_code ec;
    if (!fs::is_directory(folder, ec))
        return out;
    auto take = [&](const fs::directory_entry& e) {
        const std::string name = e.path().filename().string();
        // The size test comes first so that name.size() - suffix.size() cannot wrap below zero.
        if (e.is_regular_file() && name.size() >= suffix.size() &&
            name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
            out.push_back(e.path());
    };
    if (recursive)
        for (const auto& e : fs::recursive_directory_iterator(folder))
            take(e);
    else
        for (const auto& e : fs::directory_iterator(folder))
            take(e);
    std::sort(out.begin(), out.end());
    return out;
}

// First line where two texts differ, for the report.
std::string firstDifference(const std::string& got, const std::string& want)
{
    std::istringstream g(got), w(want);
    std::string lg, lw;
    for (int n = 1;; ++n) {
        const bool hg = static_cast<bool>(std::getline(g, lg));
        const bool hw = static_cast<bool>(std::getline(w, lw));
        // Both texts ended with every line equal, so they differ only in a final LF: "a\n" and "a"
        // both read as the single line "a".
        if (!hg && !hw)
            return "(fins de ligne)";
        // A CR stays in the line read by getline, so "a\r\n" against "a\n" is reported here as a
        // line difference; hg != hw catches one text being longer, shown as <fin>.
        if (lg != lw || hg != hw)
            return "ligne " + std::to_string(n) + " : obtenu \"" + (hg ? lg : "<fin>") +
                   "\", attendu \"" + (hw ? lw : "<fin>") + "\"";
    }
}

// Replaces each LF with end; callers pass only texts without CR, so the result uses one line end
// throughout.
std::string withLineEnds(const std::string& text, const std::string& end)
{
    std::string out;
    for (char c : text) {
        if (c == '\n')
            out += end;
        else
            out += c;
    }
    return out;
}

std::string lineEndsToLf(const std::string& text)
{
    std::string out;
    // CR LF and a lone CR both become LF: "a\r\nb\rc" gives "a\nb\nc", the CR of a pair being
    // dropped and its LF kept on the next pass.
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r')
            out += text[i];
        else if (i + 1 >= text.size() || text[i + 1] != '\n')
            out += '\n';
    }
    return out;
}

// The words of a text as the parser sees them, comments included, without ";": what the layout
// may not lose, duplicate or move. Comments compare with their line ends made LF.
std::vector<std::string> words(const std::string& text)
{
    std::vector<std::string> out;
    // keepComments makes comments tokens, so a layout that drops, doubles or moves one changes the
    // list.
    for (const orvo::Token& t : orvo::lex(text, {.keepComments = true}).tokens) {
        // Semicolons are left out, so the layout may add or remove them freely; End only marks the
        // end of input.
        if (t.kind == orvo::TokenKind::Semicolon || t.kind == orvo::TokenKind::End)
            continue;
        if (t.kind == orvo::TokenKind::Keyword) {
            // A keyword compares by keywordName rather than by its text, so spellings that lex to
            // the same keyword compare equal whatever the case option.
            out.push_back("mot " + std::string(orvo::keywordName(t.keyword)));
            continue;
        }
        // Other tokens compare as kind number plus text, so a literal turned into a name, or a
        // changed text, is caught.
        out.push_back(std::to_string(static_cast<int>(t.kind)) + " " + lineEndsToLf(t.text));
    }
    return out;
}

std::optional<std::string> treeOf(const std::string& text)
{
    orvo::ParseResult r = orvo::parseText(text);
    if (r.error)
        return std::nullopt;
    // The tree dump is the form compared before and after layout; nullopt marks a text that does
    // not parse.
    return orvo::dumpTree(*r.program);
}

// Runs a program without a shell and waits for it; returns its exit status.
int runProgram(const fs::path& program, const std::vector<std::string>& args)
{
    const pid_t pid = ::fork();
    // The child builds argv from copies because execv needs non-const char*; if execv fails,
    // _exit(127) ends it without running the parent's destructors or flushing its buffers.
    if (pid == 0) {
        std::vector<char*> argv;
        std::string name = program.string();
        argv.push_back(name.data());
        std::vector<std::string> copy = args;
        for (std::string& a : copy)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        ::execv(name.c_str(), argv.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A child ended by a signal gives 128; callers ignore the status and judge by the files left
    // behind.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
}

// A scratch folder under the system temp directory, named with the process id and a tag; any
// leftover is removed first, and the folder goes with everything in it when the object is
// destroyed.
class TempFolder {
public:
    explicit TempFolder(const std::string& name)
        : path_(fs::temp_directory_path() / ("tst_indenteur." + std::to_string(::getpid()) + "." + name))
    {
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~TempFolder() { fs::remove_all(path_); }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// ---- 1. golden pairs ----

std::string outcomeLine(const orvo::Diagnostic& d)
{
    // Diagnostic code and line separated by a space, the form of a .erreur file's first line, e.g.
    // "2 3".
    return std::to_string(d.code()) + " " + std::to_string(d.line);
}

void goldenPairs()
{
    for (const fs::path& input : filesIn(kCases, ".entree", false)) {
        const std::string name = input.stem().string();
        const std::string source = readFile(input);
        int expectations = 0;
        for (const fs::path& expected : filesIn(kCases, ".sortie", false)) {
            // <case>.<step>.<OUI|NON>.sortie
            const std::string file = expected.filename().string();
            // rfind at position 0 is a prefix test.
            if (file.rfind(name + ".", 0) != 0)
                continue;
            // For case "boucle" and file "boucle.4.OUI.sortie", parts reads "4.OUI.sortie", giving
            // stepText "4" and caseText "OUI".
            std::istringstream parts(file.substr(name.size() + 1));
            std::string stepText, caseText;
            std::getline(parts, stepText, '.');
            std::getline(parts, caseText, '.');
            // For case "boucle", the file "boucle.lente.4.OUI.sortie" gives stepText "lente" and
            // remainder "OUI.sortie", so it is skipped here.
            if (parts.str().substr(stepText.size() + caseText.size() + 2) != "sortie" ||
                stepText.find_first_not_of("0123456789") != std::string::npos)
                continue;  // belongs to another case whose name starts like this one
            ++expectations;
            const int step = std::stoi(stepText);
            // Any case text other than "OUI" means lower case.
            const bool capitals = caseText == "OUI";
            const std::string want = readFile(expected);
            const orvo::FormatResult got = orvo::formatter(source, step, capitals);
            if (got.error) {
                fail(file, "refusé : " + got.error->message);
                continue;
            }
            if (got.text != want)
                fail(file, firstDifference(got.text, want));
            // The expected output must itself be a fixed point: formatting it again must return it
            // unchanged.
            const orvo::FormatResult again = orvo::formatter(want, step, capitals);
            if (again.error || again.text != want)
                fail(file, "la sortie attendue n'est pas stable");
        }
        const fs::path error = kCases / (name + ".erreur");
        if (fs::exists(error)) {
            ++expectations;
            // The first line of the outcome; the message is the parser's own.
            std::string want = readFile(error);
            want = want.substr(0, want.find('\n'));
            // A refused case is formatted at step 4 with capitals; the step and case do not appear
            // in the .erreur name.
            const orvo::FormatResult got = orvo::formatter(source, 4, true);
            const orvo::ParseResult parsed = orvo::parseText(source);
            // In order: the input must be refused, give the expected code and line, and carry
            // exactly the message the parser gives for the same text.
            if (!got.error)
                fail(error.filename().string(), "accepté");
            else if (outcomeLine(*got.error) != want)
                fail(error.filename().string(), "obtenu \"" + outcomeLine(*got.error) + "\"");
            else if (!parsed.error || parsed.error->message != got.error->message)
                fail(error.filename().string(), "message différent de celui du langage");
        }
        // An input with neither .sortie nor .erreur counts as a failure, so no case goes untested.
        if (expectations == 0)
            fail(input.filename().string(), "aucune sortie attendue (.sortie ou .erreur)");
    }
}

// ---- 2. properties ----

struct Algorithm {
    std::string name;
    std::string text;
};

std::vector<Algorithm> repositoryAlgorithms()
{
    std::vector<fs::path> files = filesIn(kCases, ".entree", false);
    for (const fs::path& p : filesIn(kSource / "installation/Exemples", ".Txt", false))
        files.push_back(p);
    // An empty suffix takes every file under tests/langage, expectation files included; the parse
    // filter below drops what is not an algorithm.
    for (const fs::path& p : filesIn(kSource / "tests/langage", "", true))
        files.push_back(p);
    std::vector<Algorithm> out;
    for (const fs::path& p : files) {
        std::string text = readFile(p);
        // Only texts that parse are kept; this is what lets layoutProperties dereference treeOf
        // without a check.
        if (treeOf(text))  // expectation files and faulty algorithms are not inputs here
            out.push_back({fs::relative(p, kSource).string(), std::move(text)});
    }
    return out;
}

void layoutProperties(const Algorithm& a)
{
    const std::string tree = *treeOf(a.text);
    const std::vector<std::string> original = words(a.text);
    // Every step from kMinStep to kMaxStep, each with capitals and without.
    for (int step = orvo::kMinStep; step <= orvo::kMaxStep; ++step) {
        for (bool capitals : {true, false}) {
            const std::string where = a.name + " (" + std::to_string(step) + (capitals ? " OUI)" : " NON)");
            const orvo::FormatResult r = orvo::formatter(a.text, step, capitals);
            if (r.error) {
                fail(where, "refusé : " + r.error->message);
                continue;
            }
            // The optionals are compared, so output that no longer parses yields nullopt and is
            // reported as a changed tree.
            if (treeOf(r.text) != tree)
                fail(where, "l'arbre syntaxique change");
            if (words(r.text) != original)
                fail(where, "un mot, un littéral ou un commentaire est perdu, doublé ou déplacé");
            const orvo::FormatResult again = orvo::formatter(r.text, step, capitals);
            if (again.error || again.text != r.text)
                fail(where, "une seconde indentation change le texte : " +
                                (again.error ? again.error->message : firstDifference(again.text, r.text)));
            // Only LF-only inputs are varied, because withLineEnds rewrites LF alone; the CR LF
            // and CR versions must give exactly the LF result r.text.
            if (a.text.find('\r') == std::string::npos) {
                for (const char* end : {"\r\n", "\r"}) {
                    const orvo::FormatResult other = orvo::formatter(withLineEnds(a.text, end), step, capitals);
                    if (other.error || other.text != r.text)
                        fail(where, std::string("le résultat dépend des fins de ligne ") +
                                        (end[1] ? "CR LF" : "CR"));
                }
            }
        }
    }
}

// code is the first word of F_erreur.txt and results the contents of Resultats.vrx; an empty code
// means no outcome file was written.
struct RunOutcome {
    std::string code;
    std::string results;
};

RunOutcome execute(const fs::path& executer, const std::string& text, const std::string& tag)
{
    // Each run writes the text as F_A_X in its own fresh folder and passes the Executer fixed
    // words; only the files it leaves are read.
    TempFolder folder("execution." + tag);
    const fs::path x = folder.path() / "F_A_X";
    writeFile(x, text);
    runProgram(executer, {x.string(), "F", "F", "2", "-h", "20261215"});
    const std::string outcome = readFile(folder.path() / "F_erreur.txt");
    // Up to the first space; with no space, find gives npos and the whole text is kept.
    return {outcome.substr(0, outcome.find(' ')), readFile(folder.path() / "Resultats.vrx")};
}

void sameExecution(const std::vector<Algorithm>& algorithms)
{
    const fs::path executer = kInstall / "Executer/Executer";
    // A missing Executer skips this comparison without counting a failure, unlike a missing
    // Indenter.
    if (::access(executer.c_str(), X_OK) != 0) {
        std::cout << "Executer absent (" << executer.string()
                  << ") : la comparaison des exécutions est sautée\n";
        return;
    }
    // One indented variant per algorithm, the step and case changing from one to the next.
    int compared = 0;
    for (std::size_t i = 0; i < algorithms.size(); ++i) {
        const Algorithm& a = algorithms[i];
        // The step rises by one from algorithm to algorithm, starting at kMinStep and going back
        // to it every kMaxStep algorithms, while capitals alternate, so one run per algorithm
        // still covers many combinations.
        const int step = orvo::kMinStep + static_cast<int>(i % orvo::kMaxStep);
        const bool capitals = i % 2 == 0;
        const orvo::FormatResult r = orvo::formatter(a.text, step, capitals);
        if (r.error)
            continue;  // reported by the layout properties
        const RunOutcome before = execute(executer, a.text, "avant");
        const RunOutcome after = execute(executer, r.text, "apres");
        ++compared;
        // An empty code means the original run left no outcome file, so nothing can be compared.
        if (before.code.empty())
            fail(a.name, "l'Executer n'a pas écrit F_erreur.txt");
        else if (after.code != before.code || after.results != before.results)
            fail(a.name + " (" + std::to_string(step) + (capitals ? " OUI)" : " NON)"),
                 "l'exécution indentée diffère (code " + before.code + " puis " + after.code + ")");
    }
    std::cout << compared << " exécutions comparées\n";
}

// ---- 3. the Indenter program ----

struct ProgramCase {
    const char* name;
    std::string text;
    std::vector<std::string> words;  // after X
    std::string outcome;             // line 1 expected; ending in a blank: its beginning
    // When true, X must end up as the formatter's text for words[0] and words[1]; otherwise X must
    // keep its bytes.
    bool rewritten;
};

// depth openers followed by depth closers: nested(3, "(", ")") gives "((()))".
std::string nested(int depth, const std::string& open, const std::string& close)
{
    std::string s;
    for (int i = 0; i < depth; ++i)
        s += open;
    for (int i = 0; i < depth; ++i)
        s += close;
    return s;
}

// Deterministic pseudo-random bytes from a fixed seed, so the case is identical on every run; each
// byte is bits 16 to 23 of the state.
std::string garbage(std::size_t size)
{
    std::string s(size, '\0');
    unsigned v = 12345;
    for (char& c : s) {
        v = v * 1103515245u + 12345u;
        c = static_cast<char>(v >> 16);
    }
    return s;
}

std::vector<ProgramCase> programCases()
{
    const std::string valid = "soit n : entier\ndebut\nlire(n) ; si n > 0 alors ecrire(n) finsi\nfin\n";
    const std::string faulty = "debut\nsi vrai alors\nfin\n";
    std::string longString = "DEBUT\nECRIRE('" + std::string(1'000'000, 'a') + "')\nFIN\n";
    std::string huge = "DEBUT\n";
    // Lines of about 1000 bytes are added until the text passes 8 MiB, for the "fichier trop long"
    // case.
    while (huge.size() <= 8 * 1024 * 1024)
        huge += "// " + std::string(1000, 'x') + "\n";
    huge += "FIN\n";
    // Expected outcomes: "1 0" for the rewritten cases, "2" followed by a line for refused texts,
    // "3 0" for bad words; a trailing blank, as in "2 ", leaves the line open.
    return {
        {"pas 4 OUI", valid, {"4", "OUI", "-h"}, "1 0", true},
        {"pas 12 NON", valid, {"12", "NON", "-h"}, "1 0", true},
        {"pas 1 OUI", valid, {"1", "OUI", "-h"}, "1 0", true},
        {"fins de ligne CR LF", withLineEnds(valid, "\r\n"), {"4", "OUI", "-h"}, "1 0", true},
        {"erreur de syntaxe", faulty, {"4", "OUI", "-h"}, "2 3", false},
        {"texte vide", "", {"4", "OUI", "-h"}, "2 1", false},
        {"octets quelconques", garbage(65536), {"4", "OUI", "-h"}, "2 1", false},
        {"10000 SI imbriqués", "DEBUT\n" + nested(10000, "SI VRAI ALORS\n", "FINSI\n") + "FIN\n",
         {"4", "OUI", "-h"}, "2 ", false},
        {"10000 parenthèses", "DEBUT\nECRIRE(" + nested(10000, "(", ")") + ")\nFIN\n",
         {"4", "OUI", "-h"}, "2 ", false},
        {"ligne d'un million de caractères", longString, {"4", "NON", "-h"}, "1 0", true},
        {"nom d'un million de caractères", "DEBUT\n" + std::string(1'000'000, 'a') + " := 1\nFIN\n",
         {"4", "OUI", "-h"}, "2 2", false},
        {"chaîne non terminée", "DEBUT\nECRIRE('abc)\nFIN\n", {"4", "OUI", "-h"}, "2 2", false},
        {"commentaire non terminé", "DEBUT\n/* abc\nFIN\n", {"4", "OUI", "-h"}, "2 2", false},
        {"fichier trop long", huge, {"4", "OUI", "-h"}, "2 1", false},
        {"pas 0", valid, {"0", "OUI", "-h"}, "3 0", false},
        {"pas 13", valid, {"13", "OUI", "-h"}, "3 0", false},
        {"pas non numérique", valid, {"4x", "OUI", "-h"}, "3 0", false},
        {"casse en minuscules", valid, {"4", "oui", "-h"}, "3 0", false},
        {"sans -h", valid, {"4", "OUI"}, "3 0", false},
        {"-h mal écrit", valid, {"4", "OUI", "h"}, "3 0", false},
        {"mot en trop", valid, {"4", "OUI", "-h", "5"}, "3 0", false},
        {"aucun mot", valid, {}, "3 0", false},
    };
}

void indenterProgram()
{
    const fs::path indenter = kInstall / "Arranger/Indenter";
    if (::access(indenter.c_str(), X_OK) != 0) {
        // Unlike the Executer, a missing Indenter is a failure.
        fail("Indenter", "programme absent : " + indenter.string());
        return;
    }
    for (const ProgramCase& c : programCases()) {
        // A fresh folder per case, so the leftover check sees only this run's files.
        TempFolder folder("programme");
        const fs::path x = folder.path() / "F_A_X";
        writeFile(x, c.text);
        std::vector<std::string> args{x.string()};
        args.insert(args.end(), c.words.begin(), c.words.end());
        runProgram(indenter, args);
        const std::string outcome = readFile(folder.path() / "F_erreur.txt");
        const std::size_t lineEnd = outcome.find('\n');
        const std::string first = outcome.substr(0, lineEnd);
        // The outcome file must hold exactly two LF-terminated lines, the outcome and a message
        // that may be empty, e.g. "1 0\n\n".
        if (lineEnd == std::string::npos || outcome.back() != '\n' ||
            std::count(outcome.begin(), outcome.end(), '\n') != 2) {
            fail(c.name, "fichier F_erreur.txt incomplet : \"" + outcome + "\"");
            continue;
        }
        // The second line without its final LF.
        const std::string message = outcome.substr(lineEnd + 1, outcome.size() - lineEnd - 2);
        // An expected outcome ending in a blank is a prefix: "2 " accepts "2 1" as well as "2
        // 10001".
        if (c.outcome.back() == ' ' ? first.rfind(c.outcome, 0) != 0 : first != c.outcome)
            fail(c.name, "issue \"" + first + "\" (" + message + ")");
        // A message must be present exactly when the text was not accepted.
        if ((first == "1 0") != message.empty())
            fail(c.name, "message \"" + message + "\" pour l'issue " + first);
        const std::string after = readFile(x);
        if (c.rewritten) {
            // The expected text comes from the in-process formatter with the same step and case;
            // stoi is reached only by rewritten cases, whose step words are numeric.
            const orvo::FormatResult want =
                orvo::formatter(c.text, std::stoi(c.words[0]), c.words[1] == "OUI");
            if (after != want.text)
                fail(c.name, "X n'est pas le texte indenté");
        } else if (after != c.text) {
            fail(c.name, "X a changé malgré le refus");
        }
        // Only X and the outcome file may remain in the folder.
        for (const auto& e : fs::directory_iterator(folder.path()))
            if (e.path().filename() != "F_A_X" && e.path().filename() != "F_erreur.txt")
                fail(c.name, "fichier laissé : " + e.path().filename().string());
    }
}

// X given through a symbolic link, or one of several hard links: rewritten through the link,
// so that every name sees the new text and stays what it was.
void linkedNames()
{
    const fs::path indenter = kInstall / "Arranger/Indenter";
    const std::string text = "debut\n      ecrire( 1 )\nfin\n";
    // Step 2 with capitals, matching the words passed to the Indenter below.
    const std::string want = orvo::formatter(text, 2, true).text;
    {
        TempFolder folder("lien_symbolique");
        const fs::path target = folder.path() / "algorithme.txt";
        const fs::path x = folder.path() / "F_A_X";
        writeFile(target, text);
        // The relative target resolves inside the folder.
        fs::create_symlink("algorithme.txt", x);
        runProgram(indenter, {x.string(), "2", "OUI", "-h"});
        if (readFile(folder.path() / "F_erreur.txt") != "1 0\n\n")
            fail("lien symbolique", "issue : " + readFile(folder.path() / "F_erreur.txt"));
        // After the run X must still be a link and the target must hold the new text.
        if (!fs::is_symlink(x))
            fail("lien symbolique", "X n'est plus un lien");
        if (readFile(target) != want)
            fail("lien symbolique", "la cible du lien n'a pas le texte indenté");
    }
    {
        TempFolder folder("lien_physique");
        const fs::path x = folder.path() / "F_A_X";
        const fs::path other = folder.path() / "autre_nom.txt";
        writeFile(x, text);
        fs::create_hard_link(x, other);
        runProgram(indenter, {x.string(), "2", "OUI", "-h"});
        if (readFile(folder.path() / "F_erreur.txt") != "1 0\n\n")
            fail("lien physique", "issue : " + readFile(folder.path() / "F_erreur.txt"));
        std::error_code ec;
        // Both names must still be one file with two links, i.e. rewritten in place, not replaced
        // by a new file.
        if (fs::hard_link_count(x, ec) != 2 || !fs::equivalent(x, other, ec))
            fail("lien physique", "X a perdu son autre nom");
        if (readFile(x) != want || readFile(other) != want)
            fail("lien physique", "les deux noms n'ont pas le texte indenté");
    }
}

} // namespace

int main()
{
    // The sections run in this order and all add to failures, so one run reports everything.
    goldenPairs();
    const std::vector<Algorithm> algorithms = repositoryAlgorithms();
    for (const Algorithm& a : algorithms)
        layoutProperties(a);
    sameExecution(algorithms);
    indenterProgram();
    linkedNames();
    std::cout << algorithms.size() << " algorithmes vérifiés, " << failures << " échec(s)\n";
    return failures == 0 ? 0 : 1;
}
