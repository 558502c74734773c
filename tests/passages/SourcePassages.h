#pragma once

#include <map>
#include <string>
#include <vector>

namespace tolvenqui {

/// Each source passage of the library as its UTF-8 lines, heading first, by file name
/// ("m4.zel"); read on its own terms, apart from the compiler.
[[nodiscard]] std::map<std::string, std::vector<std::string>> SourcePassages();

/// The group of the topic plan a passage belongs to: "day0", "mo0", "yr0" for the bases of the
/// three series and "day3" for step 3 of the day series; "m", "h", "s" for the counsels;
/// "t7", "k3", "b6" for a sub-topic of a pair family.
[[nodiscard]] std::string GroupOf(const std::string& name);

/// Base passages 1 to 7 of a series, read by the person whose code they carry.
[[nodiscard]] bool IsBasePassage(const std::string& name);

}  // namespace tolvenqui
