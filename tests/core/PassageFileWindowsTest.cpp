// The Windows form of passage reading: UTF-8 paths meet the system as UTF-16, and only a file
// on a disk is read.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/PassageFile.h"
#include "core/ReadingDisplay.h"
#include "core/ReadingError.h"
#include "support/ExpectThrowMsg.h"
#include "support/TemporaryFolder.h"

namespace tolvenqui {
namespace {

namespace fs = std::filesystem;

fs::path Utf8Path(const std::string& utf8) {
    return fs::path(std::u8string(utf8.begin(), utf8.end()));
}

class PassageFileWindowsTest : public testing::Test {
  protected:
    [[nodiscard]] std::string PathOf(const std::string& name) const {
        return folder_.Path() + name;
    }

    TTemporaryFolder folder_;
};

TEST_F(PassageFileWindowsTest, ReadsTheBytesUpToTheFirstNul) {
    folder_.Write("plain.zel", "a\r\nb\rc\n\xA1\xFF");
    EXPECT_EQ(ReadPassageFile(PathOf("plain.zel"), 100), "a\r\nb\rc\n\xA1\xFF");
    folder_.Write("zero.zel", std::string("a1\r\nb\0hidden\r\n", 15));
    EXPECT_EQ(ReadPassageFile(PathOf("zero.zel"), 100), "a1\r\nb");
}

TEST_F(PassageFileWindowsTest, RefusesWhatIsNotAFileOnADisk) {
    fs::create_directory(PathOf("folder.zel"));
    // A pipe with a server that never writes: reading it would wait for ever.
    const std::string pipe =
        "\\\\.\\pipe\\tolvenqui-test-" + std::to_string(::GetCurrentProcessId());
    const HANDLE server = ::CreateNamedPipeA(pipe.c_str(), PIPE_ACCESS_DUPLEX, PIPE_TYPE_BYTE, 1,
                                             4096, 4096, 0, nullptr);
    ASSERT_NE(server, INVALID_HANDLE_VALUE);
    // "nul.zel" in any folder is the device NUL, as Windows keeps DOS's device names.
    for (const std::string& path :
         {PathOf("missing.zel"), PathOf("folder.zel"), PathOf("nul.zel"), std::string("NUL"),
          std::string("\\\\.\\NUL"), std::string("CON"), pipe, std::string()}) {
        SCOPED_TRACE(path);
        EXPECT_THROW_MSG(ReadPassageFile(path, 10), TReadingError, "Cannot open file " + path);
    }
    ::CloseHandle(server);
}

TEST_F(PassageFileWindowsTest, ReadsNoFurtherThanTheLimit) {
    folder_.Write("big.zel", std::string(1000, 'y'));
    EXPECT_EQ(ReadPassageFile(PathOf("big.zel"), 99).size(), 100u);
    EXPECT_EQ(ReadPassageFile(PathOf("big.zel"), 5000).size(), 1000u);
    // A file of many GiB of zeros reads as empty: its text ends at the first NUL.
    folder_.Write("huge.zel", "");
    fs::resize_file(PathOf("huge.zel"), std::uintmax_t{8} << 30);
    EXPECT_EQ(ReadPassageFile(PathOf("huge.zel"), kReadingCapacity), "");
}

TEST_F(PassageFileWindowsTest, AFileLockedByAnotherCannotBeOpened) {
    folder_.Write("locked.zel", "secret");
    const std::string path = PathOf("locked.zel");
    // Opened with no sharing, as a program that holds a file for itself does.
    const HANDLE holder = ::CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    EXPECT_THROW_MSG(ReadPassageFile(path, 10), TReadingError, "Cannot open file " + path);
    ::CloseHandle(holder);
    EXPECT_EQ(ReadPassageFile(path, 10), "secret");
}

TEST_F(PassageFileWindowsTest, PathsAreUtf8WhateverTheCodePage) {
    const std::string thai = PathOf("\xE0\xB8\x94\xE0\xB8\xA7\xE0\xB8\x87");  // ดวง
    fs::create_directory(Utf8Path(thai));
    std::ofstream(Utf8Path(thai + "\\1.zel"), std::ios::binary) << "\xBB\xD5\r\n";
    EXPECT_EQ(ReadPassageFile(thai + "\\1.zel", 100), "\xBB\xD5\r\n");
    EXPECT_THROW_MSG(ReadPassageFile(thai + "\\2.zel", 100), TReadingError,
                     "Cannot open file " + thai + "\\2.zel");
    // Bytes that are no UTF-8 name no file; the message keeps them as they came.
    const std::string broken = PathOf("\xE0\xB8.zel");
    EXPECT_THROW_MSG(ReadPassageFile(broken, 100), TReadingError, "Cannot open file " + broken);
}

fs::path ModuleFolder() {
    wchar_t module[MAX_PATH] = {};
    EXPECT_GT(::GetModuleFileNameW(nullptr, module, MAX_PATH), 0u);
    return fs::path(module).parent_path();
}

TEST(ReadingFolderWindowsTest, IsTheExecutablesOwnFolderInUtf8) {
    const std::string folder = ReadingFolder();
    ASSERT_TRUE(folder.ends_with("\\"));
    // No link leads to the test program, so its resolved folder is the one Windows started.
    EXPECT_EQ(Utf8Path(folder).wstring(), (ModuleFolder() / "").wstring());
    EXPECT_TRUE(fs::is_regular_file(Utf8Path(folder + "tolvenqui_core_tests.exe")));
}

TEST(ReadingFolderWindowsTest, DoesNotDependOnTheWorkingFolder) {
    const std::string expected = ReadingFolder();
    const fs::path before = fs::current_path();
    fs::current_path(fs::temp_directory_path());
    const std::string folder = ReadingFolder();
    fs::current_path(before);
    EXPECT_EQ(folder, expected);
    EXPECT_NE(Utf8Path(folder), fs::temp_directory_path() / "");
}

}  // namespace
}  // namespace tolvenqui
