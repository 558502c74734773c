#include "core/BirthCodes.h"

namespace tolvenqui {

TBirthCode DayCodeFromIndex(int index) { return index + 1; }

TBirthCode MonthCodeFromIndex(int index) {
    // Months count from December as 1, so December itself wraps to 1 rather than folding 13.
    constexpr int kDecember = 11;
    return index == kDecember ? 1 : FoldToWeek(index + 2);
}

TBirthCode YearCodeFromIndex(int index) { return FoldToWeek(index + 1); }

}  // namespace tolvenqui
