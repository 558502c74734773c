#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tolvenqui {

/// Text in Windows code page 874 (Thai, a superset of TIS-620): one byte per character.
using TThaiString = std::string;

/// The code point of one code page 874 byte; U+FFFD for the 31 bytes the code page leaves
/// undefined, so every byte stays visible.
[[nodiscard]] char32_t Cp874ToUnicode(unsigned char byte);

/// Decodes code page 874 bytes, exactly one code point per byte.
[[nodiscard]] std::u32string DecodeCp874(std::string_view bytes);

/// The code page 874 byte for a code point, or nothing when the code page cannot hold it.
[[nodiscard]] std::optional<unsigned char> Cp874FromUnicode(char32_t codePoint);

/// Decodes UTF-8; nothing when `utf8` is not well-formed.
[[nodiscard]] std::optional<std::u32string> DecodeUtf8(std::string_view utf8);

/// Encodes code points as UTF-8.
[[nodiscard]] std::string EncodeUtf8(std::u32string_view text);

/// Position of the first code point that code page 874 cannot hold, or nothing.
[[nodiscard]] std::optional<std::size_t> FindUnencodable(std::u32string_view text);

/// Code page 874 bytes of UTF-8 text, used for the program's own Thai literals;
/// throws std::invalid_argument when a character has no byte in the code page.
[[nodiscard]] TThaiString Cp874FromUtf8(std::string_view utf8);

}  // namespace tolvenqui
