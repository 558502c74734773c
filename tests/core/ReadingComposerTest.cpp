#include "ReadingComposer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ReadingError.h"

namespace {

namespace fs = std::filesystem;

// A passage folder of the test's own, removed afterwards.
class ReadingComposerTest : public testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "tolvenqui-compose-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder_ = pattern + "/";
    }

    void TearDown() override { fs::remove_all(folder_); }

    void Write(const std::string& name, const std::string& bytes) const {
        std::ofstream(folder_ + name, std::ios::binary) << bytes;
    }

    // A plan of the given names, the rest of its 45 places named after missing files.
    static TReadingPlan PlanOf(const std::vector<std::string>& names) {
        TReadingPlan plan;
        for (std::size_t i = 0; i < plan.size(); ++i) {
            plan[i] = i < names.size() ? names[i] : "missing" + std::to_string(i) + ".zel";
        }
        return plan;
    }

    // Composes the passages given, in order, up to the missing file after them.
    std::string ComposeBlocks(const std::vector<std::string>& passages) {
        std::vector<std::string> names;
        for (std::size_t i = 0; i < passages.size(); ++i) {
            names.push_back("p" + std::to_string(i) + ".zel");
            Write(names.back(), passages[i]);
        }
        EXPECT_THROW(Compose(PlanOf(names)), TReadingError);
        return display_.Text();
    }

    void Compose(const TReadingPlan& plan) {
        ComposeReading(plan, display_, [this] { return folder_; });
    }

    std::string folder_;
    TMemoryDisplay display_;
};

TEST_F(ReadingComposerTest, HeaderLineIsTheCreditLineInCodePage874) {
    EXPECT_EQ(HeaderLine().size(), 31u);
    EXPECT_EQ(HeaderLine(), Cp874FromUtf8(" พัฒนาโปรแกรมโดยเภสัชกร Zorvak "));
}

TEST_F(ReadingComposerTest, JoinsBlocksByTheAppendRule) {
    struct Case {
        const char* title;
        std::vector<std::string> passages;
        std::string expected;  // after the header line
    };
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

TEST_F(ReadingComposerTest, NormalisesEveryKindOfLineBreak) {
    struct Case {
        const char* title;
        std::string passage;
        std::string block;
    };
    const std::vector<Case> cases = {
        {"CR LF stays", "a\r\nb", "a\r\nb"},
        {"LF alone", "a\nb\n", "a\r\nb\r\n"},
        {"CR alone", "a\rb\r", "a\r\nb\r\n"},
        {"LF CR is two breaks", "a\n\rb", "a\r\n\r\nb"},
        {"CR CR LF is two breaks", "a\r\r\nb", "a\r\n\r\nb"},
        {"breaks only", "\n\n\r", "\r\n\r\n\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        EXPECT_EQ(NormaliseLineBreaks(c.passage), c.block);
    }
    // Through the composer, LF-only and CR-only passages read as the CR LF one does.
    EXPECT_EQ(ComposeBlocks({"x\ny\n"}), ComposeBlocks({"x\ry\r"}));
    EXPECT_EQ(ComposeBlocks({"x\ny\n"}), HeaderLine() + "\r\nx\r\ny\r\n");
}

TEST_F(ReadingComposerTest, CutsEachPassageAtItsFirstNul) {
    EXPECT_EQ(ComposeBlocks({std::string("a1\r\nb\0hidden\r\n", 15), "next\r\n"}),
              HeaderLine() + "\r\na1\r\nb\r\nnext\r\n");
    EXPECT_EQ(ComposeBlocks({std::string("\0\0\0", 3), "c"}), HeaderLine() + "\r\nc\r\n");
}

TEST_F(ReadingComposerTest, KeepsEveryOtherByteAsItIs) {
    std::string bytes;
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
    for (const std::string& name : plan) {
        Write(name, name + "\n");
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
        Write(name, name);
    }
    display_.ReplaceText("typed by the user");
    Compose(plan);
    const std::string once = display_.Text();
    Compose(plan);
    EXPECT_EQ(display_.Text(), once);
    EXPECT_TRUE(once.starts_with(HeaderLine() + "\r\n1.zel"));
}

TEST_F(ReadingComposerTest, AMissingFirstFileLeavesOnlyTheHeader) {
    display_.ReplaceText("previous reading");
    try {
        Compose(PlanOf({}));
        FAIL() << "composing should stop";
    } catch (const TReadingError& error) {
        EXPECT_EQ(std::string(error.what()), "Cannot open file " + folder_ + "missing0.zel");
    }
    EXPECT_EQ(display_.Text(), HeaderLine());
}

TEST_F(ReadingComposerTest, AFailureInTheMiddleKeepsTheBlocksBefore) {
    Write("one.zel", "1\r\n");
    Write("two.zel", "2\r\n");
    Write("after.zel", "never read");
    TReadingPlan plan = PlanOf({"one.zel", "two.zel", "gone.zel"});
    plan[3] = "after.zel";
    EXPECT_THROW(Compose(plan), TReadingError);
    EXPECT_EQ(display_.Text(), HeaderLine() + "\r\n1\r\n2\r\n\r\n");
}

TEST_F(ReadingComposerTest, RefusesWhatIsNotARegularFile) {
    fs::create_directory(folder_ + "folder.zel");
    ASSERT_EQ(::mkfifo((folder_ + "fifo.zel").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", folder_ + "zero.zel");
    fs::create_symlink(folder_ + "nowhere", folder_ + "dangling.zel");
    fs::create_symlink(folder_ + "loop.zel", folder_ + "loop.zel");
    for (const char* name : {"folder.zel", "fifo.zel", "zero.zel", "dangling.zel", "loop.zel"}) {
        SCOPED_TRACE(name);
        Write("ok.zel", "ok");
        try {
            Compose(PlanOf({"ok.zel", name}));
            FAIL() << "composing should stop";
        } catch (const TReadingError& error) {
            EXPECT_EQ(std::string(error.what()), "Cannot open file " + folder_ + name);
        }
        EXPECT_EQ(display_.Text(), HeaderLine() + "\r\nok");
    }
}

TEST_F(ReadingComposerTest, FollowsSymbolicLinksToPassages) {
    Write("real.zel", "linked\r\n");
    fs::create_symlink(folder_ + "real.zel", folder_ + "link.zel");
    EXPECT_THROW(Compose(PlanOf({"link.zel"})), TReadingError);
    EXPECT_EQ(display_.Text(), HeaderLine() + "\r\nlinked\r\n");
}

TEST_F(ReadingComposerTest, StopsAtTheCapacityAndKeepsWhatCameBefore) {
    Write("small.zel", "small\r\n");
    Write("huge.zel", std::string(kReadingCapacity, 'x'));
    Write("after.zel", "after");
    TReadingPlan plan = PlanOf({"small.zel", "huge.zel", "after.zel"});
    try {
        Compose(plan);
        FAIL() << "composing should stop";
    } catch (const TReadingError& error) {
        EXPECT_STREQ(error.what(), "Text exceeds memo capacity");
    }
    EXPECT_EQ(display_.Text(), HeaderLine() + "\r\nsmall\r\n");

    // A passage of bare line breaks, each a line of the reading area, is held to its line count.
    Write("huge.zel", std::string(1024 * 1024, '\r'));
    EXPECT_THROW(Compose(plan), TReadingError);
    EXPECT_EQ(display_.Text(), HeaderLine() + "\r\nsmall\r\n");
}

TEST_F(ReadingComposerTest, ReadsNoFurtherThanTheLimit) {
    Write("big.zel", std::string(1000, 'y'));
    EXPECT_EQ(ReadPassageFile(folder_ + "big.zel", 99).size(), 100u);
    EXPECT_EQ(ReadPassageFile(folder_ + "big.zel", 5000).size(), 1000u);
    // A sparse file of many GiB reads as empty: its text ends at the first NUL.
    { std::ofstream sparse(folder_ + "sparse.zel", std::ios::binary); }
    fs::resize_file(folder_ + "sparse.zel", std::uintmax_t{8} << 30);
    EXPECT_EQ(ReadPassageFile(folder_ + "sparse.zel", kReadingCapacity), "");
}

TEST_F(ReadingComposerTest, AnUnreadableFileCannotBeOpened) {
    Write("locked.zel", "secret");
    fs::permissions(folder_ + "locked.zel", fs::perms::none);
    fs::permissions(folder_, fs::perms::owner_all | fs::perms::others_exec);
    const auto refused = [path = folder_ + "locked.zel"] {
        try {
            (void)ReadPassageFile(path, 10);
            return false;
        } catch (const TReadingError& error) {
            return error.what() == "Cannot open file " + path;
        }
    };
    if (::geteuid() != 0) {
        EXPECT_TRUE(refused());
        return;
    }
    // Root reads every file, so the check runs as an unprivileged user in a child.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        constexpr uid_t kNobody = 65534;
        const bool dropped = ::setgid(kNobody) == 0 && ::setuid(kNobody) == 0;
        ::_exit(dropped && refused() ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST(ReadingFolderTest, IsTheExecutablesOwnFolder) {
    const std::string folder = ReadingFolder();
    ASSERT_TRUE(folder.ends_with("/"));
    EXPECT_EQ(fs::path(folder), fs::canonical("/proc/self/exe").parent_path() / "");
    EXPECT_TRUE(fs::is_regular_file(folder + "tolvenqui_core_tests"));
}

}  // namespace
