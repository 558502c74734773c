#pragma once

#include <string>

/// Declares one row of the table scripts/bench.sh prints: the median real time (or the median
/// of counter `metric`, e.g. a peak memory) of benchmark `numerator` over that of `denominator`,
/// against `target` (0: none, a breakdown row). Rows print in the order of `key`: "1", "1a", "2".
void DeclareRatio(const std::string& key, const std::string& label, const std::string& numerator,
                  const std::string& denominator, double target, const std::string& metric = "");

/// Declares a row giving the largest over the smallest median time per byte of `benchmarks`
/// (comma-separated); each of them reports its bytes per iteration in the counter "bytes".
void DeclareSpread(const std::string& key, const std::string& label, const std::string& benchmarks,
                   double target);

/// The bytes of every file in `paths`, opened, read whole and closed one after another into one
/// buffer, with no other work: the floor a composer is measured against. Returns the bytes read.
std::size_t ReadFilesWhole(const std::string* paths, std::size_t count);
