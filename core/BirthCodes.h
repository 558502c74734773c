#pragma once

namespace tolvenqui {

/// A birth code: an integer from 1 to 7.
using TBirthCode = int;

/// The three birth codes of one person; every code is 1 until its list is first used.
struct TBirthCodes {
    TBirthCode day = 1;
    TBirthCode month = 1;
    TBirthCode year = 1;

    friend bool operator==(const TBirthCodes&, const TBirthCodes&) = default;
};

/// A value above 7 becomes its remainder modulo 7; 1 to 7 stay. Callers pass 1 to 13.
[[nodiscard]] constexpr TBirthCode FoldToWeek(int value) { return value > 7 ? value % 7 : value; }

/// The code after `code` on the week cycle: 7 is followed by 1.
[[nodiscard]] constexpr TBirthCode CyclicNext(TBirthCode code) {
    return code + 1 > 7 ? 1 : code + 1;
}

/// Weekday list position (0 = Sunday … 6 = Saturday) to day code.
[[nodiscard]] TBirthCode DayCodeFromIndex(int index);

/// Month list position (0 = January … 11 = December) to month code; December gives 1.
[[nodiscard]] TBirthCode MonthCodeFromIndex(int index);

/// Year list position (0 = rat … 11 = pig) to year code.
[[nodiscard]] TBirthCode YearCodeFromIndex(int index);

}  // namespace tolvenqui
