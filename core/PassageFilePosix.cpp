#include "core/PassageFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "core/ReadingError.h"

namespace tolvenqui {

namespace {

[[noreturn]] void ThrowCannotOpen(const std::string& path) {
    throw TReadingError("Cannot open file " + path);
}

class TFileDescriptor {
  public:
    explicit TFileDescriptor(int fd) : fd_(fd) {}
    TFileDescriptor(const TFileDescriptor&) = delete;
    TFileDescriptor& operator=(const TFileDescriptor&) = delete;
    ~TFileDescriptor() { ::close(fd_); }

    [[nodiscard]] int Get() const { return fd_; }

  private:
    int fd_;
};

}  // namespace

std::string ReadingFolder() {
    // The kernel's link names the executable itself, with every symbolic link resolved.
    std::string path(256, '\0');
    for (;;) {
        const ssize_t length = ::readlink("/proc/self/exe", path.data(), path.size());
        if (length < 0) {
            throw TReadingError("Cannot find the program's own folder");
        }
        if (static_cast<std::size_t>(length) < path.size()) {
            path.resize(static_cast<std::size_t>(length));
            break;
        }
        path.resize(path.size() * 2);
    }
    path.resize(path.rfind('/') + 1);
    return path;
}

std::string ReadPassageFile(const std::string& path, std::size_t limit) {
    // Non-blocking, so that opening a FIFO returns at once; it is then refused below.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        ThrowCannotOpen(path);
    }
    const TFileDescriptor file(fd);
    struct stat status {};
    if (::fstat(file.Get(), &status) != 0 || !S_ISREG(status.st_mode)) {
        ThrowCannotOpen(path);
    }

    const std::size_t wanted = limit + 1;
    constexpr std::size_t kChunk = 64 * 1024;
    std::string text;
    text.reserve(std::min<std::size_t>(static_cast<std::size_t>(status.st_size) + 1, wanted));
    while (text.size() < wanted) {
        const std::size_t start = text.size();
        // Reads go into what was reserved for the file's size, the last one finding its end;
        // only a file longer than it said grows the buffer, by chunks.
        const std::size_t spare = text.capacity() - start;
        const std::size_t room = std::min(wanted - start, spare > 0 ? spare : kChunk);
        text.resize(start + room);
        const ssize_t count = ::read(file.Get(), text.data() + start, text.size() - start);
        if (count < 0) {
            text.resize(start);
            if (errno == EINTR) {
                continue;
            }
            ThrowCannotOpen(path);
        }
        text.resize(start + static_cast<std::size_t>(count));
        if (const void* nul = std::memchr(text.data() + start, '\0', text.size() - start)) {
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
