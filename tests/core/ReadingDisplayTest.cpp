#include "ReadingDisplay.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ReadingError.h"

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
    EXPECT_NO_THROW(CheckReadingCapacity(kReadingCapacity - 12, 10));
    EXPECT_THROW(CheckReadingCapacity(kReadingCapacity - 11, 10), TReadingError);
    EXPECT_THROW(CheckReadingCapacity(0, static_cast<std::size_t>(-1)), TReadingError);
    EXPECT_THROW(CheckReadingCapacity(static_cast<std::size_t>(-1), 0), TReadingError);
}

TEST(ReadingDisplayTest, AFullDisplayRefusesTheBlockAndKeepsItsText) {
    TMemoryDisplay display;
    const std::string nearlyFull(kReadingCapacity - 4, 'x');
    display.ReplaceText(nearlyFull);
    try {
        display.AppendBlock("abc");
        FAIL() << "the block should not fit";
    } catch (const TReadingError& error) {
        EXPECT_STREQ(error.what(), "Text exceeds memo capacity");
    }
    EXPECT_EQ(display.Text(), nearlyFull);
    display.AppendBlock("ab");
    EXPECT_EQ(display.Text().size(), kReadingCapacity);
}

}  // namespace
