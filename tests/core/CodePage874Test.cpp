/*
 * Holds the code page 874 conversions against the system's iconv for all 256 byte values, then
 * checks fixed strings, UTF-8 handling and the search for characters the page lacks. Decoding
 * never fails on a byte: one without a character becomes U+FFFD. Encoding from UTF-8 throws
 * instead, with different messages for malformed text and for a character outside the page.
 */
#include "core/CodePage874.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <stdexcept>
#include <string>

#include "support/ExpectThrowMsg.h"

namespace tolvenqui {
namespace {

// The system's reading of one byte as Windows code page 874, or nothing where it has none.
std::optional<char32_t> IconvCp874(unsigned char byte) {
    // Naming the byte order keeps a byte order mark out of the output, so one character is exactly
    // four bytes.
    iconv_t converter = iconv_open("UTF-32LE", "CP874");
    EXPECT_NE(converter, reinterpret_cast<iconv_t>(-1));
    char in[1] = {static_cast<char>(byte)};
    unsigned char out[8] = {};
    char* inPtr = in;
    char* outPtr = reinterpret_cast<char*>(out);
    std::size_t inLeft = 1;
    std::size_t outLeft = sizeof out;
    const std::size_t result = iconv(converter, &inPtr, &inLeft, &outPtr, &outLeft);
    iconv_close(converter);
    // The output buffer starts with 8 bytes free, so 4 left means exactly one code point was
    // written.
    if (result == static_cast<std::size_t>(-1) || outLeft != 4) {
        return std::nullopt;
    }
    return static_cast<char32_t>(out[0] | out[1] << 8 | out[2] << 16 | out[3] << 24);
}

TEST(CodePage874Test, AgreesWithTheSystemTableForEveryByte) {
    int defined = 0;
    for (int value = 0; value < 256; ++value) {
        SCOPED_TRACE(value);
        const auto byte = static_cast<unsigned char>(value);
        const std::optional<char32_t> system = IconvCp874(byte);
        EXPECT_EQ(Cp874ToUnicode(byte), system.value_or(U'\uFFFD'));
        if (system) {
            ++defined;
            // Only defined bytes are taken back, since the undefined ones all decode to U+FFFD and
            // cannot be told apart afterwards.
            EXPECT_EQ(Cp874FromUnicode(*system), byte);
        }
    }
    EXPECT_EQ(defined, 128 + 97);
}

TEST(CodePage874Test, DecodesOneCodePointPerByte) {
    const std::string bytes = {'A', '\x81', '\xA1', '\x00', '\xFF', '\xE0'};
    EXPECT_EQ(DecodeCp874(bytes),
              (std::u32string{U'A', U'\uFFFD', U'\u0E01', U'\0', U'\uFFFD', U'\u0E40'}));
}

TEST(CodePage874Test, EncodesThaiLiteralsFromUtf8) {
    EXPECT_EQ(Cp874FromUtf8("ปีชวด"), "\xBB\xD5\xAA\xC7\xB4");
    EXPECT_EQ(Cp874FromUtf8("a\u20AC\u2026"), "a\x80\x85");
    EXPECT_THROW_MSG(Cp874FromUtf8("\u00E9"), std::invalid_argument,
                     "character outside code page 874");
    // These are the first two bytes of a three-byte sequence, so the text is cut short rather than
    // outside the page.
    EXPECT_THROW_MSG(Cp874FromUtf8("\xE0\xB8"), std::invalid_argument, "text is not UTF-8");
}

TEST(CodePage874Test, Utf8RoundTripsAndRejectsMalformedInput) {
    // One character for each UTF-8 length, from one byte to four.
    const std::u32string text = U"a\u00E9\u0E01\U0001F600";
    EXPECT_EQ(DecodeUtf8(EncodeUtf8(text)), text);
    // In order: a stray continuation byte, an overlong slash, a surrogate, a value above U+10FFFF
    // and a sequence cut short.
    for (const char* bad : {"\x80", "\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xE0\xB8"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(DecodeUtf8(bad), std::nullopt);
    }
}

TEST(CodePage874Test, FindsTheFirstUnencodableCharacter) {
    EXPECT_EQ(FindUnencodable(U"\u0E01\u0E02 ok"), std::nullopt);
    // The position counts characters from zero: the Thai letter, the curly quote and the x can be
    // encoded, so the answer is 3.
    EXPECT_EQ(FindUnencodable(U"\u0E01\u201Cx\u00E9"), 3u);
    EXPECT_EQ(FindUnencodable(U"\uFFFD"), 0u);
}

}  // namespace
}  // namespace tolvenqui
