#include "executor.h"

#include "checker.h"
#include "interpreter.h"
#include "outcome.h"
#include "parser.h"
#include "source.h"
#include "trace.h"

#include <charconv>
#include <chrono>
#include <cstdio>
#include <cerrno>
#include <fcntl.h>
#include <new>
#include <pthread.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace orvo {

namespace {

constexpr std::size_t kMaxSourceBytes = 8 * 1024 * 1024;
constexpr int kMaxSimulatedLines = 999;

struct Request {
    std::string path;
    std::string folder;
    bool simulate = false;
    int loopLimit = 0;
    std::uint64_t seed = 0;
    ExecutorSettings settings;
};

std::string folderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

bool parseSeed(const std::string& w, std::uint64_t& seed)
{
    if (w.empty())
        return false;
    const auto r = std::from_chars(w.data(), w.data() + w.size(), seed);
    return r.ec == std::errc() && r.ptr == w.data() + w.size();
}

// The accepted words: X F F 2 -h, X V V w - h, X V F k - h (k = 1..5), then an optional seed.
std::optional<std::string> parseWords(const std::vector<std::string>& w, Request& r)
{
    r.path = w[0];
    r.folder = folderOf(w[0]);
    std::size_t next;
    if (w.size() >= 5 && w[1] == "F" && w[2] == "F" && w[3] == "2" && w[4] == "-h") {
        next = 5;
    } else if (w.size() >= 6 && w[1] == "V" && w[4] == "-" && w[5] == "h" &&
               (w[2] == "V" || w[2] == "F")) {
        r.simulate = true;
        if (w[2] == "F") {
            if (w[3].size() != 1 || w[3][0] < '1' || w[3][0] > '5')
                return "limite de boucle " + quoted(w[3]) + " incorrecte : un nombre de 1 à 5 est attendu";
            r.loopLimit = w[3][0] - '0';
        } else if (w[3].empty()) {
            return std::string("mot vide à la place de la longueur de boucle");
        }
        next = 6;
    } else {
        std::string all;
        for (std::size_t k = 1; k < w.size(); ++k)
            all += (k > 1 ? " " : "") + w[k];
        return "mots de commande " + quoted(all) +
               " incorrects : attendus \"F F 2 -h\" (exécuter) ou \"V V mot - h\" / \"V F 1..5 - h\" (simuler)";
    }
    if (w.size() > next + 1)
        return "trop de mots de commande : " + quoted(w[next + 1]) + " en trop";
    if (w.size() == next + 1) {
        if (!parseSeed(w[next], r.seed))
            return "graine " + quoted(w[next]) + " incorrecte : un entier positif est attendu";
    } else {
        std::random_device device;
        r.seed = (static_cast<std::uint64_t>(device()) << 32) ^ device() ^
                 static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    }
    return std::nullopt;
}

enum class ReadStatus { Ok, Missing, TooBig };

ReadStatus readSource(const std::string& path, std::string& text)
{
    // Plain reads rather than a stream: the stream library's start-up alone would hold more
    // memory than a small algorithm's whole run.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return ReadStatus::Missing;
    struct stat st{};
    ReadStatus status = ReadStatus::Ok;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        status = ReadStatus::Missing;
    } else if (static_cast<std::uint64_t>(st.st_size) > kMaxSourceBytes) {
        status = ReadStatus::TooBig;
    } else {
        text.clear();
        char buffer[65536];
        for (;;) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                status = ReadStatus::Missing;
                break;
            }
            if (n == 0)
                break;
            text.append(buffer, static_cast<std::size_t>(n));
            if (text.size() > kMaxSourceBytes) {
                status = ReadStatus::TooBig;
                break;
            }
        }
    }
    ::close(fd);
    return status;
}

// One run, from the source to the outcome; the files are already open.
std::optional<Diagnostic> execute(const Request& r, OutputFile& data, OutputFile& results, SimulationTrace* trace)
{
    std::string text;
    switch (readSource(r.path, text)) {
    case ReadStatus::Missing:
        return runtimeError(0, "fichier de l'algorithme " + quoted(r.path) + " introuvable ou illisible");
    case ReadStatus::TooBig:
        return compileError(1, "algorithme trop long : le fichier dépasse 8 Mo");
    case ReadStatus::Ok:
        break;
    }
    ParseResult parsed = parseText(text);
    if (parsed.error)
        return parsed.error;
    const int lines = Source(text).lineCount();
    CheckResult checked = check(std::move(parsed.program), std::move(text));
    if (checked.error)
        return checked.error;

    if (r.simulate && lines > kMaxSimulatedLines) {
        Diagnostic d = runtimeError(1, "algorithme de " + std::to_string(lines) +
                                           " lignes : la simulation se limite à 999 lignes");
        if (trace) {
            trace->error(1, d.message);
            trace->finish(1);
        }
        return d;
    }
    RunOptions options;
    options.seed = r.seed;
    options.loopLimit = r.loopLimit;
    options.shortcuts = r.settings.shortcuts;
    options.maxSeconds = r.settings.maxSeconds;
    options.maxStatements = r.settings.maxStatements;
    RunIO io;
    io.data = &data;
    io.results = &results;
    io.trace = r.simulate ? trace : nullptr;
    RunResult result = run(*checked.program, options, io);
    if (io.trace) {
        if (result.error) {
            trace->error(result.error->line, result.error->message);
            trace->finish(result.error->line);
        } else {
            trace->finish(checked.program->main.finLine);
        }
    }
    return result.error;
}

struct Job {
    const Request* request;
    OutputFile* data;
    OutputFile* results;
    SimulationTrace* trace;
    std::optional<Diagnostic> outcome;
};

void executeJob(void* p)
{
    Job& job = *static_cast<Job*>(p);
    try {
        job.outcome = execute(*job.request, *job.data, *job.results, job.trace);
    } catch (const std::bad_alloc&) {
        job.outcome = internalError(0, "mémoire épuisée");
    } catch (const std::exception& e) {
        job.outcome = internalError(0, e.what());
    } catch (const RuntimeFault& f) {
        job.outcome = internalError(0, f.message);
    } catch (...) {
        job.outcome = internalError(0, "exception inconnue");
    }
}

struct ThreadCall {
    void (*work)(void*);
    void* data;
};

void* threadMain(void* p)
{
    auto* call = static_cast<ThreadCall*>(p);
    call->work(call->data);
    return nullptr;
}

} // namespace

void runOnLargeStack(void (*work)(void*), void* data)
{
    ThreadCall call{work, data};
    // The largest stack the system grants, from 1 GB down (a limited address space may refuse).
    for (std::size_t size = std::size_t(1) << 30; size >= (std::size_t(64) << 20); size /= 2) {
        pthread_attr_t attr;
        pthread_attr_init(&attr);
        pthread_attr_setstacksize(&attr, size);
        pthread_t thread;
        const bool started = pthread_create(&thread, &attr, threadMain, &call) == 0;
        pthread_attr_destroy(&attr);
        if (started) {
            pthread_join(thread, nullptr);
            return;
        }
    }
    work(data);  // no thread at all: the main stack still serves ordinary algorithms
}

namespace {

// The outputs of one run. Each is either whole at the end or named in the outcome, and then
// every one is emptied: a short file is never left to be read as a whole one, and the space
// it took lets the outcome file be written on a disk the run itself has filled.
struct Outputs {
    OutputFile data, results, trace;
    bool traced = false;
    std::int64_t traceRecords = 0;  // written by the run

    void open(const std::string& folder)
    {
        data.open(folder + "/Donnees.vrx", "les données");
        results.open(folder + "/Resultats.vrx", "les résultats");
        if (traced)
            trace.open(folder + "/Simulation.vrx", "la trace");
    }

    // The output that is not whole: the one whose failed write stopped the run, else the first.
    const OutputFile* failed(const std::optional<Diagnostic>& runOutcome) const
    {
        const OutputFile* first = nullptr;
        for (const OutputFile* f : {&results, &data, &trace}) {
            if (f->error() == 0)
                continue;
            if (runOutcome && runOutcome->message == f->failureMessage())
                return f;
            if (!first)
                first = f;
        }
        return first;
    }

    // A simulation that stops before its run, or whose trace was emptied, still ends its trace
    // with the error and the last record, so that the viewer shows the error.
    void traceStopped(const Diagnostic& d)
    {
        SimulationTrace t(trace.file());
        t.error(d.line, d.message);
        t.finish(d.line);
        if (t.writeError() != 0)
            trace.fail(t.writeError());
    }

    void finish()
    {
        data.finish();
        results.finish();
        trace.finish();
    }

    void empty()
    {
        data.empty();
        results.empty();
        trace.empty();
    }
};

std::optional<Diagnostic> runJob(const Request& request, Outputs& out)
{
    SimulationTrace trace(out.trace.file(), request.loopLimit);
    Job job{&request, &out.data, &out.results, out.traced ? &trace : nullptr, std::nullopt};
    runOnLargeStack(executeJob, &job);
    if (trace.writeError() != 0)
        out.trace.fail(trace.writeError());
    out.traceRecords = trace.records();
    return job.outcome;
}

} // namespace

int runExecutor(const std::vector<std::string>& words, const ExecutorSettings& settings)
{
    if (words.empty() || words[0].empty()) {
        std::fprintf(stderr, "Executer : le nom du fichier de l'algorithme manque\n");
        return 3;
    }
    Request request;
    request.settings = settings;
    const std::optional<std::string> wrong = parseWords(words, request);
    OutcomeReserve reserve(request.folder);  // before any output takes the disk's space
    Outputs out;
    out.traced = request.simulate || wrong;
    out.open(request.folder);

    std::optional<Diagnostic> outcome;
    if (const OutputFile* f = out.failed(std::nullopt))
        outcome = runtimeError(0, f->failureMessage());
    else if (wrong)
        outcome = runtimeError(0, *wrong);
    else
        outcome = runJob(request, out);
    if (outcome && outcome->kind == DiagnosticKind::Compile)
        out.open(request.folder);  // after a compile error nothing of an earlier run remains to be shown
    if (request.simulate && !wrong && outcome && (outcome->kind == DiagnosticKind::Compile || out.traceRecords == 0))
        out.traceStopped(*outcome);
    out.finish();
    if (const OutputFile* f = out.failed(outcome)) {
        outcome = runtimeError(0, f->failureMessage());
        out.empty();
    }
    int error = 0;
    if (!writeOutcome(request.folder, outcome, &error, &reserve)) {
        std::fprintf(stderr, "Executer : impossible d'écrire le compte rendu F_erreur.txt dans %s : %s\n",
                     request.folder.c_str(), writeFailureText(error).c_str());
        return 3;
    }
    return outcome ? outcome->code() : 1;
}

} // namespace orvo
