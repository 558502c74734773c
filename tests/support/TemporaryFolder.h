#pragma once

#include <string>
#include <string_view>

/// A folder of the test's own in the system's temporary folder, removed with everything in it
/// at the end, whatever permissions the test left on it.
class TTemporaryFolder {
  public:
    TTemporaryFolder();
    TTemporaryFolder(const TTemporaryFolder&) = delete;
    TTemporaryFolder& operator=(const TTemporaryFolder&) = delete;
    ~TTemporaryFolder();

    /// The folder, ending in the system's separator ("/", on Windows "\\").
    [[nodiscard]] const std::string& Path() const { return path_; }

    /// Writes `bytes` as the file `name` in the folder, replacing what was there.
    void Write(const std::string& name, std::string_view bytes) const;

  private:
    std::string path_;
};
