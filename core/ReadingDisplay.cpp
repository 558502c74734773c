#include "ReadingDisplay.h"

#include "ReadingError.h"

void CheckReadingCapacity(std::size_t textSize, std::size_t blockSize) {
    constexpr std::size_t kLineBreakSize = 2;
    // Written so that no sum can wrap, whatever sizes arrive.
    if (textSize > kReadingCapacity || blockSize > kReadingCapacity - textSize ||
        kLineBreakSize > kReadingCapacity - textSize - blockSize) {
        throw TReadingError("Text exceeds memo capacity");
    }
}

void TMemoryDisplay::ReplaceText(std::string_view text) { text_.assign(text); }

void TMemoryDisplay::AppendBlock(std::string_view block) {
    CheckReadingCapacity(text_.size(), block.size());
    const bool atLineStart = text_.empty() || text_.ends_with("\r\n");
    if (BlockJoinFor(atLineStart) == TBlockJoin::BreakAfter) {
        text_.append(block).append("\r\n");
    } else {
        text_.append("\r\n").append(block);
    }
}
