/*
 * Runs ComposeReading on real files and compares the text it leaves in a memory display. Composing
 * first replaces the text with the header line, then takes the plan's names in order: it asks for
 * the folder, reads the file up to its first NUL, normalises the line breaks and appends the
 * block. The first failure ends it with a TReadingError, and the blocks before it stay. Most tests
 * use this by writing a few passages and letting the next name in the plan be missing.
 */
#include "core/ReadingComposer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/ReadingError.h"
#include "support/ExpectThrowMsg.h"
#include "support/TemporaryFolder.h"

namespace tolvenqui {
namespace {

// Composes from a passage folder of the test's own.
class ReadingComposerTest : public testing::Test {
  protected:
    // A plan of the given names, the rest of its 45 places named after missing files.
    static TReadingPlan PlanOf(const std::vector<std::string>& names) {
        TReadingPlan plan;
        for (std::size_t i = 0; i < plan.size(); ++i) {
            // The place is part of the name, so with one name given the next is missing1.zel and
            // the error message tells where composing stopped.
            plan[i] = i < names.size() ? names[i] : "missing" + std::to_string(i) + ".zel";
        }
        return plan;
    }

    // Composes the passages given, in order, up to the missing file after them.
    std::string ComposeBlocks(const std::vector<std::string>& passages) {
        // There must be fewer passages than places in the plan, since the place after the last one
        // names the missing file. Calling this again in one test is fine: the files are
        // overwritten, and any left from a longer list are not in the new plan.
        std::vector<std::string> names;
        for (std::size_t i = 0; i < passages.size(); ++i) {
            // Appended piece by piece: "p" + std::to_string(i) trips GCC 12's -Wrestrict false
            // positive inside std::string's operator+ at -O3 (GCC bug 105651).
            std::string name = "p";
            name += std::to_string(i);
            names.push_back(name + ".zel");
            folder_.Write(names.back(), passages[i]);
        }
        const TReadingPlan plan = PlanOf(names);
        EXPECT_THROW_MSG(Compose(plan), TReadingError,
                         "Cannot open file " + folder_.Path() + plan[names.size()]);
        return display_.Text();
    }

    void Compose(const TReadingPlan& plan) {
        ComposeReading(plan, display_, [this] { return folder_.Path(); });
    }

    TTemporaryFolder folder_;
    TMemoryDisplay display_;
};

TEST_F(ReadingComposerTest, HeaderLineIsTheCreditLineInCodePage874) {
    // The size is in bytes, one for each character in code page 874; in UTF-8 each Thai character
    // would take three.
    EXPECT_EQ(HeaderLine().size(), 31u);
    EXPECT_EQ(HeaderLine(), Cp874FromUtf8(" พัฒนาโปรแกรมโดยเภสัชกร Zorvak "));
}

TEST_F(ReadingComposerTest, JoinsBlocksByTheAppendRule) {
    struct Case {
        const char* title;
        std::vector<std::string> passages;
        std::string expected;  // after the header line
    };
    // The header has no final break, so the first block gets its CR LF in front. After a block
    // that ends in a break, the next one gets its CR LF behind, hence the blank line after b1 in
    // the first case. An empty first passage adds just the break after the header, so b1 then
    // counts as following a break.
    const std::vector<Case> cases = {
        {"every passage ends with a break",
         {"a1\r\na2\r\n", "b1\r\n", "c1\r\n"},
         "\r\na1\r\na2\r\nb1\r\n\r\nc1\r\n\r\n"},
        {"no passage ends with a break", {"a1\r\na2", "b1", "c1"}, "\r\na1\r\na2\r\nb1\r\nc1"},
        {"an empty first passage", {"", "b1\r\n", "c1"}, "\r\nb1\r\n\r\nc1\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        EXPECT_EQ(ComposeBlocks(c.passages), HeaderLine() + c.expected);
    }
}

TEST_F(ReadingComposerTest, ReadsLfAndCrPassagesAsCrLfOnes) {
    // Both calls write the same file and share the display, but each returns its own copy of the
    // text, so it does not matter which runs first.
    EXPECT_EQ(ComposeBlocks({"x\ny\n"}), ComposeBlocks({"x\ry\r"}));
    EXPECT_EQ(ComposeBlocks({"x\ny\n"}), HeaderLine() + "\r\nx\r\ny\r\n");
    EXPECT_EQ(ComposeBlocks({"x\n\ry"}), HeaderLine() + "\r\nx\r\n\r\ny");
}

TEST_F(ReadingComposerTest, CutsEachPassageAtItsFirstNul) {
    // The cut also removes the passage's final CR LF. The text then ends in b, so the next block
    // gets its break in front and none behind.
    EXPECT_EQ(ComposeBlocks({std::string("a1\r\nb\0hidden\r\n", 15), "next\r\n"}),
              HeaderLine() + "\r\na1\r\nb\r\nnext\r\n");
    // A passage that starts with NUL counts as an empty block, not as a failure.
    EXPECT_EQ(ComposeBlocks({std::string("\0\0\0", 3), "c"}), HeaderLine() + "\r\nc\r\n");
}

TEST_F(ReadingComposerTest, KeepsEveryOtherByteAsItIs) {
    std::string bytes;
    // Starts at 1, because a NUL would end the passage there.
    for (int value = 0x01; value <= 0xFF; ++value) {
        if (value != '\r' && value != '\n') {
            bytes.push_back(static_cast<char>(value));
        }
    }
    EXPECT_EQ(ComposeBlocks({bytes}), HeaderLine() + "\r\n" + bytes);
}

TEST_F(ReadingComposerTest, ComposesAWholePlanInOrder) {
    const TReadingPlan plan = BuildReadingPlan({3, 5, 6});
    std::string expected = HeaderLine() + "\r\n";
    // The names are taken by reference because the first place is recognised by its address, not
    // by comparing names.
    for (const std::string& name : plan) {
        folder_.Write(name, name + "\n");
        expected += name + "\r\n";
        // From the second block on, each block is followed by a blank line.
        expected += &name == &plan.front() ? "" : "\r\n";
    }
    Compose(plan);
    EXPECT_EQ(display_.Text(), expected);
}

TEST_F(ReadingComposerTest, ComposingAgainGivesOneReading) {
    const TReadingPlan plan = BuildReadingPlan({1, 1, 1});
    for (const std::string& name : plan) {
        folder_.Write(name, name);
    }
    display_.ReplaceText("typed by the user");
    Compose(plan);
    const std::string once = display_.Text();
    Compose(plan);
    EXPECT_EQ(display_.Text(), once);
    // Each passage holds its own name, so the text shows which file came first.
    EXPECT_TRUE(once.starts_with(HeaderLine() + "\r\n1.zel"));
}

TEST_F(ReadingComposerTest, AMissingFirstFileLeavesOnlyTheHeader) {
    display_.ReplaceText("previous reading");
    // The header is in place before the first file is opened, so the previous reading is gone even
    // though no passage could be read.
    EXPECT_THROW_MSG(Compose(PlanOf({})), TReadingError,
                     "Cannot open file " + folder_.Path() + "missing0.zel");
    EXPECT_EQ(display_.Text(), HeaderLine());
}

TEST_F(ReadingComposerTest, AFailureInTheMiddleKeepsTheBlocksBefore) {
    folder_.Write("one.zel", "1\r\n");
    folder_.Write("two.zel", "2\r\n");
    folder_.Write("after.zel", "never read");
    TReadingPlan plan = PlanOf({"one.zel", "two.zel", "gone.zel"});
    // This file exists behind the gap, so its text would appear if composing skipped the missing
    // file and went on.
    plan[3] = "after.zel";
    EXPECT_THROW_MSG(Compose(plan), TReadingError,
                     "Cannot open file " + folder_.Path() + "gone.zel");
    // The first block has its break in front, the second follows a CR LF and has it behind, which
    // leaves a blank line at the end.
    EXPECT_EQ(display_.Text(), HeaderLine() + "\r\n1\r\n2\r\n\r\n");
}

TEST_F(ReadingComposerTest, AFileThatIsNoPassageStopsLikeAMissingOne) {
    folder_.Write("ok.zel", "ok");
    std::filesystem::create_directory(folder_.Path() + "folder.zel");
    EXPECT_THROW_MSG(Compose(PlanOf({"ok.zel", "folder.zel"})), TReadingError,
                     "Cannot open file " + folder_.Path() + "folder.zel");
    EXPECT_EQ(display_.Text(), HeaderLine() + "\r\nok");
}

TEST_F(ReadingComposerTest, AsksForTheFolderAfreshForEveryFile) {
    TTemporaryFolder second;
    folder_.Write("a.zel", "from the first\r\n");
    // This file is only in the second folder, so keeping the folder from the first call would stop
    // the reading here.
    second.Write("b.zel", "from the second\r\n");
    int asked = 0;
    const TReadingPlan plan = PlanOf({"a.zel", "b.zel"});
    EXPECT_THROW(ComposeReading(plan, display_,
                                [&] { return ++asked == 1 ? folder_.Path() : second.Path(); }),
                 TReadingError);
    // Two calls for the files that are read and one for missing2.zel, which ends the reading.
    EXPECT_EQ(asked, 3);
    EXPECT_EQ(display_.Text(), HeaderLine() + "\r\nfrom the first\r\nfrom the second\r\n\r\n");
}

TEST_F(ReadingComposerTest, StopsAtTheCapacityAndKeepsWhatCameBefore) {
    folder_.Write("small.zel", "small\r\n");
    // This passage alone is as large as a whole reading may be, so with the header and the small
    // passage before it, it cannot fit.
    folder_.Write("huge.zel", std::string(kReadingCapacity, 'x'));
    folder_.Write("after.zel", "after");
    const TReadingPlan plan = PlanOf({"small.zel", "huge.zel", "after.zel"});
    EXPECT_THROW_MSG(Compose(plan), TReadingError, "Text exceeds memo capacity");
    EXPECT_EQ(display_.Text(), HeaderLine() + "\r\nsmall\r\n");

    // A passage of bare line breaks, each a line of the reading area, is held to its line count.
    folder_.Write("huge.zel", std::string(1024 * 1024, '\r'));
    EXPECT_THROW_MSG(Compose(plan), TReadingError, "Text exceeds memo capacity");
    EXPECT_EQ(display_.Text(), HeaderLine() + "\r\nsmall\r\n");

    // A line the reading area would take too long to lay out, after lines it takes.
    folder_.Write("huge.zel", "fine\n" + std::string(kReadingLineLength + 1, 'x'));
    EXPECT_THROW_MSG(Compose(plan), TReadingError, "Text exceeds memo capacity");
    EXPECT_EQ(display_.Text(), HeaderLine() + "\r\nsmall\r\n");
}

TEST_F(ReadingComposerTest, TakesLinesAsLongAsTheReadingAreaTakesAfterNormalising) {
    // Lone CRs and LFs become CR LF first, so each counts as a break, not as part of a line.
    const std::string longest(kReadingLineLength, 'x');
    // All three lines are exactly at the limit; measured before normalising, the lone CR could
    // have joined two of them into one that is refused.
    EXPECT_EQ(ComposeBlocks({longest + "\r" + longest + "\n" + longest}),
              HeaderLine() + "\r\n" + longest + "\r\n" + longest + "\r\n" + longest);
}

}  // namespace
}  // namespace tolvenqui
