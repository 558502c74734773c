/*
 * Turns each declared table row into one string of fields parted by semicolons, stored in the
 * benchmark context under the row's key, and reads files with bare system calls into a growing
 * buffer. Rows have to be declared before the benchmarks run, as the context is reported first.
 * For reading, ReadFilesWhole empties the buffer once, then ReadFileWhole appends file after file
 * through Room and Grow.
 */
#include "BenchSupport.h"

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>

namespace {

void Declare(const std::string& key, const std::string& fields) {
    benchmark::AddCustomContext("tolvenqui.row." + key, fields);
}

}  // namespace

void DeclareRatio(const std::string& key, const std::string& label, const std::string& numerator,
                  const std::string& denominator, double target, const std::string& metric) {
    std::ostringstream fields;
    // An empty metric gives the kind "ratio", a metric "m" gives "ratio:m". A semicolon inside the
    // label would shift the fields after it.
    fields << (metric.empty() ? "ratio" : "ratio:" + metric) << ";" << label << ";" << numerator
           << "," << denominator << ";" << target;
    Declare(key, fields.str());
}

void DeclarePerByte(const std::string& key, const std::string& label, const std::string& numerator,
                    const std::string& denominator, double target, const std::string& base) {
    std::ostringstream fields;
    fields << "perbyte:" << base << ";" << label << ";" << numerator << "," << denominator << ";"
           << target;
    Declare(key, fields.str());
}

void DeclareLimit(const std::string& key, const std::string& label, const std::string& benchmarks,
                  double limit, const std::string& metric) {
    std::ostringstream fields;
    fields << "limit:" << metric << ";" << label << ";" << benchmarks << ";" << limit;
    Declare(key, fields.str());
}

TByteBuffer::~TByteBuffer() { std::free(data_); }

char* TByteBuffer::Room(std::size_t wanted) {
    if (capacity_ - size_ < wanted) {
        // Doubling keeps reallocations few, and the max covers a first or large request: with
        // 100000 bytes held in 262144, asking for 262144 more gives 524288.
        capacity_ = std::max(capacity_ * 2, size_ + wanted);
        // This may move the block, so pointers taken earlier from Room or Data go stale.
        data_ = static_cast<char*>(std::realloc(data_, capacity_));
        if (data_ == nullptr) {
            std::abort();
        }
    }
    return data_ + size_;
}

void ReadFileWhole(const char* path, TByteBuffer& buffer) {
    // Large enough that any passage comes in one read, then one more to see its end.
    constexpr std::size_t kChunk = 256 * 1024;
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        std::abort();
    }
    for (;;) {
        const ssize_t got = ::read(fd, buffer.Room(kChunk), kChunk);
        if (got <= 0) {
            break;
        }
        buffer.Grow(static_cast<std::size_t>(got));
    }
    ::close(fd);
}

std::size_t ReadFilesWhole(const std::string* paths, std::size_t count, TByteBuffer& buffer) {
    buffer.Clear();
    for (std::size_t i = 0; i < count; ++i) {
        ReadFileWhole(paths[i].c_str(), buffer);
    }
    benchmark::DoNotOptimize(buffer.Data());
    return buffer.Size();
}
