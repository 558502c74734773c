/*
 * Checks that normalising turns each lone CR or LF into CR LF, keeps a CR LF as one break and
 * leaves all other bytes alone.
 */
#include "core/LineBreaks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tolvenqui {
namespace {

TEST(LineBreaksTest, NormalisesEveryKindOfLineBreak) {
    struct Case {
        const char* title;
        std::string passage;
        std::string block;
    };
    // A CR forms one break only with an LF right after it. In CR CR LF the first CR therefore
    // stands alone and the second takes the LF, which gives two breaks.
    const std::vector<Case> cases = {
        {"CR LF stays", "a\r\nb", "a\r\nb"},
        {"LF alone", "a\nb\n", "a\r\nb\r\n"},
        {"CR alone", "a\rb\r", "a\r\nb\r\n"},
        {"LF CR is two breaks", "a\n\rb", "a\r\n\r\nb"},
        {"CR CR LF is two breaks", "a\r\r\nb", "a\r\n\r\nb"},
        {"breaks only", "\n\n\r", "\r\n\r\n\r\n"},
        {"no break at all", "a b", "a b"},
        {"empty", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        EXPECT_EQ(NormaliseLineBreaks(c.passage), c.block);
    }
}

TEST(LineBreaksTest, KeepsEveryOtherByteAsItIs) {
    std::string bytes;
    // NUL is included: normalising keeps it, although reading a passage file stops there.
    for (int value = 0x00; value <= 0xFF; ++value) {
        if (value != '\r' && value != '\n') {
            bytes.push_back(static_cast<char>(value));
        }
    }
    EXPECT_EQ(NormaliseLineBreaks(bytes), bytes);
}

}  // namespace
}  // namespace tolvenqui
