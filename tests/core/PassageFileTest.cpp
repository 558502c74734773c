/*
 * Checks how one passage file is read and how the folder of the passages is found. ReadPassageFile
 * gives the raw bytes up to the first NUL, within a limit, and refuses what it cannot open or what
 * is not a regular file with a TReadingError that names the path. ReadingFolder follows the
 * running executable, whatever the working folder is. The file tests each get a fresh temporary
 * folder from the fixture.
 */
#include "core/PassageFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "core/ReadingDisplay.h"
#include "core/ReadingError.h"
#include "support/ExpectThrowMsg.h"
#include "support/TemporaryFolder.h"

namespace tolvenqui {
namespace {

namespace fs = std::filesystem;

class PassageFileTest : public testing::Test {
  protected:
    [[nodiscard]] std::string PathOf(const std::string& name) const {
        // The name is joined on directly, so the folder's path has to end in a slash.
        return folder_.Path() + name;
    }

    TTemporaryFolder folder_;
};

TEST_F(PassageFileTest, ReadsTheBytesUpToTheFirstNul) {
    folder_.Write("plain.zel", "a\r\nb\rc\n\xA1\xFF");
    EXPECT_EQ(ReadPassageFile(PathOf("plain.zel"), 100), "a\r\nb\rc\n\xA1\xFF");
    // The explicit length keeps the bytes behind the embedded NUL, which building from the bare
    // literal would drop before the file was written.
    folder_.Write("nul.zel", std::string("a1\r\nb\0hidden\r\n", 15));
    EXPECT_EQ(ReadPassageFile(PathOf("nul.zel"), 100), "a1\r\nb");
}

TEST_F(PassageFileTest, RefusesWhatIsNotARegularFile) {
    fs::create_directory(PathOf("folder.zel"));
    // Nobody writes to this FIFO, so an ordinary blocking open would wait for ever instead of
    // failing.
    ASSERT_EQ(::mkfifo(PathOf("fifo.zel").c_str(), 0600), 0);
    // The link itself resolves, but to a device that never ends, so the type that counts is that
    // of the target.
    fs::create_symlink("/dev/zero", PathOf("zero.zel"));
    fs::create_symlink(PathOf("nowhere"), PathOf("dangling.zel"));
    fs::create_symlink(PathOf("loop.zel"), PathOf("loop.zel"));
    for (const char* name :
         {"missing.zel", "folder.zel", "fifo.zel", "zero.zel", "dangling.zel", "loop.zel"}) {
        SCOPED_TRACE(name);
        EXPECT_THROW_MSG(ReadPassageFile(PathOf(name), 10), TReadingError,
                         "Cannot open file " + PathOf(name));
    }
}

TEST_F(PassageFileTest, FollowsSymbolicLinksToPassages) {
    folder_.Write("real.zel", "linked\r\n");
    fs::create_symlink(PathOf("real.zel"), PathOf("link.zel"));
    EXPECT_EQ(ReadPassageFile(PathOf("link.zel"), 100), "linked\r\n");
}

TEST_F(PassageFileTest, ReadsNoFurtherThanTheLimit) {
    folder_.Write("big.zel", std::string(1000, 'y'));
    // With a limit of 99 the result has 100 bytes: the one extra byte tells a file that goes past
    // the limit from one that just reaches it.
    EXPECT_EQ(ReadPassageFile(PathOf("big.zel"), 99).size(), 100u);
    EXPECT_EQ(ReadPassageFile(PathOf("big.zel"), 5000).size(), 1000u);
    // A sparse file of many GiB reads as empty: its text ends at the first NUL.
    folder_.Write("sparse.zel", "");
    // The value is widened before the shift, as 8 << 30 does not fit in an int.
    fs::resize_file(PathOf("sparse.zel"), std::uintmax_t{8} << 30);
    EXPECT_EQ(ReadPassageFile(PathOf("sparse.zel"), kReadingCapacity), "");
}

TEST_F(PassageFileTest, AnUnreadableFileCannotBeOpened) {
    folder_.Write("locked.zel", "secret");
    fs::permissions(PathOf("locked.zel"), fs::perms::none);
    // Others may pass through the folder, so the unprivileged child is stopped by the file's own
    // permissions and not by the folder's.
    fs::permissions(folder_.Path(), fs::perms::owner_all | fs::perms::others_exec);
    const std::string path = PathOf("locked.zel");
    if (::geteuid() != 0) {
        EXPECT_THROW_MSG(ReadPassageFile(path, 10), TReadingError, "Cannot open file " + path);
        return;
    }
    // Root reads every file, so the check runs as an unprivileged user in a child.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // Giving up root cannot be undone, so only the child does it. Its result travels by exit
    // status, because a test failure recorded in the child would not reach the parent, and _exit
    // skips the fixture's clean-up, which belongs to the parent.
    if (child == 0) {
        constexpr uid_t kNobody = 65534;
        // The group goes first: once the user is changed, the process may no longer change its
        // group.
        const bool dropped = ::setgid(kNobody) == 0 && ::setuid(kNobody) == 0;
        const bool refused = !ThrowMismatch<TReadingError>([&] { (void)ReadPassageFile(path, 10); },
                                                           "Cannot open file " + path);
        ::_exit(dropped && refused ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST(ReadingFolderTest, IsTheExecutablesOwnFolder) {
    const std::string folder = ReadingFolder();
    ASSERT_TRUE(folder.ends_with("/"));
    // Joining an empty name adds the final slash, without which the two paths would not compare
    // equal.
    EXPECT_EQ(fs::path(folder), fs::canonical("/proc/self/exe").parent_path() / "");
    EXPECT_TRUE(fs::is_regular_file(folder + "tolvenqui_core_tests"));
}

// Goes to another working folder for as long as it lives.
class TWorkingFolder {
  public:
    explicit TWorkingFolder(const fs::path& folder) { fs::current_path(folder); }
    TWorkingFolder(const TWorkingFolder&) = delete;
    TWorkingFolder& operator=(const TWorkingFolder&) = delete;
    ~TWorkingFolder() { fs::current_path(before_); }

  private:
    // Initialised before the constructor's body runs, so it holds the folder from before the
    // change, and the destructor returns there even when an assertion leaves the test early.
    fs::path before_ = fs::current_path();
};

TEST(ReadingFolderTest, DoesNotDependOnTheWorkingFolder) {
    // CTest starts the tests in the folder of their executable, where the two would agree.
    const std::string expected = (fs::canonical("/proc/self/exe").parent_path() / "").string();
    const TWorkingFolder root("/");
    ASSERT_EQ(fs::current_path(), fs::path("/"));
    const std::string folder = ReadingFolder();
    EXPECT_EQ(folder, expected);
    EXPECT_TRUE(fs::is_regular_file(folder + "tolvenqui_core_tests"));
}

}  // namespace
}  // namespace tolvenqui
