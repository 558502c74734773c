// The composer against its floor: the same files opened, read whole and closed into one buffer.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "core/LineBreaks.h"
#include "core/ReadingComposer.h"
#include "core/ReadingDisplay.h"
#include "core/ReadingError.h"
#include "core/ReadingPlan.h"

namespace {

namespace fs = std::filesystem;

// Any plan reads 45 passages of the library; this one is Tuesday, February, the tiger.
const tolvenqui::TBirthCodes kCodes{3, 3, 3};
// Passage sizes of row 2, and 0: empty passages, whose time is what composing costs apart from
// the bytes (opening, reading and closing 45 files), taken off each size's time.
constexpr std::size_t kSynthesisedSizes[] = {0, 2 * 1024, 20 * 1024, 80 * 1024};

std::vector<std::string> PathsOf(const tolvenqui::TReadingPlan& plan, const std::string& folder) {
    std::vector<std::string> paths;
    for (const std::string& name : plan) {
        paths.push_back(folder + name);
    }
    return paths;
}

bool AllPresent(const std::vector<std::string>& paths, benchmark::State& state) {
    for (const std::string& path : paths) {
        if (!fs::is_regular_file(path)) {
            state.SkipWithError(("no passage " + path + ": build tolvenqui_passages").c_str());
            return false;
        }
    }
    return true;
}

void Compose(benchmark::State& state, const tolvenqui::TReadingPlan& plan,
             const tolvenqui::TFolderSource& folder) {
    std::size_t bytes = 0;
    // One display for every iteration, as the window keeps one reading area for its whole run.
    tolvenqui::TMemoryDisplay display;
    for (auto _ : state) {
        tolvenqui::ComposeReading(plan, display, folder);
        bytes = display.Text().size();
        benchmark::DoNotOptimize(display.Text().data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}

void Floor(benchmark::State& state, const std::vector<std::string>& paths) {
    std::size_t bytes = 0;
    TByteBuffer buffer;
    for (auto _ : state) {
        bytes = ReadFilesWhole(paths.data(), paths.size(), buffer);
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}

// 1: a full reading from the sample library beside this executable, as the program reads it.
void BM_ComposeSample(benchmark::State& state) {
    const tolvenqui::TReadingPlan plan = tolvenqui::BuildReadingPlan(kCodes);
    if (AllPresent(PathsOf(plan, tolvenqui::ReadingFolder()), state)) {
        Compose(state, plan, tolvenqui::ReadingFolder);
    }
}

// The least composing may do: each file's path made from the program's folder, looked up afresh
// for every file as the composer must, then the file opened, read whole and closed.
void BM_FloorSampleWithFolder(benchmark::State& state) {
    const tolvenqui::TReadingPlan plan = tolvenqui::BuildReadingPlan(kCodes);
    if (!AllPresent(PathsOf(plan, tolvenqui::ReadingFolder()), state)) {
        return;
    }
    TByteBuffer buffer;
    for (auto _ : state) {
        buffer.Clear();
        for (const std::string& name : plan) {
            ReadFileWhole((tolvenqui::ReadingFolder() + name).c_str(), buffer);
        }
        benchmark::DoNotOptimize(buffer.Data());
    }
    state.counters["bytes"] = static_cast<double>(buffer.Size());
}

// The same files from paths made beforehand: no folder lookup at all.
void BM_FloorSample(benchmark::State& state) {
    const std::vector<std::string> paths =
        PathsOf(tolvenqui::BuildReadingPlan(kCodes), tolvenqui::ReadingFolder());
    if (AllPresent(paths, state)) {
        Floor(state, paths);
    }
}

// 2: synthetic passages of one size, Thai lines ending in CR LF, in a folder of their own.
class TSyntheticLibrary {
  public:
    TSyntheticLibrary() {
        std::string pattern = (fs::temp_directory_path() / "tolvenqui-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            throw tolvenqui::TReadingError("cannot make a folder for the synthetic passages");
        }
        root_ = pattern + "/";
        // Lines of about 200 bytes, as a passage's lines are, so that even the largest reading
        // stays within the reading area's line capacity.
        const std::string phrase =
            "\xA4\xC7\xD2\xC1\xCA\xD8\xA2\xA2\xCD\xA7\xA4\xB9\xE0\xA1\xD4\xB4 "
            "\xC7\xD1\xB9\xB9\xD5\xE9\xA8\xD0\xC1\xD5\xE2\xAA\xA4\xB4\xD5 ";
        std::string line;
        for (int i = 0; i < 6; ++i) {
            line += phrase;
        }
        line.back() = '\r';
        line += '\n';
        for (const std::size_t size : kSynthesisedSizes) {
            const std::string folder = Folder(size);
            fs::create_directory(folder);
            std::string text;
            while (text.size() < size) {
                text += line;
            }
            text.resize(size);
            if (size >= 2) {
                text.replace(size - 2, 2, "\r\n");
            }
            for (const std::string& name : tolvenqui::BuildReadingPlan(kCodes)) {
                std::ofstream(folder + name, std::ios::binary) << text;
            }
        }
    }
    TSyntheticLibrary(const TSyntheticLibrary&) = delete;
    TSyntheticLibrary& operator=(const TSyntheticLibrary&) = delete;
    ~TSyntheticLibrary() { fs::remove_all(root_); }

    [[nodiscard]] std::string Folder(std::size_t size) const {
        return root_ + std::to_string(size) + "/";
    }

  private:
    std::string root_;
};

const TSyntheticLibrary& Synthetic() {
    static const TSyntheticLibrary library;
    return library;
}

void BM_ComposeSynthetic(benchmark::State& state) {
    const std::string folder = Synthetic().Folder(static_cast<std::size_t>(state.range(0)));
    Compose(state, tolvenqui::BuildReadingPlan(kCodes), [&folder] { return folder; });
}

void BM_FloorSynthetic(benchmark::State& state) {
    const std::string folder = Synthetic().Folder(static_cast<std::size_t>(state.range(0)));
    Floor(state, PathsOf(tolvenqui::BuildReadingPlan(kCodes), folder));
}

// Where the composer's time goes: each step of one passage against the least that step needs.
void BM_ReadPassageFile(benchmark::State& state) {
    const std::string path = Synthetic().Folder(static_cast<std::size_t>(state.range(0))) +
                             tolvenqui::BuildReadingPlan(kCodes).front();
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            tolvenqui::ReadPassageFile(path, tolvenqui::kReadingCapacity).data());
    }
}

void BM_FloorOneFile(benchmark::State& state) {
    const std::string path = Synthetic().Folder(static_cast<std::size_t>(state.range(0))) +
                             tolvenqui::BuildReadingPlan(kCodes).front();
    TByteBuffer buffer;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ReadFilesWhole(&path, 1, buffer));
    }
}

void BM_NormaliseLineBreaks(benchmark::State& state) {
    const std::string path = Synthetic().Folder(static_cast<std::size_t>(state.range(0))) +
                             tolvenqui::BuildReadingPlan(kCodes).front();
    const std::string passage = tolvenqui::ReadPassageFile(path, tolvenqui::kReadingCapacity);
    for (auto _ : state) {
        benchmark::DoNotOptimize(tolvenqui::NormaliseLineBreaks(passage).data());
    }
}

void BM_CopyText(benchmark::State& state) {
    const std::string path = Synthetic().Folder(static_cast<std::size_t>(state.range(0))) +
                             tolvenqui::BuildReadingPlan(kCodes).front();
    const std::string passage = tolvenqui::ReadPassageFile(path, tolvenqui::kReadingCapacity);
    for (auto _ : state) {
        std::string copy(passage);
        benchmark::DoNotOptimize(copy.data());
    }
}

void BM_AppendBlocks(benchmark::State& state) {
    const std::string path = Synthetic().Folder(static_cast<std::size_t>(state.range(0))) +
                             tolvenqui::BuildReadingPlan(kCodes).front();
    const std::string block = tolvenqui::NormaliseLineBreaks(
        tolvenqui::ReadPassageFile(path, tolvenqui::kReadingCapacity));
    tolvenqui::TMemoryDisplay display;
    for (auto _ : state) {
        display.ReplaceText(tolvenqui::HeaderLine());
        for (std::size_t i = 0; i < tolvenqui::kPassagesPerReading; ++i) {
            display.AppendBlock(block);
        }
        benchmark::DoNotOptimize(display.Text().data());
    }
}

void BM_CopyBlocks(benchmark::State& state) {
    const std::string path = Synthetic().Folder(static_cast<std::size_t>(state.range(0))) +
                             tolvenqui::BuildReadingPlan(kCodes).front();
    const std::string block = tolvenqui::NormaliseLineBreaks(
        tolvenqui::ReadPassageFile(path, tolvenqui::kReadingCapacity));
    std::string text;
    text.reserve(tolvenqui::HeaderLine().size() +
                 tolvenqui::kPassagesPerReading * (block.size() + 2));
    for (auto _ : state) {
        text.assign(tolvenqui::HeaderLine());
        for (std::size_t i = 0; i < tolvenqui::kPassagesPerReading; ++i) {
            text.append("\r\n").append(block);
        }
        benchmark::DoNotOptimize(text.data());
    }
    state.counters["bytes"] = static_cast<double>(text.size());
}

void BM_ReadingFolder(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(tolvenqui::ReadingFolder().data());
    }
}

void Sizes(benchmark::internal::Benchmark* benchmark) {
    for (const std::size_t size : kSynthesisedSizes) {
        benchmark->Arg(static_cast<std::int64_t>(size));
    }
}

BENCHMARK(BM_ComposeSample);
BENCHMARK(BM_FloorSampleWithFolder);
BENCHMARK(BM_FloorSample);
BENCHMARK(BM_ComposeSynthetic)->Apply(Sizes);
BENCHMARK(BM_FloorSynthetic)->Apply(Sizes);
BENCHMARK(BM_ReadPassageFile)->Arg(2048)->Arg(81920);
BENCHMARK(BM_FloorOneFile)->Arg(2048)->Arg(81920);
BENCHMARK(BM_NormaliseLineBreaks)->Arg(81920);
BENCHMARK(BM_CopyText)->Arg(81920);
BENCHMARK(BM_AppendBlocks)->Arg(81920);
BENCHMARK(BM_CopyBlocks)->Arg(20480)->Arg(81920);
BENCHMARK(BM_ReadingFolder);

}  // namespace

int main(int argc, char** argv) {
    DeclareRatio("1", "Compose floor: sample reading / files read whole, folder looked up for each",
                 "BM_ComposeSample", "BM_FloorSampleWithFolder", 1.25);
    // Information, and the breakdown behind rows 1 and 2; they carry no target of their own.
    DeclareRatio("1a", "Information: sample reading / files read whole from paths made once",
                 "BM_ComposeSample", "BM_FloorSample", 0);
    DeclareRatio("1b", "Breakdown: ReadPassageFile of 2 KiB / that file read whole",
                 "BM_ReadPassageFile/2048", "BM_FloorOneFile/2048", 0);
    DeclareRatio("1c", "Breakdown: ReadPassageFile of 80 KiB / that file read whole",
                 "BM_ReadPassageFile/81920", "BM_FloorOneFile/81920", 0);
    DeclareRatio("1d", "Breakdown: NormaliseLineBreaks of 80 KiB / a copy of it",
                 "BM_NormaliseLineBreaks/81920", "BM_CopyText/81920", 0);
    DeclareRatio("1e", "Breakdown: 45 AppendBlock of 80 KiB / the same copied into one buffer",
                 "BM_AppendBlocks/81920", "BM_CopyBlocks/81920", 0);
    DeclareRatio("1f", "Breakdown: ReadingFolder / one 2 KiB file read whole", "BM_ReadingFolder",
                 "BM_FloorOneFile/2048", 0);
    DeclarePerByte("2", "Growth: time per byte of a reading, 80 KiB passages / 20 KiB passages",
                   "BM_ComposeSynthetic/81920", "BM_ComposeSynthetic/20480", 1.2,
                   "BM_ComposeSynthetic/0");
    DeclarePerByte("2a", "Information: time per byte, 2 KiB passages / 20 KiB passages",
                   "BM_ComposeSynthetic/2048", "BM_ComposeSynthetic/20480", 0,
                   "BM_ComposeSynthetic/0");
    // How much a plain copy of the same bytes into one buffer grows between the two sizes: the
    // part of row 2 that belongs to the memory, a reading of 3.6 MB against one of 0.9 MB.
    DeclarePerByte("2b", "Information: the same for a copy into one buffer, 80 KiB / 20 KiB",
                   "BM_CopyBlocks/81920", "BM_CopyBlocks/20480", 0, "");
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
