#include "support/TemporaryFolder.h"

#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <system_error>

namespace fs = std::filesystem;

TTemporaryFolder::TTemporaryFolder() {
    // A new folder of a random name, made by this call alone (create_directory fails on one
    // that exists), on every system.
    std::random_device seed;
    std::mt19937_64 random(seed());
    const fs::path base = fs::temp_directory_path();
    for (int tries = 0; tries < 100; ++tries) {
        const fs::path folder = base / ("tolvenqui-test-" + std::to_string(random() % 1000000007));
        std::error_code error;
        if (fs::create_directory(folder, error)) {
            fs::permissions(folder, fs::perms::owner_all, error);
            path_ = folder.string() + static_cast<char>(fs::path::preferred_separator);
            return;
        }
    }
    throw std::runtime_error("cannot make a folder in " + base.string());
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
