#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/BirthCodes.h"

namespace tolvenqui {

/// How a family's passages are read.
enum class TFamilyShape {
    Series,  ///< one code: its base passage, six steps, and the extra passage after step 3
    Pairs,   ///< two codes: seven names of two digits each
};

/// Which code of TBirthCodes drives a family: &TBirthCodes::day, ::month or ::year.
using TCodeField = TBirthCode TBirthCodes::*;

/// One family of the passage library, as a reading plan reads it.
struct TPassageFamily {
    TFamilyShape shape;
    std::string_view prefix;       ///< letters before the number: "" for the day series, "mo", "t"
    TCodeField code;               ///< the code of a series; the first code of pairs
    TCodeField secondCode;         ///< pairs only: the code the second digit counts from
    std::string_view extraPrefix;  ///< series only: letters of the extra passage, as in "m4"
};

/// The families in the order a reading reads them. Each series is two families of the library
/// (its numbers and its extras), so these six make its nine.
inline constexpr std::array<TPassageFamily, 6> kPassageFamilies = {{
    {TFamilyShape::Series, "", &TBirthCodes::day, nullptr, "m"},
    {TFamilyShape::Series, "mo", &TBirthCodes::month, nullptr, "h"},
    {TFamilyShape::Series, "yr", &TBirthCodes::year, nullptr, "s"},
    {TFamilyShape::Pairs, "t", &TBirthCodes::day, &TBirthCodes::month, ""},
    {TFamilyShape::Pairs, "k", &TBirthCodes::day, &TBirthCodes::year, ""},
    {TFamilyShape::Pairs, "b", &TBirthCodes::month, &TBirthCodes::year, ""},
}};

/// Codes on the week cycle, and so the passages of one pair family in a reading.
inline constexpr int kCodesPerWeek = 7;
/// Steps of a series after its base passage; step i reads number 7·i + the code reached.
inline constexpr int kSeriesSteps = 6;
/// The step after which a series reads its extra passage.
inline constexpr int kExtraAfterStep = 3;

/// Names `family` gives one reading: 8 for a series, 7 for pairs.
[[nodiscard]] constexpr std::size_t PassagesPerReading(const TPassageFamily& family) {
    return family.shape == TFamilyShape::Series ? 1 + kSeriesSteps + 1 : kCodesPerWeek;
}

/// Number of passages in every reading: the names of all families, 45.
inline constexpr std::size_t kPassagesPerReading = [] {
    std::size_t count = 0;
    for (const TPassageFamily& family : kPassageFamilies) {
        count += PassagesPerReading(family);
    }
    return count;
}();

/// A passage file name: PassageName("mo", "12") == "mo12.zel".
[[nodiscard]] std::string PassageName(std::string_view prefix, std::string_view number);

/// Every name some reading plan holds, family by family: the 315 files of the library.
[[nodiscard]] std::vector<std::string> LibraryNames();

}  // namespace tolvenqui
