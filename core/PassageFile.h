#pragma once

#include <cstddef>
#include <string>

namespace tolvenqui {

/// The folder of the running executable, symbolic links resolved, as UTF-8 ending in the
/// system's separator ("/", on Windows "\\"); passages are read from there. Throws
/// TReadingError when the executable's path cannot be found.
[[nodiscard]] std::string ReadingFolder();

/// The text of a passage file, its path given in UTF-8: its bytes up to the first NUL, if any. The
/// file is opened read-only, read in one go and closed; reading stops after `limit` + 1 bytes,
/// since a longer text can never fit. Anything but a regular file, or a failed read, throws
/// TReadingError "Cannot open file <path>".
[[nodiscard]] std::string ReadPassageFile(const std::string& path, std::size_t limit);

}  // namespace tolvenqui
