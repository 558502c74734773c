// Bad passage files and folders through the real composer. Each case runs in a child process
// under a time limit, so a hang fails it, and must stay within a memory bound; the same display
// then composes a full reading once the folder is mended. Folders, FIFOs, symbolic links, sparse
// files and unreadable files are tried in ReadingComposerTest.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/ReadingComposer.h"
#include "core/ReadingDisplay.h"
#include "core/ReadingError.h"
#include "core/ReadingPlan.h"
#include "support/BadPassages.h"
#include "support/TemporaryFolder.h"

namespace tolvenqui {
namespace {

namespace fs = std::filesystem;

// Far above the few copies of one passage a reading needs at once, far below what reading a
// sparse file or an endless device to its end would take.
constexpr std::size_t kMemoryBound = 16 * kReadingCapacity;
constexpr unsigned kTimeLimitSeconds = 60;
// Where the bad passage goes: in the middle, so the passages after it must still be read.
constexpr std::size_t kSpoiled = 20;

testing::AssertionResult SameText(const std::string& actual, const std::string& expected) {
    if (actual == expected) {
        return testing::AssertionSuccess();
    }
    std::size_t at = 0;
    while (at < actual.size() && at < expected.size() && actual[at] == expected[at]) {
        ++at;
    }
    return testing::AssertionFailure() << actual.size() << " bytes where " << expected.size()
                                       << " were expected, first difference at byte " << at;
}

class BadInputTest : public testing::Test {
  protected:
    void SetUp() override {
        for (const std::string& name : plan_) {
            folder_.Write(name, SoundPassage(name));
        }
    }

    static std::string SoundPassage(const std::string& name) {
        return "\xA4\xD3\xB7\xD3\xB9\xD2\xC2\r\n" + name + "\r\n";
    }

    // Every sound passage ends in CR LF, so from the second on each block is followed by one.
    // The reading up to passage `count`, the spoiled one holding `block`.
    std::string Reading(std::size_t spoiled = kPassagesPerReading, const std::string& block = "",
                        std::size_t count = kPassagesPerReading) const {
        std::string text = HeaderLine() + "\r\n";
        for (std::size_t i = 0; i < count; ++i) {
            text += i == spoiled ? block : SoundPassage(plan_[i]);
            text += i == 0 ? "" : "\r\n";
        }
        return text;
    }

    std::string ComposeInto(TMemoryDisplay& display) const {
        ComposeReading(plan_, display, [this] { return folder_.Path(); });
        return display.Text();
    }

    const TReadingPlan plan_ = BuildReadingPlan({2, 4, 6});
    TTemporaryFolder folder_;
};

TEST_F(BadInputTest, BadPassagesReadSoundlyAndTheMendedFolderReadsInFull) {
    for (const TBadPassage& bad : BadPassages()) {
        SCOPED_TRACE(bad.title);
        const std::string& name = plan_[kSpoiled];
        folder_.Write(name, bad.bytes);
        const TBoundedOutcome outcome = RunBounded(
            [&]() -> std::vector<std::string> {
                TMemoryDisplay display;
                std::string failure;
                try {
                    (void)ComposeInto(display);
                } catch (const TReadingError& error) {
                    failure = error.what();
                }
                const std::string spoiled = display.Text();
                folder_.Write(name, SoundPassage(name));
                return {failure, spoiled, ComposeInto(display)};
            },
            false, kTimeLimitSeconds);
        ASSERT_TRUE(outcome.finished) << outcome.ending;
        ASSERT_EQ(outcome.values.size(), 3u);
        if (bad.refusal != nullptr) {
            // Refused where it stands: what came before it stays, nothing after it is read.
            EXPECT_EQ(outcome.values[0], bad.refusal);
            EXPECT_TRUE(SameText(outcome.values[1], Reading(kSpoiled, "", kSpoiled)));
        } else {
            EXPECT_EQ(outcome.values[0], "");
            EXPECT_TRUE(SameText(outcome.values[1], Reading(kSpoiled, bad.block)));
        }
        EXPECT_TRUE(SameText(outcome.values[2], Reading()));
        EXPECT_LE(outcome.peakGrowth, kMemoryBound);
    }
}

TEST_F(BadInputTest, AnUnreadableFolderStopsAtItsFirstFileAndReadsInFullOnceMended) {
    // Root reads every folder, so the child runs as nobody, who owns the folder and can mend it.
    constexpr uid_t kNobody = 65534;
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(folder_.Path().c_str(), kNobody, kNobody), 0);
    }
    const TBoundedOutcome outcome = RunBounded(
        [&]() -> std::vector<std::string> {
            fs::permissions(folder_.Path(), fs::perms::none);
            TMemoryDisplay display;
            display.ReplaceText("an earlier reading\r\n");
            std::string message = "composed";
            try {
                (void)ComposeInto(display);
            } catch (const TReadingError& error) {
                message = error.what();
            }
            const std::string refused = display.Text();
            fs::permissions(folder_.Path(), fs::perms::owner_all);
            return {message, refused, ComposeInto(display)};
        },
        true, kTimeLimitSeconds);
    ASSERT_TRUE(outcome.finished) << outcome.ending;
    ASSERT_EQ(outcome.values.size(), 3u);
    EXPECT_EQ(outcome.values[0], "Cannot open file " + folder_.Path() + plan_.front());
    EXPECT_EQ(outcome.values[1], HeaderLine());
    EXPECT_TRUE(SameText(outcome.values[2], Reading()));
    EXPECT_LE(outcome.peakGrowth, kMemoryBound);
}

TEST(BoundedRunTest, AHangEndsAsAFailure) {
    const TBoundedOutcome outcome = RunBounded(
        []() -> std::vector<std::string> {
            for (;;) {
                ::pause();
            }
        },
        false, 1);
    EXPECT_FALSE(outcome.finished);
    EXPECT_EQ(outcome.ending, "still running after 1 s");
}

// Where a test's memory is published, so that the compiler cannot leave it out.
char* volatile gPublished = nullptr;

TEST(BoundedRunTest, MeasuresTheMemoryTheWorkTakes) {
    constexpr std::size_t kTaken = 64 * 1024 * 1024;
    const TBoundedOutcome outcome = RunBounded(
        [] {
            std::string big(kTaken, 'x');
            gPublished = big.data();
            return std::vector<std::string>{std::to_string(big.size())};
        },
        false, kTimeLimitSeconds);
    ASSERT_TRUE(outcome.finished) << outcome.ending;
    EXPECT_EQ(outcome.values, std::vector<std::string>{std::to_string(kTaken)});
    EXPECT_GE(outcome.peakGrowth, kTaken);
    EXPECT_LT(outcome.peakGrowth, 2 * kTaken);
}

}  // namespace
}  // namespace tolvenqui
