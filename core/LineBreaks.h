#pragma once

#include <string>
#include <string_view>

namespace tolvenqui {

/// CR LF stays; a lone CR or a lone LF becomes CR LF. Nothing else changes.
/// NormaliseLineBreaks("a\nb\r") == "a\r\nb\r\n"
[[nodiscard]] std::string NormaliseLineBreaks(std::string_view text);

}  // namespace tolvenqui
