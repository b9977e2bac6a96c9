/*
 * Finds the byte offset at which each line begins once, in the constructor, so that lineOf is a
 * binary search and slice stays inside the text.
 */
#include "source.h"

#include <algorithm>

namespace orvo {

Source::Source(std::string text) : text_(std::move(text))
{
    lineStarts_.push_back(0);
    const std::size_t n = text_.size();
    for (std::size_t i = 0; i < n; ++i) {
        const char c = text_[i];
        // A CR LF pair counts as one line end, and a line end at the very end of the text opens no
        // line: "a\nb\n" gives starts 0 and 2.
        if (c == '\r' && i + 1 < n && text_[i + 1] == '\n')
            ++i;
        if ((c == '\r' || c == '\n') && i + 1 < n)
            lineStarts_.push_back(i + 1);
    }
}

int Source::lineOf(std::size_t offset) const
{
    // upper_bound counts the starts at or before the offset, which is the line from 1: with starts
    // 0 and 2, offset 2 gives 2.
    auto it = std::upper_bound(lineStarts_.begin(), lineStarts_.end(), offset);
    return static_cast<int>(it - lineStarts_.begin());
}

std::string_view Source::slice(std::size_t from, std::size_t to) const
{
    from = std::min(from, text_.size());
    to = std::clamp(to, from, text_.size());
    return std::string_view(text_).substr(from, to - from);
}

} // namespace orvo
