#include "support/TemporaryFolder.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <system_error>

namespace fs = std::filesystem;

TTemporaryFolder::TTemporaryFolder() {
    std::string pattern = (fs::temp_directory_path() / "tolvenqui-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot make a folder like " + pattern);
    }
    path_ = pattern + "/";
}

TTemporaryFolder::~TTemporaryFolder() {
    // A test may have taken the folder's permissions away to see a refusal.
    std::error_code ignored;
    fs::permissions(path_, fs::perms::owner_all, ignored);
    fs::remove_all(path_, ignored);
}

void TTemporaryFolder::Write(const std::string& name, std::string_view bytes) const {
    std::ofstream out(path_ + name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out.flush()) {
        throw std::runtime_error("cannot write " + path_ + name);
    }
}
