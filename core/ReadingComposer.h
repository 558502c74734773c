#pragma once

#include <functional>
#include <string>

#include "core/CodePage874.h"
#include "core/PassageFile.h"
#include "core/ReadingDisplay.h"
#include "core/ReadingPlan.h"

namespace tolvenqui {

/// The credit line that opens every reading, in code page 874 (31 bytes).
[[nodiscard]] const TThaiString& HeaderLine();

/// Gives the folder passages are read from; asked afresh for every file.
using TFolderSource = std::function<std::string()>;

/// Replaces the display's text by HeaderLine, then appends each passage of `plan`, in order,
/// from `folder` (the program's own folder unless a test says otherwise), its line breaks
/// normalised. Stops at the first failure with TReadingError; what was appended stays.
void ComposeReading(const TReadingPlan& plan, TReadingDisplay& display,
                    const TFolderSource& folder = ReadingFolder);

}  // namespace tolvenqui
