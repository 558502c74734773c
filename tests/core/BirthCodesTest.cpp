/*
 * Checks how positions in the weekday, month and year lists turn into codes from 1 to 7, and how
 * larger values and the step after 7 come back into that range. Positions count from zero, and
 * each list is compared with a written-out table, so a list that starts at the wrong place fails
 * at a known index.
 */
#include "core/BirthCodes.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace tolvenqui {
namespace {

TEST(BirthCodesTest, StartAsOneOneOne) {
    const TBirthCodes codes;
    EXPECT_EQ(codes, (TBirthCodes{1, 1, 1}));
}

TEST(BirthCodesTest, WeekdayListGivesIndexPlusOne) {
    const std::array<int, 7> expected = {1, 2, 3, 4, 5, 6, 7};  // Sunday first
    for (int index = 0; index < 7; ++index) {
        SCOPED_TRACE(index);
        EXPECT_EQ(DayCodeFromIndex(index), expected[index]);
    }
}

TEST(BirthCodesTest, MonthListCountsFromDecember) {
    // January … December.
    const std::array<int, 12> expected = {2, 3, 4, 5, 6, 7, 1, 2, 3, 4, 5, 1};
    // December at index 11 has code 1 and January at index 0 has 2, so June reaches 7 and July
    // starts again at 1.
    for (int index = 0; index < 12; ++index) {
        SCOPED_TRACE(index);
        EXPECT_EQ(MonthCodeFromIndex(index), expected[index]);
    }
}

TEST(BirthCodesTest, YearListFoldsTheTwelveAnimals) {
    // Rat … pig: the goat shares 1 with the rat, the pig 5 with the dragon.
    const std::array<int, 12> expected = {1, 2, 3, 4, 5, 6, 7, 1, 2, 3, 4, 5};
    for (int index = 0; index < 12; ++index) {
        SCOPED_TRACE(index);
        EXPECT_EQ(YearCodeFromIndex(index), expected[index]);
    }
}

TEST(BirthCodesTest, FoldToWeekKeepsOneToSevenAndFoldsAbove) {
    struct Case {
        int value;
        int expected;
    };
    // 12 loses one week and gives 5, but 7 has to stay 7, where a plain remainder by 7 would give
    // 0.
    const std::vector<Case> cases = {{1, 1}, {6, 6}, {7, 7}, {8, 1}, {12, 5}, {13, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(FoldToWeek(c.value), c.expected);
    }
}

TEST(BirthCodesTest, CyclicNextWrapsSevenToOne) {
    for (int code = 1; code <= 6; ++code) {
        EXPECT_EQ(CyclicNext(code), code + 1);
    }
    EXPECT_EQ(CyclicNext(7), 1);
}

}  // namespace
}  // namespace tolvenqui
