/*
 * Converts text between Windows code page 874, Unicode code points and UTF-8. One 128-entry table,
 * built at compile time, holds the upper half of the code page; decoding indexes it directly,
 * while encoding computes the Thai letters and searches the table for the rest. Decoding bytes
 * cannot fail, since an undefined byte becomes U+FFFD, but encoding and UTF-8 decoding return an
 * empty optional on bad input. Cp874FromUtf8 chains those two and turns either failure into an
 * exception.
 */
#include "core/CodePage874.h"

#include <array>
#include <stdexcept>

namespace tolvenqui {

namespace {

constexpr char32_t kReplacement = U'\uFFFD';

// Windows code page 874 above 0x7F; kReplacement marks the bytes it leaves undefined.
constexpr std::array<char32_t, 128> MakeUpperHalf() {
    std::array<char32_t, 128> table{};
    // Filling first means that a byte not assigned below, such as 0x81 or 0xFC, decodes to U+FFFD
    // rather than U+0000.
    table.fill(kReplacement);
    table[0x80 - 0x80] = U'\u20AC';
    table[0x85 - 0x80] = U'\u2026';
    constexpr std::array<char32_t, 7> kPunctuation = {U'\u2018', U'\u2019', U'\u201C', U'\u201D',
                                                      U'\u2022', U'\u2013', U'\u2014'};
    for (std::size_t i = 0; i < kPunctuation.size(); ++i) {
        table[0x91 - 0x80 + i] = kPunctuation[i];
    }
    table[0xA0 - 0x80] = U'\u00A0';
    // The Thai block follows the byte order of TIS-620, with a gap at 0xDB-0xDE.
    for (unsigned byte = 0xA1; byte <= 0xDA; ++byte) {
        table[byte - 0x80] = 0x0E01 + (byte - 0xA1);
    }
    // The second Thai run resumes at U+0E3F and ends with 0xFB at 0x0E3F + 0x1C = U+0E5B.
    for (unsigned byte = 0xDF; byte <= 0xFB; ++byte) {
        table[byte - 0x80] = 0x0E3F + (byte - 0xDF);
    }
    return table;
}

constexpr std::array<char32_t, 128> kUpperHalf = MakeUpperHalf();

}  // namespace

char32_t Cp874ToUnicode(unsigned char byte) {
    return byte < 0x80 ? char32_t{byte} : kUpperHalf[byte - 0x80];
}

std::u32string DecodeCp874(std::string_view bytes) {
    std::u32string text;
    text.reserve(bytes.size());
    for (const char byte : bytes) {
        text.push_back(Cp874ToUnicode(static_cast<unsigned char>(byte)));
    }
    return text;
}

std::optional<unsigned char> Cp874FromUnicode(char32_t codePoint) {
    if (codePoint < 0x80) {
        return static_cast<unsigned char>(codePoint);
    }
    // These two ranges invert the loops in MakeUpperHalf, so a change to one side needs the other.
    // U+0E3B to U+0E3E lie between them and end up with no byte.
    if (codePoint >= 0x0E01 && codePoint <= 0x0E3A) {
        return static_cast<unsigned char>(0xA1 + (codePoint - 0x0E01));
    }
    if (codePoint >= 0x0E3F && codePoint <= 0x0E5B) {
        return static_cast<unsigned char>(0xDF + (codePoint - 0x0E3F));
    }
    // U+FFFD fills the undefined slots, so the search below would otherwise match the first of
    // them and return 0x81.
    if (codePoint == kReplacement) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < kUpperHalf.size(); ++i) {
        if (kUpperHalf[i] == codePoint) {
            return static_cast<unsigned char>(0x80 + i);
        }
    }
    return std::nullopt;
}

// All or nothing: one malformed sequence rejects the whole input. Empty input gives an empty
// string, not an empty optional.
std::optional<std::u32string> DecodeUtf8(std::string_view utf8) {
    std::u32string text;
    text.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        // Where char is signed, a lead byte such as 0xE0 would be negative without the cast and
        // pass the ASCII test.
        const auto lead = static_cast<unsigned char>(utf8[i]);
        std::size_t length = 0;
        char32_t codePoint = 0;
        char32_t smallest = 0;
        if (lead < 0x80) {
            length = 1;
            codePoint = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2;
            codePoint = lead & 0x1F;
            smallest = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            codePoint = lead & 0x0F;
            smallest = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            codePoint = lead & 0x07;
            smallest = 0x10000;
        } else {
            // A continuation byte in lead position, 0x80 to 0xBF, or a byte from 0xF8 up lands
            // here.
            return std::nullopt;
        }
        // Keeps a sequence cut off by the end of the input from being read past it; i is below the
        // size, so the subtraction cannot wrap.
        if (utf8.size() - i < length) {
            return std::nullopt;
        }
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(utf8[i + k]);
            if ((next & 0xC0) != 0x80) {
                return std::nullopt;
            }
            // Each continuation byte adds six bits: E0 B8 81 goes from 0 to 0x38 to 0xE01, the
            // first Thai letter.
            codePoint = (codePoint << 6) | (next & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
        if (codePoint < smallest || codePoint > 0x10FFFF ||
            (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
            return std::nullopt;
        }
        text.push_back(codePoint);
        i += length;
    }
    return text;
}

std::string EncodeUtf8(std::u32string_view text) {
    std::string utf8;
    // Thai letters take three bytes each, so this avoids regrowth unless the text has many
    // four-byte characters.
    utf8.reserve(text.size() * 3);
    for (const char32_t c : text) {
        if (c < 0x80) {
            utf8.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            utf8.push_back(static_cast<char>(0xC0 | (c >> 6)));
            utf8.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            utf8.push_back(static_cast<char>(0xE0 | (c >> 12)));
            utf8.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            utf8.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            utf8.push_back(static_cast<char>(0xF0 | (c >> 18)));
            utf8.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            utf8.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            utf8.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return utf8;
}

// The result counts code points, not bytes, and is the first offender; an empty optional means
// that the whole text can be encoded.
std::optional<std::size_t> FindUnencodable(std::u32string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Tests whether a byte exists, not its value, so U+0000 counts as encodable.
        if (!Cp874FromUnicode(text[i])) {
            return i;
        }
    }
    return std::nullopt;
}

TThaiString Cp874FromUtf8(std::string_view utf8) {
    const std::optional<std::u32string> text = DecodeUtf8(utf8);
    if (!text) {
        throw std::invalid_argument("text is not UTF-8");
    }
    TThaiString bytes;
    bytes.reserve(text->size());
    for (const char32_t c : *text) {
        const std::optional<unsigned char> byte = Cp874FromUnicode(c);
        if (!byte) {
            throw std::invalid_argument("character outside code page 874");
        }
        bytes.push_back(static_cast<char>(*byte));
    }
    return bytes;
}

}  // namespace tolvenqui
