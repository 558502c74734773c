#include "core/ReadingDisplay.h"

#include <algorithm>
#include <cstring>

#include "core/ReadingError.h"

namespace tolvenqui {

namespace {

// a + b, or the largest size where that would wrap: a text that large fits nowhere anyway.
std::size_t SaturatedSum(std::size_t a, std::size_t b) {
    return a > static_cast<std::size_t>(-1) - b ? static_cast<std::size_t>(-1) : a + b;
}

std::size_t LongestMarkRun(const char* begin, const char* end) {
    std::size_t longest = 0;
    std::size_t run = 0;
    for (const char* at = begin; at != end; ++at) {
        run = IsCombiningMark(static_cast<unsigned char>(*at)) ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    return longest;
}

}  // namespace

TTextExtent ExtentOf(std::string_view text) {
    // memchr jumps from line to line far faster than a byte-by-byte count.
    TTextExtent extent{text.size(), 0, 0, 0};
    const char* const end = text.data() + text.size();
    for (const char* at = text.data();; ++extent.lineBreaks) {
        const auto* next = at == end ? nullptr
                                     : static_cast<const char*>(std::memchr(
                                           at, '\n', static_cast<std::size_t>(end - at)));
        // The CR before the LF is the line break's, not the line's.
        const char* const lineEnd = next == nullptr ? end : next - (next > at && next[-1] == '\r');
        extent.longestLine = std::max(extent.longestLine, static_cast<std::size_t>(lineEnd - at));
        extent.longestMarkRun = std::max(extent.longestMarkRun, LongestMarkRun(at, lineEnd));
        if (next == nullptr) {
            break;
        }
        at = next + 1;
    }
    return extent;
}

bool FitsReadingCapacity(TTextExtent text) {
    return text.bytes <= kReadingCapacity && text.lineBreaks <= kReadingLineCapacity &&
           text.longestLine <= kReadingLineLength && text.longestMarkRun <= kReadingMarkRun;
}

void CheckReadingCapacity(TTextExtent text, TTextExtent block) {
    constexpr std::size_t kLineBreakSize = 2;
    // The text as it would be with the block joined to it; the text's own lines stay as they
    // are, so only the block's count.
    const TTextExtent joined{SaturatedSum(SaturatedSum(text.bytes, block.bytes), kLineBreakSize),
                             SaturatedSum(SaturatedSum(text.lineBreaks, block.lineBreaks), 1),
                             block.longestLine, block.longestMarkRun};
    if (!FitsReadingCapacity(joined)) {
        throw TReadingError("Text exceeds memo capacity");
    }
}

void TMemoryDisplay::ReplaceText(std::string_view text) {
    text_.assign(text);
    lineBreaks_ = ExtentOf(text_).lineBreaks;
}

void TMemoryDisplay::AppendBlock(std::string_view block) {
    const TTextExtent added = ExtentOf(block);
    CheckReadingCapacity({text_.size(), lineBreaks_, 0}, added);
    lineBreaks_ += added.lineBreaks + 1;
    const bool atLineStart = text_.empty() || text_.ends_with("\r\n");
    if (BlockJoinFor(atLineStart) == TBlockJoin::BreakAfter) {
        text_.append(block).append("\r\n");
    } else {
        text_.append("\r\n").append(block);
    }
}

}  // namespace tolvenqui
