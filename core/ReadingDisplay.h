#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "core/CodePage874.h"

namespace tolvenqui {

/// Most bytes the reading text may hold (CR LF counted as two), many times any real reading.
inline constexpr std::size_t kReadingCapacity = 4 * 1024 * 1024;

/// Where the line break goes when a block joins the reading text.
enum class TBlockJoin {
    BreakAfter,   ///< text empty or ending in CR LF: text, block, CR LF
    BreakBefore,  ///< otherwise: text, CR LF, block
};

/// The join rule for a reading text that is empty or ends in CR LF (`atLineStart`) or not.
[[nodiscard]] constexpr TBlockJoin BlockJoinFor(bool atLineStart) {
    return atLineStart ? TBlockJoin::BreakAfter : TBlockJoin::BreakBefore;
}

/// Most line breaks the reading text may hold, many times any real reading: every line costs
/// the reading area memory of its own, so bare line breaks must not fill it by the million.
inline constexpr std::size_t kReadingLineCapacity = 64 * 1024;

/// Most bytes one line of the reading text may hold, its CR LF not counted: hundreds of times
/// any real paragraph. The reading area lays a line out whole whenever it shows, zooms or
/// scrolls any part of it, so a longer one would hold the window still for as long.
inline constexpr std::size_t kReadingLineLength = 64 * 1024;

/// Most combining marks that one letter of the reading text may carry in a row. Thai sets at
/// most a vowel and a tone mark on a letter, rarely a third sign; marks beyond a few pile onto
/// one glyph cluster, which the reading area shapes whole at every paint, caret blink and zoom,
/// so a pile of thousands would hold the window still each time.
inline constexpr std::size_t kReadingMarkRun = 8;

/// Whether a code page 874 byte is a combining mark: a Thai vowel or sign set above or below
/// the letter before it.
[[nodiscard]] constexpr bool IsCombiningMark(unsigned char byte) {
    return byte == 0xD1 || (byte >= 0xD4 && byte <= 0xDA) || (byte >= 0xE7 && byte <= 0xEE);
}

/// The size of a text in bytes and in CR LF line breaks, its longest line and its longest run
/// of combining marks.
struct TTextExtent {
    std::size_t bytes = 0;
    std::size_t lineBreaks = 0;
    std::size_t longestLine = 0;     ///< bytes, without the line break
    std::size_t longestMarkRun = 0;  ///< combining marks in a row
};

/// The extent of a code page 874 text whose line breaks are all CR LF.
[[nodiscard]] TTextExtent ExtentOf(std::string_view text);

/// Whether the reading area can hold a whole text of this extent: at most kReadingCapacity
/// bytes, kReadingLineCapacity line breaks, lines of kReadingLineLength bytes and runs of
/// kReadingMarkRun combining marks.
[[nodiscard]] bool FitsReadingCapacity(TTextExtent text);

/// Throws TReadingError "Text exceeds memo capacity" when a block, with the line break that
/// joins it, would take the text past what the reading area holds (FitsReadingCapacity).
/// Every block begins on a line of its own, so its lines and marks are the reading's.
void CheckReadingCapacity(TTextExtent text, TTextExtent block);

/// The reading area as the composer sees it. Texts are code page 874 with CR LF line breaks.
class TReadingDisplay {
  public:
    virtual ~TReadingDisplay() = default;

    /// Replaces the whole text.
    virtual void ReplaceText(std::string_view text) = 0;

    /// Appends one block by the join rule, after CheckReadingCapacity; on failure nothing changes.
    virtual void AppendBlock(std::string_view block) = 0;
};

/// A reading area held in memory.
class TMemoryDisplay final : public TReadingDisplay {
  public:
    void ReplaceText(std::string_view text) override;
    void AppendBlock(std::string_view block) override;

    [[nodiscard]] const TThaiString& Text() const { return text_; }

  private:
    TThaiString text_;
    std::size_t lineBreaks_ = 0;
};

}  // namespace tolvenqui
