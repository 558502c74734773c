#include "core/ReadingDisplay.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ReadingError.h"
#include "support/ExpectThrowMsg.h"

namespace tolvenqui {
namespace {

TEST(ReadingDisplayTest, AppendPutsTheLineBreakByHowTheTextEnds) {
    struct Case {
        const char* title;
        std::string text;
        std::string block;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"empty text", "", "b", "b\r\n"},
        {"text ending in CR LF", "a\r\n", "b", "a\r\nb\r\n"},
        {"text without a final break", "a", "b", "a\r\nb"},
        {"empty block after a break", "a\r\n", "", "a\r\n\r\n"},
        {"empty block without a break", "a", "", "a\r\n"},
        {"text ending in a lone CR", "a\r", "b", "a\r\r\nb"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        TMemoryDisplay display;
        display.ReplaceText(c.text);
        display.AppendBlock(c.block);
        EXPECT_EQ(display.Text(), c.expected);
    }
}

TEST(ReadingDisplayTest, ReplaceDiscardsEverything) {
    TMemoryDisplay display;
    display.ReplaceText("old\r\n");
    display.AppendBlock("more");
    display.ReplaceText("new");
    EXPECT_EQ(display.Text(), "new");
}

TEST(ReadingDisplayTest, CapacityCountsTheBlockAndItsLineBreak) {
    constexpr std::size_t kMost = static_cast<std::size_t>(-1);
    struct Case {
        const char* title;
        TTextExtent text;
        TTextExtent block;
        bool fits;
    };
    const std::vector<Case> cases = {
        {"bytes up to the last", {kReadingCapacity - 12, 0}, {10, 0}, true},
        {"one byte too many", {kReadingCapacity - 11, 0}, {10, 0}, false},
        {"line breaks up to the last", {100, kReadingLineCapacity - 11}, {20, 10}, true},
        {"one line break too many", {100, kReadingLineCapacity - 10}, {20, 10}, false},
        {"a line as long as it may be",
         {100, 10},
         {kReadingLineLength, 0, kReadingLineLength},
         true},
        {"a line a byte longer",
         {100, 10},
         {kReadingLineLength + 1, 0, kReadingLineLength + 1},
         false},
        // The window lays a line out whole on every zoom and scroll; past 64 KiB that holds
        // it still long enough to notice, so the limit stands there, not merely somewhere.
        {"a line just past 64 KiB", {100, 10}, {64 * 1024 + 1, 0, 64 * 1024 + 1}, false},
        {"a long line among short ones",
         {100, 10},
         {kReadingLineLength + 40, 20, kReadingLineLength + 1},
         false},
        {"marks up to the last", {100, 10}, {20, 0, 20, kReadingMarkRun}, true},
        {"one mark too many", {100, 10}, {20, 0, 20, kReadingMarkRun + 1}, false},
        {"a block of every size", {0, 0}, {kMost, 0}, false},
        {"a text of every size", {kMost, 0}, {0, 0}, false},
        {"a block of every line", {0, 0}, {10, kMost}, false},
        {"a text of every line", {0, kMost}, {10, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        if (c.fits) {
            EXPECT_NO_THROW(CheckReadingCapacity(c.text, c.block));
        } else {
            EXPECT_THROW_MSG(CheckReadingCapacity(c.text, c.block), TReadingError,
                             "Text exceeds memo capacity");
        }
    }
}

// Thai in code page 874: ก (0xA1) a letter; ั (0xD1), ิ (0xD4), ุ (0xD8), ็ (0xE7), ่ (0xE8) and
// ์ (0xEC) marks set on it; ำ (0xD3) and า (0xD2) vowels that take a place of their own.
TEST(ReadingDisplayTest, ExtentCountsBytesLineBreaksTheLongestLineAndMarkRun) {
    struct Case {
        const char* title;
        std::string text;
        std::size_t bytes;
        std::size_t lineBreaks;
        std::size_t longestLine;
        std::size_t longestMarkRun;
    };
    const std::vector<Case> cases = {
        {"lines and an empty one", "a\r\nb\r\n\r\nc", 9, 3, 1, 0},
        {"empty", "", 0, 0, 0, 0},
        {"one line without a break", "abc", 3, 0, 3, 0},
        {"the longest first, its CR not counted", "abcd\r\nab\r\n", 10, 2, 4, 0},
        {"the longest last, without a break", "ab\r\nabcde", 9, 1, 5, 0},
        {"a line break alone", "\r\n", 2, 1, 0, 0},
        {"a vowel and a tone mark on a letter", "\xA1\xD4\xE8\xA1\xD2", 5, 0, 5, 2},
        {"vowels of their own are no marks", "\xA1\xD3\xD2\xA1\xD1", 5, 0, 5, 1},
        {"every mark of the code page",
         "\xA1\xD1\xD4\xD5\xD6\xD7\xD8\xD9\xDA\xE7\xE8\xE9\xEA\xEB"
         "\xEC\xED\xEE",
         17, 0, 17, 16},
        {"a run ends at a line break", "\xA1\xD8\xE8\xEC\r\n\xD8\xE8", 8, 1, 4, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        const TTextExtent extent = ExtentOf(c.text);
        EXPECT_EQ(extent.bytes, c.bytes);
        EXPECT_EQ(extent.lineBreaks, c.lineBreaks);
        EXPECT_EQ(extent.longestLine, c.longestLine);
        EXPECT_EQ(extent.longestMarkRun, c.longestMarkRun);
    }
}

TEST(ReadingDisplayTest, ALetterBuriedUnderMarksIsRefusedAndTheTextKept) {
    TMemoryDisplay display;
    display.ReplaceText("header");
    // As many marks as a letter may carry, and then one more.
    std::string carried(1, '\xA1');
    carried.append(kReadingMarkRun, '\xE8');
    display.AppendBlock(carried + "\xA1\xD2");
    const std::string kept = display.Text();
    const std::string piled = std::string("\xA1\xD2").append(carried).append("\xE8");
    EXPECT_THROW_MSG(display.AppendBlock(piled), TReadingError, "Text exceeds memo capacity");
    EXPECT_EQ(display.Text(), kept);
}

TEST(ReadingDisplayTest, AFullDisplayRefusesTheBlockAndKeepsItsText) {
    TMemoryDisplay display;
    const std::string nearlyFull(kReadingCapacity - 4, 'x');
    display.ReplaceText(nearlyFull);
    EXPECT_THROW_MSG(display.AppendBlock("abc"), TReadingError, "Text exceeds memo capacity");
    EXPECT_EQ(display.Text(), nearlyFull);
    display.AppendBlock("ab");
    EXPECT_EQ(display.Text().size(), kReadingCapacity);
}

TEST(ReadingDisplayTest, ABlockWithALineTooLongIsRefusedAndTheTextKept) {
    TMemoryDisplay display;
    display.ReplaceText("header");
    const std::string longest(kReadingLineLength, 'x');
    display.AppendBlock("short\r\n" + longest + "\r\n");
    const std::string kept = display.Text();
    EXPECT_THROW_MSG(display.AppendBlock("short\r\n" + longest + "x"), TReadingError,
                     "Text exceeds memo capacity");
    EXPECT_EQ(display.Text(), kept);
    display.AppendBlock("after");
    EXPECT_EQ(display.Text(), kept + "after\r\n");
}

TEST(ReadingDisplayTest, AppendedLinesCountTowardsTheLineCapacity) {
    TMemoryDisplay display;
    display.ReplaceText("header");
    // Each block adds its own line breaks and the one that joins it.
    const std::string block(kReadingLineCapacity / 2 - 1, '\n');
    display.AppendBlock(block);
    display.AppendBlock(block);
    const std::string full = display.Text();
    EXPECT_EQ(ExtentOf(full).lineBreaks, kReadingLineCapacity);
    EXPECT_THROW_MSG(display.AppendBlock(""), TReadingError, "Text exceeds memo capacity");
    EXPECT_EQ(display.Text(), full);
}

}  // namespace
}  // namespace tolvenqui
