#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "SourcePassages.h"
#include "core/CodePage874.h"
#include "core/LineBreaks.h"
#include "core/PassageFamilies.h"
#include "core/ReadingComposer.h"
#include "core/ReadingError.h"
#include "core/ReadingPlan.h"
#include "support/BirthTriples.h"
#include "support/FileBytes.h"

namespace tolvenqui {
namespace {

namespace fs = std::filesystem;

// File names are appended to this directly, so the configured directory must end with a separator.
const std::string kLibrary = TOLVENQUI_LIBRARY_DIR;

std::set<std::string> NamesOfAllPlans() {
    std::set<std::string> names;
    for (const TBirthCodes& codes : AllBirthCodeTriples()) {
        const TReadingPlan plan = BuildReadingPlan(codes);
        names.insert(plan.begin(), plan.end());
    }
    return names;
}

// The passages a reading opens with.
std::set<std::string> OpeningNames() {
    std::set<std::string> names;
    for (const TBirthCodes& codes : AllBirthCodeTriples()) {
        names.insert(BuildReadingPlan(codes).front());
    }
    return names;
}

TEST(PassageLibraryTest, HoldsExactlyTheNamesThePlansUse) {
    std::set<std::string> built;
    for (const fs::directory_entry& entry : fs::directory_iterator(kLibrary)) {
        if (entry.path().extension() == ".zel") {
            built.insert(entry.path().filename().string());
        }
    }
    // Fails both on a file that no plan uses and on a planned name that has no file.
    EXPECT_EQ(built, NamesOfAllPlans());
    const std::vector<std::string> library = LibraryNames();
    EXPECT_EQ(built, std::set<std::string>(library.begin(), library.end()));
}

TEST(PassageLibraryTest, EveryFileDecodesBackToItsSource) {
    const auto sources = SourcePassages();
    EXPECT_EQ(sources.size(), 315u);
    std::map<std::string, std::string> firstWithText;
    const std::set<std::string> opening = OpeningNames();
    for (const auto& [name, lines] : sources) {
        SCOPED_TRACE(name);
        const std::string bytes = FileBytes(kLibrary + name);
        std::string expected;
        for (const std::string& line : lines) {
            expected += line + "\r\n";
        }
        if (opening.contains(name)) {
            expected += "\r\n";  // the blank line the second block does not bring
        }
        EXPECT_EQ(EncodeUtf8(DecodeCp874(bytes)), expected);
        EXPECT_TRUE(bytes.ends_with("\r\n"));
        EXPECT_EQ(bytes.find('\0'), std::string::npos);
        EXPECT_EQ(NormaliseLineBreaks(bytes), bytes) << "only CR LF line breaks";

        const std::u32string text = DecodeCp874(bytes);
        const auto thai = std::count_if(text.begin(), text.end(),
                                        [](char32_t c) { return c >= 0x0E01 && c <= 0x0E5B; });
        EXPECT_GT(thai, 40) << "a passage is Thai text";

        const auto [at, fresh] = firstWithText.emplace(bytes, name);
        EXPECT_TRUE(fresh) << "same text as " << at->second;
    }
}

// Base passages 1 to 7 of a series are read by the person whose code they carry, and a day
// counsel only by readers of one weekday; every other passage is read by people of other birth
// codes, so it must not tell the reader when they were born.
TEST(PassageLibraryTest, OnlyBasePassagesNameTheReadersBirth) {
    const std::vector<std::string> claims = {"เกิดวัน", "เกิดเดือน", "เกิดปี"};
    for (const auto& [name, lines] : SourcePassages()) {
        if (IsBasePassage(name) || GroupOf(name) == "m") {
            continue;
        }
        for (const std::string& line : lines) {
            for (const std::string& claim : claims) {
                EXPECT_EQ(line.find(claim), std::string::npos) << name << ": " << line;
            }
        }
    }
}

// The house typography: Thai letters and digits only, one space between clauses and none at a
// line's ends, and mai yamok set off by a space on both sides, as the first library had it.
TEST(PassageLibraryTest, KeepsTheHouseTypography) {
    const std::u32string mai_yamok = U"ๆ";
    for (const auto& [name, lines] : SourcePassages()) {
        for (const std::string& line : lines) {
            SCOPED_TRACE(name + ": " + line);
            const std::u32string text = *DecodeUtf8(line);
            EXPECT_TRUE(std::ranges::all_of(text, [](char32_t c) {
                return c == U' ' || (c >= 0x0E01 && c <= 0x0E5B);
            })) << "no Latin letter, Arabic digit or Western punctuation";
            EXPECT_EQ(text.find(U"  "), std::u32string::npos) << "no double space";
            EXPECT_FALSE(text.starts_with(U' ') || text.ends_with(U' '));
            for (std::size_t at = text.find(mai_yamok); at != std::u32string::npos;
                 at = text.find(mai_yamok, at + 1)) {
                EXPECT_TRUE(at > 0 && text[at - 1] == U' ');
                // At the end of a line the space after the sign is left out, since a line may not
                // end in one. The sign can't open a line, as it needs a space before it.
                EXPECT_TRUE(at + 1 == text.size() || text[at + 1] == U' ');
            }
        }
    }
}

TEST(PassageLibraryTest, ComposesFullReadingsInPlanOrder) {
    const std::vector<TBirthCodes> births = {{1, 1, 1}, {1, 2, 1}, {7, 1, 5}, {4, 6, 3}};
    for (const TBirthCodes& codes : births) {
        SCOPED_TRACE(testing::Message() << codes.day << codes.month << codes.year);
        const TReadingPlan plan = BuildReadingPlan(codes);
        TMemoryDisplay display;
        ComposeReading(plan, display, [] { return kLibrary; });

        const std::string& reading = display.Text();
        ASSERT_TRUE(reading.starts_with(HeaderLine() + "\r\n"));
        // Every block in order, each passage ending in CR LF: the first block joins the second
        // straight on, and from the second on each is followed by a blank line.
        std::string expected = HeaderLine() + "\r\n";
        for (std::size_t i = 0; i < plan.size(); ++i) {
            expected += FileBytes(kLibrary + plan[i]) + (i == 0 ? "" : "\r\n");
        }
        EXPECT_EQ(reading, expected);
        EXPECT_TRUE(reading.ends_with("\r\n\r\n"));
        // The opening passage brings its own blank line, so the reader sees all 45 set apart
        // alike: one blank line after each, and never two in a row.
        std::size_t blankLines = 0;
        for (std::size_t at = reading.find("\r\n\r\n"); at != std::string::npos;
             at = reading.find("\r\n\r\n", at + 2)) {
            ++blankLines;
        }
        EXPECT_EQ(blankLines, plan.size());
        EXPECT_EQ(reading.find("\r\n\r\n\r\n"), std::string::npos);
    }
}

}  // namespace
}  // namespace tolvenqui
