#pragma once

#include <string>

/// Every byte of the file at `path`; empty when it cannot be read.
[[nodiscard]] std::string FileBytes(const std::string& path);
