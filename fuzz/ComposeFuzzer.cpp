// A reading composed by the real composer from fuzzed passage files in a folder of its own.
#include <fuzzer/FuzzedDataProvider.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "core/ReadingComposer.h"
#include "core/ReadingDisplay.h"
#include "core/ReadingError.h"
#include "core/ReadingPlan.h"

namespace {

namespace fs = std::filesystem;

// Made once for the whole run and removed when the fuzzer exits.
class TPassageFolder {
  public:
    TPassageFolder() {
        std::string pattern = (fs::temp_directory_path() / "tolvenqui-fuzz-XXXXXX").string();
        Require(::mkdtemp(pattern.data()) != nullptr, "a temporary folder can be made");
        path_ = pattern + "/";
    }
    TPassageFolder(const TPassageFolder&) = delete;
    TPassageFolder& operator=(const TPassageFolder&) = delete;
    ~TPassageFolder() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }

    [[nodiscard]] const std::string& Path() const { return path_; }

  private:
    std::string path_;
};

const std::string& Folder() {
    static const TPassageFolder folder;
    return folder.Path();
}

void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    Require(out.good(), "a passage file can be written");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const std::string& folder = Folder();
    // The plan reads `readable` places before it meets a missing file; all 45 is a full reading.
    const auto readable =
        input.ConsumeIntegralInRange<std::size_t>(0, tolvenqui::kPassagesPerReading);
    const auto kinds = input.ConsumeIntegralInRange<std::size_t>(1, 4);
    const auto limit = input.ConsumeIntegralInRange<std::size_t>(0, 4096);
    std::vector<std::string> passages;
    for (std::size_t k = 0; k < kinds; ++k) {
        passages.push_back(k + 1 < kinds ? input.ConsumeRandomLengthString()
                                         : input.ConsumeRemainingBytesAsString());
        WriteFile(folder + "p" + std::to_string(k) + ".zel", passages.back());
    }

    tolvenqui::TReadingPlan plan;
    std::string expected = tolvenqui::HeaderLine();
    std::string expectedBytes = tolvenqui::HeaderLine();
    model::TModelText measured = model::Measure(expected);
    // Composing stops at the first passage past a capacity, if one comes before a missing file.
    bool full = false;
    for (std::size_t i = 0; i < plan.size(); ++i) {
        if (i >= readable) {
            plan[i] = "missing.zel";
            continue;
        }
        plan[i] = "p" + std::to_string(i % kinds) + ".zel";
        const std::string text = model::CutAtNul(passages[i % kinds]);
        const std::string block = model::Normalise(text);
        full = full || model::PassesCapacity(measured, block);
        if (full) {
            continue;
        }
        model::Append(expected, block);
        expectedBytes += WithoutBreaks(text);
        const model::TModelText added = model::Measure(block);
        measured = {measured.bytes + added.bytes + 2, measured.breaks + added.breaks + 1};
    }

    tolvenqui::TMemoryDisplay display;
    display.ReplaceText("an earlier reading\r\n");
    std::string failure;
    try {
        tolvenqui::ComposeReading(plan, display, [&folder] { return folder; });
    } catch (const tolvenqui::TReadingError& error) {
        failure = error.what();
    }
    if (full) {
        Require(failure == "Text exceeds memo capacity",
                "a passage past a capacity stops composing with the capacity message");
    } else if (readable < tolvenqui::kPassagesPerReading) {
        Require(failure == "Cannot open file " + folder + "missing.zel",
                "the failure names the missing file's full path");
    } else {
        Require(failure.empty(), "a reading within every capacity is composed whole");
    }
    const std::string& text = display.Text();
    Require(text == expected, "line breaks exactly where the append rule puts them");
    Require(text.find('\0') == std::string::npos, "no NUL in the reading");
    Require(HasNoLoneBreak(text), "no lone CR or LF in the reading");
    Require(WithoutBreaks(text) == expectedBytes, "every other byte kept in order");

    // Reading stops after limit + 1 bytes, cut at a NUL among them.
    Require(tolvenqui::ReadPassageFile(folder + "p0.zel", limit) ==
                model::CutAtNul(std::string_view(passages[0]).substr(0, limit + 1)),
            "a passage is read no further than its limit");
    return 0;
}
