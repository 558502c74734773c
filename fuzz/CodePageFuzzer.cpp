// The code page 874 decoder and the UTF-8 helpers around it.
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "core/CodePage874.h"

namespace {

constexpr char32_t kReplacement = U'\uFFFD';

// Windows code page 874 written out range by range, independently of the core's table.
char32_t ExpectedCodePoint(unsigned char byte) {
    constexpr char32_t kPunctuation[] = {U'\u2018', U'\u2019', U'\u201C', U'\u201D',
                                         U'\u2022', U'\u2013', U'\u2014'};
    if (byte < 0x80) {
        return byte;
    }
    if (byte == 0x80) {
        return U'\u20AC';
    }
    if (byte == 0x85) {
        return U'\u2026';
    }
    if (byte >= 0x91 && byte <= 0x97) {
        return kPunctuation[byte - 0x91];
    }
    if (byte == 0xA0) {
        return U'\u00A0';
    }
    if (byte >= 0xA1 && byte <= 0xDA) {
        return U'\u0E01' + (byte - 0xA1);
    }
    if (byte >= 0xDF && byte <= 0xFB) {
        return U'\u0E3F' + (byte - 0xDF);
    }
    return kReplacement;
}

// UTF-8 well-formedness by the table of valid byte sequences, lead byte by lead byte.
bool IsWellFormedUtf8(std::string_view text) {
    std::size_t i = 0;
    const auto in = [&](std::size_t at, unsigned low, unsigned high) {
        if (at >= text.size()) {
            return false;
        }
        const auto byte = static_cast<unsigned char>(text[at]);
        return byte >= low && byte <= high;
    };
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 0;
        unsigned secondLow = 0x80;
        unsigned secondHigh = 0xBF;
        if (lead <= 0x7F) {
            length = 1;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            secondLow = lead == 0xE0 ? 0xA0 : 0x80;
            secondHigh = lead == 0xED ? 0x9F : 0xBF;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            secondLow = lead == 0xF0 ? 0x90 : 0x80;
            secondHigh = lead == 0xF4 ? 0x8F : 0xBF;
        } else {
            return false;
        }
        if (length > 1 && !in(i + 1, secondLow, secondHigh)) {
            return false;
        }
        for (std::size_t k = 2; k < length; ++k) {
            if (!in(i + k, 0x80, 0xBF)) {
                return false;
            }
        }
        i += length;
    }
    return true;
}

void CheckDecoding(std::string_view bytes) {
    const std::u32string text = tolvenqui::DecodeCp874(bytes);
    Require(text.size() == bytes.size(), "one code point per byte");
    std::optional<std::size_t> firstUndefined;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        Require(text[i] == ExpectedCodePoint(byte), "each byte decodes to its code point");
        Require(tolvenqui::Cp874ToUnicode(byte) == text[i], "decoding a byte alone gives the same");
        if (text[i] == kReplacement) {
            firstUndefined = firstUndefined.value_or(i);
        } else {
            Require(tolvenqui::Cp874FromUnicode(text[i]) == byte, "a defined byte round-trips");
        }
    }
    Require(tolvenqui::FindUnencodable(text) == firstUndefined,
            "the first undefined byte is found");

    const std::string utf8 = tolvenqui::EncodeUtf8(text);
    Require(tolvenqui::DecodeUtf8(utf8) == text, "UTF-8 round-trips");
    if (firstUndefined) {
        bool refused = false;
        try {
            (void)tolvenqui::Cp874FromUtf8(utf8);
        } catch (const std::invalid_argument&) {
            refused = true;
        }
        Require(refused, "text with an undefined byte cannot be encoded back");
    } else {
        Require(tolvenqui::Cp874FromUtf8(utf8) == bytes, "defined bytes come back through UTF-8");
    }
}

void CheckUtf8(std::string_view bytes) {
    const std::optional<std::u32string> text = tolvenqui::DecodeUtf8(bytes);
    Require(text.has_value() == IsWellFormedUtf8(bytes), "UTF-8 accepted exactly when well-formed");
    if (text) {
        Require(tolvenqui::EncodeUtf8(*text) == bytes,
                "well-formed UTF-8 re-encodes to the same bytes");
    }
}

void CheckCodePoints(std::string_view bytes) {
    for (std::size_t i = 0; i + 4 <= bytes.size(); i += 4) {
        char32_t codePoint = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            codePoint = codePoint << 8 | static_cast<unsigned char>(bytes[i + k]);
        }
        const std::optional<unsigned char> byte = tolvenqui::Cp874FromUnicode(codePoint);
        bool held = false;
        for (unsigned b = 0; b < 256; ++b) {
            held = held || (ExpectedCodePoint(static_cast<unsigned char>(b)) == codePoint &&
                            codePoint != kReplacement);
        }
        Require(byte.has_value() == held, "a code point has a byte exactly when the page holds it");
        if (byte) {
            Require(ExpectedCodePoint(*byte) == codePoint, "the byte found decodes back");
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    CheckDecoding(bytes);
    CheckUtf8(bytes);
    CheckCodePoints(bytes);
    return 0;
}
