#pragma once

#include <cstddef>
#include <string>

/// Declares one row of the table scripts/bench.sh prints: the median real time (or the median
/// of counter `metric`, e.g. a peak memory) of benchmark `numerator` over that of `denominator`,
/// against `target` (0: none, a breakdown row). Rows print in the order of `key`: "1", "1a", "2".
void DeclareRatio(const std::string& key, const std::string& label, const std::string& numerator,
                  const std::string& denominator, double target, const std::string& metric = "");

/// Declares a row giving the median time per byte of benchmark `numerator` over that of
/// `denominator`; each reports its bytes per iteration in the counter "bytes". The median time
/// and bytes of `base`, unless empty, are first taken off each one's: what is left is the cost
/// of the bytes alone, free of costs that do not grow with them.
void DeclarePerByte(const std::string& key, const std::string& label, const std::string& numerator,
                    const std::string& denominator, double target, const std::string& base);

/// Declares a row giving the largest median of counter `metric`, in seconds, over `benchmarks`
/// (comma-separated), against `limit` seconds: an absolute bound rather than a ratio.
void DeclareLimit(const std::string& key, const std::string& label, const std::string& benchmarks,
                  double limit, const std::string& metric);

/// A byte buffer that grows without clearing what it adds, so a floor pays for nothing but its
/// reads; kept from one iteration to the next, as a composer keeps its display.
class TByteBuffer {
  public:
    TByteBuffer() = default;
    TByteBuffer(const TByteBuffer&) = delete;
    TByteBuffer& operator=(const TByteBuffer&) = delete;
    ~TByteBuffer();

    /// At least `wanted` bytes of room after the end.
    char* Room(std::size_t wanted);
    void Grow(std::size_t count) { size_ += count; }
    void Clear() { size_ = 0; }
    [[nodiscard]] std::size_t Size() const { return size_; }
    [[nodiscard]] const char* Data() const { return data_; }

  private:
    char* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

/// The bytes of the file at `path`, opened, read whole and closed, added to the end of `buffer`.
void ReadFileWhole(const char* path, TByteBuffer& buffer);

/// The bytes of every file in `paths`, opened, read whole and closed one after another into
/// `buffer` (emptied first), with no other work: the floor a composer is measured against.
/// Returns the bytes read.
std::size_t ReadFilesWhole(const std::string* paths, std::size_t count, TByteBuffer& buffer);
