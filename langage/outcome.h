#pragma once
// The files the executor leaves in the folder of the algorithm.
#include "diagnostic.h"

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace orvo {

// Writes "F_erreur.txt" in `folder`: line 1 the code and the line, line 2 the message (empty on
// success). Written under a temporary name in the same folder, then renamed, so a reader never
// sees half a file. Returns false when the folder cannot be written.
bool writeOutcome(const std::string& folder, const std::optional<Diagnostic>& diagnostic);

// A results or data file, written line by line, that refuses to grow past a size.
class OutputFile {
public:
    OutputFile() = default;
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    ~OutputFile();

    bool open(const std::string& path);
    // Appends text and a line end; raises a run-time fault past the size limit.
    void line(std::string_view text);
    void close();
    std::FILE* file() const { return file_; }

    static constexpr std::int64_t kMaxBytes = 64 * 1024 * 1024;

private:
    std::FILE* file_ = nullptr;
    std::int64_t written_ = 0;
};

} // namespace orvo
