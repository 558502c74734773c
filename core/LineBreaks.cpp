#include "core/LineBreaks.h"

#include <algorithm>
#include <cstring>

namespace tolvenqui {

std::string NormaliseLineBreaks(std::string_view text) {
    const char* const end = text.data() + text.size();
    // The next CR and the next LF are each found by memchr and kept until passed, so every byte
    // is scanned once for each.
    const auto find = [end](const char* from, char byte) {
        const void* found = std::memchr(from, byte, static_cast<std::size_t>(end - from));
        return found != nullptr ? static_cast<const char*>(found) : end;
    };
    std::string result;
    result.reserve(text.size() + text.size() / 16 + 2);
    const char* at = text.data();
    const char* nextCr = find(at, '\r');
    const char* nextLf = find(at, '\n');
    for (;;) {
        const char* lineBreak = std::min(nextCr, nextLf);
        result.append(at, lineBreak);
        if (lineBreak == end) {
            break;
        }
        result.append("\r\n");
        // CR LF is one line break; a lone CR or a lone LF is one as well.
        at = lineBreak + (lineBreak == nextCr && nextLf != end && nextLf == lineBreak + 1 ? 2 : 1);
        if (nextCr < at) {
            nextCr = find(at, '\r');
        }
        if (nextLf < at) {
            nextLf = find(at, '\n');
        }
    }
    return result;
}

}  // namespace tolvenqui
