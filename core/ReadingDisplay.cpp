#include "core/ReadingDisplay.h"

#include <algorithm>
#include <cstring>

#include "core/ReadingError.h"

namespace tolvenqui {

namespace {

// Whether `added` more fit under `capacity` after `used`, written so that no sum can wrap.
bool Fits(std::size_t used, std::size_t added, std::size_t capacity) {
    return used <= capacity && added <= capacity - used;
}

}  // namespace

TTextExtent ExtentOf(std::string_view text) {
    // memchr jumps from line to line far faster than a byte-by-byte count.
    TTextExtent extent{text.size(), 0, 0};
    const char* const end = text.data() + text.size();
    for (const char* at = text.data();; ++extent.lineBreaks) {
        const auto* next = at == end ? nullptr
                                     : static_cast<const char*>(std::memchr(
                                           at, '\n', static_cast<std::size_t>(end - at)));
        // The CR before the LF is the line break's, not the line's.
        const char* const lineEnd = next == nullptr ? end : next - (next > at && next[-1] == '\r');
        extent.longestLine = std::max(extent.longestLine, static_cast<std::size_t>(lineEnd - at));
        if (next == nullptr) {
            break;
        }
        at = next + 1;
    }
    return extent;
}

void CheckReadingCapacity(TTextExtent text, TTextExtent block) {
    constexpr std::size_t kLineBreakSize = 2;
    const bool bytesFit = Fits(text.bytes, block.bytes, kReadingCapacity) &&
                          Fits(text.bytes + block.bytes, kLineBreakSize, kReadingCapacity);
    const bool linesFit = Fits(text.lineBreaks, block.lineBreaks, kReadingLineCapacity) &&
                          Fits(text.lineBreaks + block.lineBreaks, 1, kReadingLineCapacity);
    const bool longestFits = block.longestLine <= kReadingLineLength;
    if (!bytesFit || !linesFit || !longestFits) {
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
