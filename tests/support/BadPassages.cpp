/*
 * Supplies passages with awkward bytes, each with the text a reading should make of it, and runs
 * work in a forked child under a time limit while measuring its memory. RunBounded makes the pipe
 * and the child; RunChild does the work there and writes the memory growth, then the work's
 * values, each behind its length. The parent reads the pipe to its end, reaps the child and turns
 * its exit status into a TBoundedOutcome, so a crash or hang in the work becomes a result and not
 * the end of the test program.
 */
#include "support/BadPassages.h"

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>

#include "core/ReadingDisplay.h"

namespace {

constexpr std::size_t kMiB = 1024 * 1024;

// Thai letters in code page 874, with no line break anywhere.
std::string ThaiWithoutBreaks(std::size_t size) {
    const std::string word = "\xA4\xC7\xD2\xC1\xCA\xD8\xA2 ";
    std::string text;
    text.reserve(size);
    while (text.size() < size) {
        text += word;
    }
    // Whole words overshoot: for a size of 10 two words make 16 bytes, and the cut leaves the
    // second one incomplete.
    text.resize(size);
    return text;
}

// The 31 bytes code page 874 leaves without a character.
std::string UndefinedBytes() {
    std::string bytes;
    for (const auto& [first, last] :
         {std::pair{0x81, 0x84}, std::pair{0x86, 0x90}, std::pair{0x98, 0x9F},
          std::pair{0xDB, 0xDE}, std::pair{0xFC, 0xFF}}) {
        // The ranges include both ends: 4 + 11 + 8 + 4 + 4 = 31. The counter is an int so that it
        // can pass 0xFF and end the loop.
        for (int value = first; value <= last; ++value) {
            bytes.push_back(static_cast<char>(value));
        }
    }
    return bytes;
}

std::string Repeated(const std::string& piece, std::size_t times) {
    std::string text;
    text.reserve(piece.size() * times);
    for (std::size_t i = 0; i < times; ++i) {
        text += piece;
    }
    return text;
}

long ResidentBytes() {
    long pages = 0;
    long resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) {
            resident = 0;
        }
        std::fclose(statm);
    }
    return resident * ::sysconf(_SC_PAGESIZE);
}

long PeakResidentBytes() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    // Linux gives this peak in KiB, while statm above counts pages; both functions return bytes so
    // that they can be subtracted.
    return usage.ru_maxrss * 1024L;
}

void WriteAll(int fd, const void* data, std::size_t size) {
    const auto* bytes = static_cast<const char*>(data);
    // A pipe may take just part of the data at once, so the rest is offered again.
    while (size > 0) {
        const ssize_t count = ::write(fd, bytes, size);
        if (count <= 0) {
            ::_exit(3);
        }
        bytes += count;
        size -= static_cast<std::size_t>(count);
    }
}

void WriteValue(int fd, const std::string& value) {
    // The length goes first, in the machine's own byte order, so a value may contain NULs and line
    // breaks. Both ends are the same program, so no conversion is needed.
    const std::uint64_t size = value.size();
    WriteAll(fd, &size, sizeof size);
    WriteAll(fd, value.data(), value.size());
}

[[noreturn]] void RunChild(const std::function<std::vector<std::string>()>& work, bool unprivileged,
                           unsigned seconds, int out) {
    ::alarm(seconds);
    // Root passes over file permissions, so work that must meet them gives up root first. The
    // group has to change before the user, because after setuid the process may no longer change
    // it.
    if (unprivileged && ::geteuid() == 0) {
        constexpr uid_t kNobody = 65534;
        if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) {
            ::_exit(4);
        }
    }
    const long before = ResidentBytes();
    std::vector<std::string> values;
    try {
        values = work();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "the work threw: %s\n", error.what());
        ::_exit(5);
    }
    const long growth = PeakResidentBytes() - before;
    // Sent first, since RunBounded takes the front value as the growth. The clamp to 0 keeps a
    // minus sign away from stoull there.
    WriteValue(out, std::to_string(growth > 0 ? growth : 0));
    for (const std::string& value : values) {
        WriteValue(out, value);
    }
    ::_exit(0);
}

// Everything the child wrote, read to its end before the child is reaped.
std::vector<std::string> ReadValues(int in) {
    std::string bytes;
    char chunk[64 * 1024];
    for (;;) {
        const ssize_t count = ::read(in, chunk, sizeof chunk);
        // The end comes when no process holds the write end open, which is why RunBounded closes
        // its own copy before reading.
        if (count <= 0) {
            break;
        }
        bytes.append(chunk, static_cast<std::size_t>(count));
    }
    std::vector<std::string> values;
    std::size_t at = 0;
    std::uint64_t size = 0;
    while (bytes.size() - at >= sizeof size) {
        std::memcpy(&size, bytes.data() + at, sizeof size);
        at += sizeof size;
        // A value cut short, say 3 bytes behind a length of 5, is dropped.
        if (bytes.size() - at < size) {
            break;
        }
        values.push_back(bytes.substr(at, size));
        at += size;
    }
    return values;
}

}  // namespace

std::vector<TBadPassage> BadPassages() {
    const std::string undefined = UndefinedBytes();
    const std::string thaiLine = "\xA1\xD2\xC3\xBB\xC3\xD0\xA1\xCD\xBA";
    // Each entry gives a title, the file's bytes and the text expected from them; the two overlong
    // ones add the expected error message. Bare CRs come out as CR LF, doubling in size, so half
    // the line capacity is the number that just fits.
    return {
        {"only NULs", std::string(64 * 1024, '\0'), ""},
        {"a NUL first", std::string("\0", 1) + thaiLine + "\r\n", ""},
        {"the longest line the reading takes", ThaiWithoutBreaks(tolvenqui::kReadingLineLength),
         ThaiWithoutBreaks(tolvenqui::kReadingLineLength)},
        {"a line a byte longer than the reading takes",
         thaiLine + "\r\n" + ThaiWithoutBreaks(tolvenqui::kReadingLineLength + 1), "",
         "Text exceeds memo capacity"},
        {"1 MiB without a line break", ThaiWithoutBreaks(kMiB), "", "Text exceeds memo capacity"},
        {"bare CRs within the line capacity",
         std::string(tolvenqui::kReadingLineCapacity / 2, '\r'),
         Repeated("\r\n", tolvenqui::kReadingLineCapacity / 2)},
        {"bytes code page 874 leaves undefined", thaiLine + undefined + "\n" + undefined,
         thaiLine + undefined + "\r\n" + undefined},
    };
}

TBadPassage BadPassage(const char* title) {
    for (TBadPassage& bad : BadPassages()) {
        if (std::strcmp(bad.title, title) == 0) {
            return bad;
        }
    }
    std::fprintf(stderr, "no bad passage \"%s\"\n", title);
    std::abort();
}

TBoundedOutcome RunBounded(const std::function<std::vector<std::string>()>& work, bool unprivileged,
                           unsigned seconds) {
    TBoundedOutcome outcome;
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) {
        outcome.ending = "no pipe";
        return outcome;
    }
    // Output still buffered here would be copied into the child and could be written twice.
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeEnds[0]);
        RunChild(work, unprivileged, seconds, pipeEnds[1]);
    }
    ::close(pipeEnds[1]);
    if (child < 0) {
        ::close(pipeEnds[0]);
        outcome.ending = "no child";
        return outcome;
    }
    // Reading comes before waitpid: a child with more output than the pipe holds would block in
    // write while the parent waited for it to exit.
    std::vector<std::string> values = ReadValues(pipeEnds[0]);
    ::close(pipeEnds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (WIFSIGNALED(status)) {
        outcome.ending = WTERMSIG(status) == SIGALRM
                             ? "still running after " + std::to_string(seconds) + " s"
                             : std::string("killed by ") + ::strsignal(WTERMSIG(status));
        return outcome;
    }
    // Even exit code 0 counts as a failure when nothing arrived, since the growth value must be
    // there.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || values.empty()) {
        outcome.ending = "exit code " + std::to_string(WEXITSTATUS(status));
        return outcome;
    }
    outcome.finished = true;
    outcome.peakGrowth = std::stoull(values.front());
    outcome.values.assign(values.begin() + 1, values.end());
    return outcome;
}
