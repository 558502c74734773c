/*
 * Checks BuildReadingPlan from three sides: two birth triples against plans written out in full,
 * the whole of AllBirthCodeTriples against names rebuilt from kPassageFamilies, and single
 * positions where a series wraps or a pair's codes are equal. Stems turns a plan into one string,
 * so the worked examples hold its order too. The exhaustive test gathers names into sets and says
 * nothing of order.
 */
#include "core/ReadingPlan.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "support/BirthTriples.h"

namespace tolvenqui {
namespace {

// Plan names without the extension, joined by spaces, for readable comparisons.
std::string Stems(const TReadingPlan& plan) {
    std::ostringstream out;
    for (const std::string& name : plan) {
        EXPECT_TRUE(name.ends_with(".zel")) << name;
        out << (out.tellp() > 0 ? " " : "") << name.substr(0, name.size() - 4);
    }
    return out.str();
}

struct WorkedExample {
    // Ends the generated test's name, so it must be unique in the suite and hold no spaces or
    // punctuation.
    const char* title;
    TBirthCodes codes;
    const char* stems;
};

class ReadingPlanExampleTest : public testing::TestWithParam<WorkedExample> {};

TEST_P(ReadingPlanExampleTest, GivesTheWorkedNames) {
    EXPECT_EQ(Stems(BuildReadingPlan(GetParam().codes)), GetParam().stems);
}

// A series counts its code on around 1 to 7 and adds 7 more at each step. Day 7 gives 7, 1 + 7 =
// 8, 2 + 14 = 16 and 3 + 21 = 24; the extra m3 carries the code of that fourth step, and 4 + 28 =
// 32 follows. In a pair family both digits move on by one and wrap: t17, t21, t32.
INSTANTIATE_TEST_SUITE_P(WorkedExamples, ReadingPlanExampleTest,
                         testing::Values(WorkedExample{"SundayJanuaryRat",
                                                       {1, 2, 1},
                                                       "1 9 17 25 m4 33 41 49 "
                                                       "mo2 mo10 mo18 mo26 h5 mo34 mo42 mo43 "
                                                       "yr1 yr9 yr17 yr25 s4 yr33 yr41 yr49 "
                                                       "t17 t21 t32 t43 t54 t65 t76 "
                                                       "k11 k22 k33 k44 k55 k66 k77 "
                                                       "b22 b33 b44 b55 b66 b77 b11"},
                                         WorkedExample{"SaturdayDecemberPig",
                                                       {7, 1, 5},
                                                       "7 8 16 24 m3 32 40 48 "
                                                       "mo1 mo9 mo17 mo25 h4 mo33 mo41 mo49 "
                                                       "yr5 yr13 yr21 yr22 s1 yr30 yr38 yr46 "
                                                       "t77 t11 t22 t33 t44 t55 t66 "
                                                       "k73 k14 k25 k36 k47 k51 k62 "
                                                       "b14 b25 b36 b47 b51 b62 b73"}),
                         [](const testing::TestParamInfo<WorkedExample>& info) {
                             return info.param.title;
                         });

// The family of a library name: its letter prefix, with the bare number family called "day".
std::string FamilyOf(const std::string& name) {
    // For "mo10.zel" this is 2, giving "mo"; for "8.zel" it is 0. A name without a digit comes
    // back whole and shows up as a stray family in the counts.
    const std::size_t digits = name.find_first_of("0123456789");
    return digits == 0 ? "day" : name.substr(0, digits);
}

TEST(ReadingPlanTest, EveryTripleGivesDistinctNamesAndAllCoverTheLibrary) {
    std::set<std::string> library;
    for (const TBirthCodes& codes : AllBirthCodeTriples()) {
        const TReadingPlan plan = BuildReadingPlan(codes);
        // A repeated name would collapse here. The 45 are three series of seven steps and an extra
        // (24) and three pair families of seven (21).
        const std::set<std::string> distinct(plan.begin(), plan.end());
        EXPECT_EQ(distinct.size(), 45u) << codes.day << codes.month << codes.year;
        library.insert(plan.begin(), plan.end());
    }

    // The names each family of the table can have, by its own rule: a series numbers 1 to 49
    // and extras 1 to 7, pairs two digits of 1 to 7 each.
    std::set<std::string> expected;
    const auto addRange = [&](std::string_view prefix, int last) {
        for (int n = 1; n <= last; ++n) {
            expected.insert(std::string(prefix) + std::to_string(n) + ".zel");
        }
    };
    for (const TPassageFamily& family : kPassageFamilies) {
        SCOPED_TRACE(family.prefix);
        if (family.shape == TFamilyShape::Series) {
            addRange(family.prefix, 49);
            addRange(family.extraPrefix, 7);
        } else {
            for (int a = 1; a <= 7; ++a) {
                addRange(std::string(family.prefix) + std::to_string(a), 7);
            }
        }
    }
    EXPECT_EQ(library, expected);

    std::map<std::string, int> counts;
    for (const std::string& name : library) {
        ++counts[FamilyOf(name)];
    }
    // Written out by hand, not drawn from kPassageFamilies, so a change of the table that moves
    // plans and expected names together still fails here: 6 * 49 + 3 * 7 = 315.
    const std::map<std::string, int> expectedCounts = {{"day", 49}, {"m", 7},   {"mo", 49},
                                                       {"h", 7},    {"yr", 49}, {"s", 7},
                                                       {"t", 49},   {"k", 49},  {"b", 49}};
    EXPECT_EQ(counts, expectedCounts);
    EXPECT_EQ(library.size(), 315u);
}

// The seventh step is at index 7, not 6, because the extra passage takes index 4.
TEST(ReadingPlanTest, SeriesStepsWrapOnTheWeek) {
    // Day 7 reaches code 1 at the first step: 1 + 7 = 8, never 15.
    EXPECT_EQ(BuildReadingPlan({7, 1, 1})[1], "8.zel");
    // Code 1 reaches 7 at the sixth step: 7 + 42 = 49.
    EXPECT_EQ(BuildReadingPlan({1, 1, 1})[7], "49.zel");
}

TEST(ReadingPlanTest, EqualPairCodesGiveEqualDigits) {
    const TReadingPlan plan = BuildReadingPlan({1, 4, 1});
    // The series fill the first 24 places and the first pair family the next seven, so the second
    // pair family has 31 to 37.
    const std::vector<std::string> dayWithYear(plan.begin() + 31, plan.begin() + 38);
    EXPECT_EQ(dayWithYear, (std::vector<std::string>{"k11.zel", "k22.zel", "k33.zel", "k44.zel",
                                                     "k55.zel", "k66.zel", "k77.zel"}));
}

}  // namespace
}  // namespace tolvenqui
