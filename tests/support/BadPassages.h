#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

/// A passage file no one should write, and the text the reading must show for it.
struct TBadPassage {
    const char* title;
    std::string bytes;  ///< the file as written
    std::string block;  ///< the block the reading holds in its place
    /// The failure that stops the reading at it instead; then the reading holds what came before.
    const char* refusal = nullptr;
};

/// The bad passages every reader of passage files is tried with (the composer here, the window
/// in its own tests): NULs, huge lines, bare CRs, bytes the code page leaves undefined.
/// Look one up by its title with BadPassage.
[[nodiscard]] std::vector<TBadPassage> BadPassages();

/// The bad passage titled `title`; ends the test program when there is none.
[[nodiscard]] TBadPassage BadPassage(const char* title);

/// How work run in a child process by RunBounded ended.
struct TBoundedOutcome {
    bool finished = false;            ///< it returned within the time limit
    std::string ending;               ///< otherwise how it ended: a signal, an exit code
    std::vector<std::string> values;  ///< what the work returned, for the parent to check
    std::size_t peakGrowth = 0;       ///< bytes of memory the work added at its peak
};

/// Runs `work` in a forked child killed after `seconds`, so a hang ends as a failure; as user
/// nobody when `unprivileged` and running as root. The child's peak resident memory, less what
/// it held when it began, is reported with what the work returned.
[[nodiscard]] TBoundedOutcome RunBounded(const std::function<std::vector<std::string>()>& work,
                                         bool unprivileged, unsigned seconds);
