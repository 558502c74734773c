#include <windows.h>

#include <algorithm>
#include <cstring>
#include <string_view>

#include "core/PassageFile.h"
#include "core/ReadingError.h"

namespace tolvenqui {

namespace {

[[noreturn]] void ThrowCannotOpen(const std::string& path) {
    throw TReadingError("Cannot open file " + path);
}

class TFileHandle {
  public:
    explicit TFileHandle(HANDLE handle) : handle_(handle) {}
    TFileHandle(const TFileHandle&) = delete;
    TFileHandle& operator=(const TFileHandle&) = delete;
    ~TFileHandle() {
        if (handle_ != INVALID_HANDLE_VALUE) {
            ::CloseHandle(handle_);
        }
    }

    [[nodiscard]] HANDLE Get() const { return handle_; }
    [[nodiscard]] bool IsOpen() const { return handle_ != INVALID_HANDLE_VALUE; }

  private:
    HANDLE handle_;
};

// Paths travel as UTF-8 through the program and meet Windows as UTF-16; bytes that are no UTF-8
// name no file.
bool Widen(std::string_view utf8, std::wstring& wide) {
    wide.clear();
    if (utf8.empty()) {
        return true;
    }
    const int length = ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(),
                                             static_cast<int>(utf8.size()), nullptr, 0);
    if (length <= 0) {
        return false;
    }
    wide.resize(static_cast<std::size_t>(length));
    return ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(),
                                 static_cast<int>(utf8.size()), wide.data(), length) == length;
}

std::string Narrow(std::wstring_view wide) {
    if (wide.empty()) {
        return {};
    }
    const int length = ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                                             nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(std::max(length, 0)), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), utf8.data(),
                          length, nullptr, nullptr);
    return utf8;
}

std::wstring ModulePath() {
    std::wstring path(260, L'\0');
    for (;;) {
        const DWORD length =
            ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) {
            throw TReadingError("Cannot find the program's own folder");
        }
        // A name that fills the buffer may have been cut short.
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

// The file's own path with every link resolved, in its drive-letter form; empty when Windows
// cannot tell it.
std::wstring FinalPath(const std::wstring& path) {
    const TFileHandle file(::CreateFileW(
        path.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
        nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!file.IsOpen()) {
        return {};
    }
    std::wstring final(path.size() + 16, L'\0');
    for (int tries = 0; tries < 4; ++tries) {
        const DWORD length = ::GetFinalPathNameByHandleW(
            file.Get(), final.data(), static_cast<DWORD>(final.size()), FILE_NAME_NORMALIZED);
        if (length == 0) {
            return {};
        }
        if (length < final.size()) {
            final.resize(length);
            break;
        }
        final.resize(length + 1);
    }
    // "\\?\C:\…" names a drive, "\\?\UNC\server\…" a network share.
    constexpr std::wstring_view kUnc = L"\\\\?\\UNC\\";
    constexpr std::wstring_view kLocal = L"\\\\?\\";
    if (final.starts_with(kUnc)) {
        return L"\\\\" + final.substr(kUnc.size());
    }
    if (final.starts_with(kLocal)) {
        return final.substr(kLocal.size());
    }
    return final;
}

}  // namespace

std::string ReadingFolder() {
    const std::wstring module = ModulePath();
    std::wstring path = FinalPath(module);
    if (path.empty()) {
        path = module;
    }
    const std::size_t slash = path.find_last_of(L"\\/");
    if (slash == std::wstring::npos) {
        throw TReadingError("Cannot find the program's own folder");
    }
    path.resize(slash + 1);
    return Narrow(path);
}

std::string ReadPassageFile(const std::string& path, std::size_t limit) {
    std::wstring wide;
    if (!Widen(path, wide) || wide.empty()) {
        ThrowCannotOpen(path);
    }
    // Without FILE_FLAG_BACKUP_SEMANTICS a folder does not open; others may go on writing or
    // removing the file while it is read.
    const TFileHandle file(::CreateFileW(
        wide.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
        OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!file.IsOpen()) {
        ThrowCannotOpen(path);
    }
    // Only a file on a disk: a device (NUL, CON, COM1), a pipe or a console never is one, and
    // reading it could wait for ever.
    LARGE_INTEGER size{};
    if (::GetFileType(file.Get()) != FILE_TYPE_DISK || !::GetFileSizeEx(file.Get(), &size) ||
        size.QuadPart < 0) {
        ThrowCannotOpen(path);
    }

    const std::size_t wanted = limit + 1;
    constexpr std::size_t kChunk = 64 * 1024;
    std::string text;
    text.reserve(
        std::min<unsigned long long>(static_cast<unsigned long long>(size.QuadPart) + 1, wanted));
    while (text.size() < wanted) {
        const std::size_t start = text.size();
        // As on POSIX: reads fill what was reserved for the file's size, the last one finding
        // its end; only a file longer than it said grows the buffer, by chunks.
        const std::size_t spare = text.capacity() - start;
        const std::size_t room =
            std::min({wanted - start, spare > 0 ? spare : kChunk, std::size_t{1} << 30});
        text.resize(start + room);
        DWORD count = 0;
        if (!::ReadFile(file.Get(), text.data() + start, static_cast<DWORD>(room), &count,
                        nullptr)) {
            ThrowCannotOpen(path);
        }
        text.resize(start + count);
        if (const void* nul = std::memchr(text.data() + start, '\0', count)) {
            text.resize(static_cast<std::size_t>(static_cast<const char*>(nul) - text.data()));
            break;
        }
        if (count == 0) {
            break;
        }
    }
    return text;
}

}  // namespace tolvenqui
