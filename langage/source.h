#pragma once
// The text of an algorithm and the positions in it.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace orvo {

// A byte range of the source, with the line (from 1) of its first byte.
struct Position {
    int line = 1;
    std::size_t offset = 0;
};

class Source {
public:
    explicit Source(std::string text);

    const std::string& text() const { return text_; }
    // Number of lines: a final line end does not open a new line.
    int lineCount() const { return static_cast<int>(lineStarts_.size()); }
    // Line (from 1) of a byte offset; LF, CR LF and a lone CR end lines.
    int lineOf(std::size_t offset) const;
    std::string_view slice(std::size_t from, std::size_t to) const;

private:
    std::string text_;
    std::vector<std::size_t> lineStarts_;
};

} // namespace orvo
