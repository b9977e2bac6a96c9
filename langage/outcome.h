#pragma once
// The files the executor and the indenter leave in the folder of the algorithm, and the careful
// writes that make sure each ends whole on disk or its failure is known.
#include "diagnostic.h"

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace orvo {

// Why a write failed, as the end of a message: "disque plein", "quota du disque dépassé"...
std::string writeFailureText(int error);

// "impossible d'écrire les résultats : disque plein"
std::string writeFailureMessage(std::string_view what, int error);

struct ReplaceResult {
    int error = 0;            // 0: the file holds the new text whole
    bool formerKept = true;   // after a failure: the file still holds what it held before
};

// Replaces the file at `path` by `text`: under a temporary name in the same folder, every write,
// fsync and close checked, then renamed. Where the folder refuses the temporary file but the file
// itself is writable, the file is rewritten in place: the space is reserved first, so a full disk
// leaves it as it was; `former` (its text before) serves to put it back if the rewrite still
// fails half way. With `inPlaceWhenFull`, a full disk also leads to the rewrite in place, which
// needs no new space when the new text fits in the blocks of the old one. A symbolic link is
// followed (its target is replaced, the link kept); a file of several hard links is rewritten in
// place, so that every name sees the new text.
ReplaceResult replaceFile(const std::string& path, std::string_view text,
                          const std::string* former = nullptr, bool inPlaceWhenFull = false);

// The space of the outcome file, taken on the disk before a run writes anything: a run whose
// outputs take the last free pages still has its outcome written. The reserve is the outcome's
// temporary file, made at its size; writeOutcome fills it and renames it, or gives it back.
class OutcomeReserve {
public:
    explicit OutcomeReserve(const std::string& folder);
    ~OutcomeReserve();
    OutcomeReserve(const OutcomeReserve&) = delete;
    OutcomeReserve& operator=(const OutcomeReserve&) = delete;

    // The outcome written into the reserve and renamed "F_erreur.txt"; 0, or the errno of the
    // failure (the reserve is then given back, so its space serves another way of writing).
    int write(const std::string& final, std::string_view text);
    void release();

    static constexpr off_t kBytes = 4096;  // one page: any message of one line

private:
    std::string path_;
    int fd_ = -1;
};

// Writes "F_erreur.txt" in `folder`: line 1 the code and the line, line 2 the message (empty on
// success), through replaceFile so a reader never sees half a file (into `reserve` first when
// there is one). When it cannot be written, a former outcome is removed, so that an earlier run's
// outcome is not taken for this one's; returns false and sets `error`.
bool writeOutcome(const std::string& folder, const std::optional<Diagnostic>& diagnostic,
                  int* error = nullptr, OutcomeReserve* reserve = nullptr);

// An output of a run (results, data, trace), written as it goes. The first failure, from the
// opening to the close, is kept, so the run can end by saying which file is not whole.
class OutputFile {
public:
    OutputFile() = default;
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    ~OutputFile();

    // what: the contents named for a message, "les résultats". Opening empties the file.
    bool open(const std::string& path, std::string_view what = "le fichier");
    // Appends text and a line end; raises a run-time fault past the size limit, or when the
    // write fails.
    void line(std::string_view text);
    // Flushes, syncs and closes, each checked. True when every byte is on disk.
    bool finish();
    void close() { finish(); }
    // Records a failure seen by a writer that used file() directly.
    void fail(int error);
    // Gives back the space of a file that cannot be whole: empties it.
    void empty();

    std::FILE* file() const { return file_; }
    int error() const { return error_; }
    std::string failureMessage() const { return writeFailureMessage(what_, error_); }

    static constexpr std::int64_t kMaxBytes = 64 * 1024 * 1024;

private:
    std::FILE* file_ = nullptr;
    std::string path_;
    std::string what_ = "le fichier";
    std::int64_t written_ = 0;
    int error_ = 0;
};

} // namespace orvo
