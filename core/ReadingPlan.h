#pragma once

#include <array>
#include <string>

#include "core/BirthCodes.h"
#include "core/PassageFamilies.h"

namespace tolvenqui {

/// The ordered passage file names of one reading, e.g. "17.zel", "mo2.zel", "t54.zel".
using TReadingPlan = std::array<std::string, kPassagesPerReading>;

/// The 45 passage names for `codes` (each code 1 to 7), family by family as kPassageFamilies
/// lists them: day, month and year series, then the day-month, day-year and month-year pairs.
[[nodiscard]] TReadingPlan BuildReadingPlan(const TBirthCodes& codes);

}  // namespace tolvenqui
