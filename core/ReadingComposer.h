#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "CodePage874.h"
#include "ReadingDisplay.h"
#include "ReadingPlan.h"

/// The credit line that opens every reading, in code page 874 (31 bytes).
[[nodiscard]] const TThaiString& HeaderLine();

/// The folder of the running executable, symbolic links resolved, ending in "/".
/// Throws TReadingError when the executable's path cannot be found.
[[nodiscard]] std::string ReadingFolder();

/// CR LF stays; a lone CR or a lone LF becomes CR LF. Nothing else changes.
[[nodiscard]] std::string NormaliseLineBreaks(std::string_view text);

/// The text of a passage file: its bytes up to the first NUL, if any. The file is opened
/// read-only, read in one go and closed; reading stops after `limit` + 1 bytes, since a longer
/// text can never fit. Anything but a regular file, or a failed read, throws
/// TReadingError "Cannot open file <path>".
[[nodiscard]] std::string ReadPassageFile(const std::string& path, std::size_t limit);

/// Gives the folder passages are read from; asked afresh for every file.
using TFolderSource = std::function<std::string()>;

/// Replaces the display's text by HeaderLine, then appends each passage of `plan`, in order,
/// from `folder` (the program's own folder unless a test says otherwise). Stops at the first
/// failure with TReadingError; what was appended stays.
void ComposeReading(const TReadingPlan& plan, TReadingDisplay& display,
                    const TFolderSource& folder = ReadingFolder);
