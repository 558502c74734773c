/*
 * Checks the table of passage families from three sides: how many passages a reading takes from
 * each, how a file name is put together, and which names the whole library holds. A series is
 * numbered 1 to 49 and has extras numbered 1 to 7 under a prefix of their own, while a pair family
 * uses two digits, each from 1 to 7.
 */
#include "core/PassageFamilies.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace tolvenqui {
namespace {

TEST(PassageFamiliesTest, AReadingHoldsFortyFivePassages) {
    EXPECT_EQ(kPassagesPerReading, 45u);
    std::size_t series = 0;
    for (const TPassageFamily& family : kPassageFamilies) {
        SCOPED_TRACE(family.prefix);
        const bool isSeries = family.shape == TFamilyShape::Series;
        series += isSeries ? 1 : 0;
        EXPECT_EQ(PassagesPerReading(family), isSeries ? 8u : 7u);
        // A series reads its extras; pairs count their second digit from another code.
        EXPECT_EQ(family.extraPrefix.empty(), !isSeries);
        EXPECT_EQ(family.secondCode == nullptr, isSeries);
    }
    EXPECT_EQ(series, 3u);
}

TEST(PassageFamiliesTest, NamesAreLettersANumberAndTheExtension) {
    EXPECT_EQ(PassageName("", "17"), "17.zel");
    EXPECT_EQ(PassageName("mo", "2"), "mo2.zel");
    EXPECT_EQ(PassageName("t", "54"), "t54.zel");
}

TEST(PassageFamiliesTest, TheLibraryHasNineFamiliesOf315Names) {
    // Three series of 49, three sets of 7 extras and three pair families of 49 make 147 + 21 + 147
    // = 315.
    const std::vector<std::string> names = LibraryNames();
    EXPECT_EQ(names.size(), 315u);
    // A set drops duplicates, so equal sizes mean that no name occurs twice.
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size());
    const auto has = [&](const std::string& name) {
        return std::find(names.begin(), names.end(), name) != names.end();
    };
    for (const char* name : {"1.zel", "49.zel", "m1.zel", "m7.zel", "mo1.zel", "mo49.zel", "h7.zel",
                             "yr49.zel", "s1.zel", "t11.zel", "t77.zel", "k17.zel", "b71.zel"}) {
        EXPECT_TRUE(has(name)) << name;
    }
    // Names just outside the ranges: 0 and 50 for a series, 0 and 8 for extras or for either digit
    // of a pair, and a prefix with no number.
    for (const char* name : {"0.zel", "50.zel", "m0.zel", "m8.zel", "mo50.zel", "h8.zel", "s8.zel",
                             "t10.zel", "t18.zel", "t80.zel", "k08.zel", "b88.zel", "yr.zel"}) {
        EXPECT_FALSE(has(name)) << name;
    }
    // Family by family, in the table's order: the day series first, the month-year pairs last.
    EXPECT_EQ(names.front(), "1.zel");
    // The day series fills positions 0 to 48, so its extras start at 49.
    EXPECT_EQ(names[49], "m1.zel");
    EXPECT_EQ(names.back(), "b77.zel");
}

}  // namespace
}  // namespace tolvenqui
