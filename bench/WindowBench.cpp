// The window against bare Qt: a click on Button1 until the reading is shown, against one
// setPlainText of the same text into a plain text area; and, one process per measurement, the
// program's start and the peak memory of a run that composes one reading, against a bare window.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QComboBox>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>
#include <QVBoxLayout>
#include <QtTest>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "PaintWatch.h"
#include "core/ReadingComposer.h"
#include "core/ReadingDisplay.h"
#include "ui/Application.h"
#include "ui/ReadingMemo.h"
#include "ui/Unit1.h"

extern char** environ;

namespace {

// What one driver process reported, and the most memory it held.
struct TDriverRun {
    bool ok = false;
    double startSeconds = 0;
    long long characters = 0;
    double peakBytes = 0;
    // With "freeze": how long the click, the zoom step and the slowest page took, the longest
    // stall while the caret blinked, Enter held, the largest paste and the zoom step after it.
    double composeSeconds = 0;
    double zoomSeconds = 0;
    double pageSeconds = 0;
    double idleSeconds = 0;
    double heldSeconds = 0;
    double pasteSeconds = 0;
    double pastedZoomSeconds = 0;
};

bool ReadExactly(int fd, void* data, std::size_t size) {
    auto* bytes = static_cast<char*>(data);
    while (size > 0) {
        const ssize_t count = ::read(fd, bytes, size);
        if (count <= 0) {
            return false;
        }
        bytes += count;
        size -= static_cast<std::size_t>(count);
    }
    return true;
}

bool WriteExactly(int fd, const void* data, std::size_t size) {
    const auto* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t count = ::write(fd, bytes, size);
        if (count <= 0) {
            return false;
        }
        bytes += count;
        size -= static_cast<std::size_t>(count);
    }
    return true;
}

bool WriteString(int fd, const std::string& text) {
    const auto size = static_cast<std::uint32_t>(text.size());
    return WriteExactly(fd, &size, sizeof size) && WriteExactly(fd, text.data(), text.size());
}

bool ReadString(int fd, std::string& text) {
    std::uint32_t size = 0;
    if (!ReadExactly(fd, &size, sizeof size)) {
        return false;
    }
    text.resize(size);
    return ReadExactly(fd, text.data(), size);
}

// Starts `arguments`, its output to a pipe and its errors to /dev/null, and waits for it.
// Returns its output, empty when it failed; `peakKiB` gets its peak resident memory.
std::string SpawnAndWait(const std::vector<std::string>& arguments, long& peakKiB) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    int out[2];
    if (::pipe(out) != 0) {
        return {};
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, out[1]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int spawned = ::posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    std::string output;
    char chunk[256];
    for (ssize_t count = 0; (count = ::read(out[0], chunk, sizeof chunk)) > 0;) {
        output.append(chunk, static_cast<std::size_t>(count));
    }
    ::close(out[0]);
    int status = 0;
    rusage usage{};
    if (spawned != 0 || ::wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
        return {};
    }
    peakKiB = usage.ru_maxrss;
    return output;
}

// Starts the drivers from a small process forked before Qt or the window exist. Linux keeps a
// process's peak resident memory across exec, so a child spawned from this benchmark, which
// holds a whole window, would report at least this benchmark's memory as its own peak.
class TSpawner {
  public:
    TSpawner() {
        int requests[2];
        int replies[2];
        if (::pipe(requests) != 0 || ::pipe(replies) != 0) {
            std::abort();
        }
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(requests[1]);
            ::close(replies[0]);
            Serve(requests[0], replies[1]);
        }
        ::close(requests[0]);
        ::close(replies[1]);
        child_ = child;
        requests_ = requests[1];
        replies_ = replies[0];
    }
    TSpawner(const TSpawner&) = delete;
    TSpawner& operator=(const TSpawner&) = delete;
    ~TSpawner() {
        ::close(requests_);
        ::close(replies_);
        ::waitpid(child_, nullptr, 0);
    }

    TDriverRun Run(const std::vector<std::string>& arguments) const {
        TDriverRun run;
        std::string joined;
        for (const std::string& argument : arguments) {
            joined.append(argument).push_back('\0');
        }
        std::string output;
        long peakKiB = 0;
        if (!WriteString(requests_, joined) || !ReadExactly(replies_, &peakKiB, sizeof peakKiB) ||
            !ReadString(replies_, output)) {
            return run;
        }
        long long nanoseconds[8] = {};
        if (std::sscanf(output.c_str(), "%lld %lld %lld %lld %lld %lld %lld %lld %lld",
                        &nanoseconds[0], &run.characters, &nanoseconds[1], &nanoseconds[2],
                        &nanoseconds[3], &nanoseconds[4], &nanoseconds[5], &nanoseconds[6],
                        &nanoseconds[7]) < 2) {
            return run;
        }
        run.ok = true;
        const auto seconds = [&nanoseconds](int i) {
            return static_cast<double>(nanoseconds[i]) / 1e9;
        };
        run.startSeconds = seconds(0);
        run.composeSeconds = seconds(1);
        run.zoomSeconds = seconds(2);
        run.pageSeconds = seconds(3);
        run.idleSeconds = seconds(4);
        run.heldSeconds = seconds(5);
        run.pasteSeconds = seconds(6);
        run.pastedZoomSeconds = seconds(7);
        run.peakBytes = static_cast<double>(peakKiB) * 1024.0;  // ru_maxrss is in KiB
        return run;
    }

  private:
    [[noreturn]] static void Serve(int requests, int replies) {
        std::string joined;
        while (ReadString(requests, joined)) {
            std::vector<std::string> arguments;
            for (std::size_t at = 0; at < joined.size();) {
                const std::size_t end = joined.find('\0', at);
                arguments.push_back(joined.substr(at, end - at));
                at = end + 1;
            }
            long peakKiB = 0;
            const std::string output = SpawnAndWait(arguments, peakKiB);
            if (!WriteExactly(replies, &peakKiB, sizeof peakKiB) || !WriteString(replies, output)) {
                break;
            }
        }
        ::_exit(0);
    }

    pid_t child_ = -1;
    int requests_ = -1;
    int replies_ = -1;
};

const TSpawner* gSpawner = nullptr;

QJsonObject FontDescription(const QFont& font) {
    return {{"family", font.family()}, {"pixelSize", font.pixelSize()}, {"bold", font.bold()}};
}

// Form1's controls as the stock driver builds them again: kind, place, text, font and entries,
// each font only where the control sets one of its own.
QByteArray FormDescription(const QWidget& form, const QString& startText) {
    const auto* memo = form.findChild<QWidget*>(QStringLiteral("Memo1"));
    const auto* band = form.findChild<QWidget*>(QStringLiteral("WallPaper1"));
    QJsonArray controls;
    const std::pair<const char*, const char*> kinds[] = {
        {"Label1", "label"},   {"Label2", "label"},
        {"Label3", "label"},   {"RxGIFAnimator1", "animation"},
        {"Button1", "button"}, {"ComboBox1", "list"},
        {"ComboBox2", "list"}, {"ComboBox3", "list"},
        {"Button2", "button"}, {"Memo1", "memo"},
    };
    for (const auto& [name, kind] : kinds) {
        const auto* widget = form.findChild<QWidget*>(QString::fromLatin1(name));
        const QRect place = widget->geometry();
        QJsonObject control{{"kind", kind},       {"onBand", widget->parentWidget() == band},
                            {"x", place.x()},     {"y", place.y()},
                            {"w", place.width()}, {"h", place.height()}};
        if (widget->testAttribute(Qt::WA_SetFont)) {
            control[u"font"] = FontDescription(widget->font());
        }
        if (const auto* label = qobject_cast<const QLabel*>(widget)) {
            control[u"text"] = label->text();
            control[u"colour"] = label->palette().color(QPalette::WindowText).name();
        } else if (const auto* button = qobject_cast<const QPushButton*>(widget)) {
            control[u"text"] = button->text();
        } else if (const auto* list = qobject_cast<const QComboBox*>(widget)) {
            QJsonArray items;
            for (int i = 0; i < list->count(); ++i) {
                items.append(list->itemText(i));
            }
            control[u"items"] = items;
        }
        controls.append(control);
    }
    const QJsonObject description{{"applicationName", QCoreApplication::applicationName()},
                                  {"title", form.windowTitle()},
                                  {"font", FontDescription(form.font())},
                                  {"memoHeight", memo->height()},
                                  {"startText", startText},
                                  {"controls", controls}};
    return QJsonDocument(description).toJson(QJsonDocument::Compact);
}

// The shapes of row 5's passage: the largest the reading area lets through.
enum class THostileShape {
    OneLine,      // the longest line it takes, no line break
    LongLines,    // all the bytes left, in lines as long as it takes
    ShortLines,   // all the bytes left, in as many lines as it takes
    MarkedLines,  // as LongLines, of one letter carrying as many marks as it may, over and over
};

// A reading whose first passage is the largest one the reading area lets through, in a shape,
// the other 44 those of the library beside this benchmark: the worst the window can be given.
// Its text is real Thai, the longest line of the library's first passage over and over.
class THostileLibrary {
  public:
    THostileLibrary(const tolvenqui::TReadingPlan& plan, THostileShape shape) {
        namespace fs = std::filesystem;
        std::string pattern = (fs::temp_directory_path() / "tolvenqui-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::perror("mkdtemp");
            std::exit(1);
        }
        folder_ = pattern + "/";
        for (const std::string& name : plan) {
            fs::copy_file(tolvenqui::ReadingFolder() + name, folder_ + name);
        }
        // ก with as many tone marks as a letter may carry, where the other shapes repeat Thai.
        const std::string line = shape == THostileShape::MarkedLines
                                     ? MarkedLetter()
                                     : LongestLine(folder_ + plan.front());
        // What the rest of the reading takes, the first passage empty.
        WriteFile(plan.front(), "");
        tolvenqui::TMemoryDisplay rest;
        tolvenqui::ComposeReading(plan, rest, [this] { return folder_; });
        const tolvenqui::TTextExtent used = tolvenqui::ExtentOf(rest.Text());
        const std::size_t bytes = tolvenqui::kReadingCapacity - used.bytes;
        const std::size_t breaks = tolvenqui::kReadingLineCapacity - used.lineBreaks;
        std::size_t length = tolvenqui::kReadingLineLength;  // of each line, CR LF apart
        std::size_t lines = 1;
        switch (shape) {
            case THostileShape::OneLine:
                length = std::min(length, bytes);
                break;
            case THostileShape::LongLines:
            case THostileShape::MarkedLines:
                lines = std::min(breaks, (bytes + 2) / (length + 2));
                break;
            case THostileShape::ShortLines:
                lines = breaks;
                length = std::min(length, (bytes + 2) / lines - 2);
                break;
        }
        std::string text;
        text.reserve(lines * (length + 2));
        for (std::size_t i = 0; i < lines; ++i) {
            if (i > 0) {
                text += "\r\n";
            }
            for (std::size_t end = text.size() + length; text.size() < end;) {
                text.append(line, 0, std::min(line.size(), end - text.size()));
                if (text.size() < end) {
                    text += ' ';
                }
            }
        }
        WriteFile(plan.front(), text);
        size_ = text.size();
    }
    THostileLibrary(const THostileLibrary&) = delete;
    THostileLibrary& operator=(const THostileLibrary&) = delete;
    ~THostileLibrary() { std::filesystem::remove_all(folder_); }

    [[nodiscard]] const std::string& Folder() const { return folder_; }
    [[nodiscard]] std::size_t PassageSize() const { return size_; }

  private:
    static std::string MarkedLetter() {
        std::string letter(1, '\xA1');
        letter.append(tolvenqui::kReadingMarkRun, '\xE8');
        return letter;
    }

    static std::string LongestLine(const std::string& path) {
        std::ifstream file(path, std::ios::binary);
        std::string longest;
        for (std::string line; std::getline(file, line);) {
            if (!line.empty() && line.back() == '\r') {
                line.pop_back();
            }
            if (line.size() > longest.size()) {
                longest = line;
            }
        }
        return longest;
    }

    void WriteFile(const std::string& name, const std::string& text) const {
        std::ofstream(folder_ + name, std::ios::binary | std::ios::trunc) << text;
    }

    std::string folder_;
    std::size_t size_ = 0;
};

// The program's window, a reading composed in it once, and the bare text area beside it.
class TWindows {
  public:
    TWindows() {
        form_.showMaximized();
        memo_ = form_.findChild<TReadingMemo*>(QStringLiteral("Memo1"));
        button1_ = form_.findChild<QPushButton*>(QStringLiteral("Button1"));
        startText_ = memo_->document()->toRawText();
        startText_.replace(QChar::ParagraphSeparator, u'\n');
        // Picked as a user does, so that Button1Click composes rather than asks for a pick.
        for (const char* name : {"ComboBox1", "ComboBox2", "ComboBox3"}) {
            QTest::keyClick(form_.findChild<QComboBox*>(QString::fromLatin1(name)), Qt::Key_Down);
        }
        ClickAndWait();
        text_ = memo_->document()->toRawText();
        text_.replace(QChar::ParagraphSeparator, u'\n');

        auto* layout = new QVBoxLayout(&bare_);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addStretch();
        area_ = new QPlainTextEdit(&bare_);
        area_->setFont(memo_->font());
        area_->setFixedHeight(memo_->height());
        area_->setLineWrapMode(memo_->lineWrapMode());
        area_->setWordWrapMode(memo_->wordWrapMode());
        area_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        area_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        layout->addWidget(area_);
        TPaintWatch firstPaint(&bare_, true);
        bare_.showMaximized();
        firstPaint.Wait();

        textFile_ = WriteTemporary("reading.txt", text_.toUtf8());
        // Beside the driver, where it looks by default, and kept, so that the driver can be run
        // and profiled on its own after any run of this benchmark.
        WriteFile(tolvenqui::ReadingFolder() + "tolvenqui_drive_stock.json",
                  FormDescription(form_, startText_));
    }
    TWindows(const TWindows&) = delete;
    TWindows& operator=(const TWindows&) = delete;
    ~TWindows() { std::filesystem::remove(textFile_); }

    // One reading composed from a click and shown; returns the bytes of its text.
    std::size_t ClickAndWait() {
        TPaintWatch shown(memo_->viewport(), false);
        QTest::mouseClick(button1_, Qt::LeftButton);
        shown.Wait();
        return memo_->TextSize();
    }

    // The same text set at once into a plain text area, and shown.
    void SetAndWait() {
        TPaintWatch shown(area_->viewport(), false);
        area_->setPlainText(text_);
        shown.Wait();
    }

    [[nodiscard]] std::size_t ReadingSize() const { return reading_; }
    [[nodiscard]] const QString& Text() const { return text_; }

    // The arguments that start the bare window with a text area of Memo1's size and font.
    [[nodiscard]] std::vector<std::string> Bare(const std::string& mode) const {
        const QFont font = memo_->font();
        return {tolvenqui::ReadingFolder() + "tolvenqui_drive_bare",
                mode,
                std::to_string(memo_->height()),
                font.family().toStdString(),
                std::to_string(font.pixelSize()),
                mode == "start-text" ? startText_.toStdString() : textFile_};
    }

    // The arguments that start Form1's controls built plainly from stock Qt.
    [[nodiscard]] std::vector<std::string> Stock() const {
        return {tolvenqui::ReadingFolder() + "tolvenqui_drive_stock"};
    }

    static std::vector<std::string> Form(const char* mode) {
        return {tolvenqui::ReadingFolder() + "tolvenqui_drive_form", mode};
    }

    void NoteReading() { reading_ = memo_->TextSize(); }

  private:
    static void WriteFile(const std::string& path, const QByteArray& bytes) {
        QFile file(QString::fromStdString(path));
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) < 0) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            std::exit(1);
        }
    }

    static std::string WriteTemporary(const char* name, const QByteArray& bytes) {
        const std::string path = (std::filesystem::temp_directory_path() /
                                  ("tolvenqui-bench-" + std::to_string(::getpid()) + "-" + name))
                                     .string();
        WriteFile(path, bytes);
        return path;
    }

    TForm1 form_;
    TReadingMemo* memo_ = nullptr;
    QPushButton* button1_ = nullptr;
    QWidget bare_;
    QPlainTextEdit* area_ = nullptr;
    QString startText_;
    QString text_;
    std::string textFile_;
    std::size_t reading_ = 0;
};

TWindows* gWindows = nullptr;

// 3: from the click to the reading painted in Memo1.
void BM_ClickToReading(benchmark::State& state) {
    for (auto _ : state) {
        if (gWindows->ClickAndWait() != gWindows->ReadingSize()) {
            state.SkipWithError("the click did not compose the whole reading");
            return;
        }
    }
}

void BM_SetPlainTextFloor(benchmark::State& state) {
    for (auto _ : state) {
        gWindows->SetAndWait();
    }
}

// 4: one process per iteration; its start-up time as it measured it, its peak memory as the
// kernel counted it.
void Drive(benchmark::State& state, const std::vector<std::string>& arguments,
           long long leastCharacters) {
    double peak = 0;
    for (auto _ : state) {
        const TDriverRun run = gSpawner->Run(arguments);
        if (!run.ok || run.characters < leastCharacters) {
            state.SkipWithError(("driver failed or composed nothing: " + arguments[0]).c_str());
            return;
        }
        state.SetIterationTime(run.startSeconds);
        peak += run.peakBytes;
    }
    state.counters["peak_bytes"] = benchmark::Counter(peak, benchmark::Counter::kAvgIterations);
}

void BM_StartForm(benchmark::State& state) { Drive(state, TWindows::Form("start"), 0); }

// The bare window holding Memo1's start text, as Memo1 does from the start: laying out Thai text
// the first time loads the Thai word-break dictionary and the fallback fonts, in either window.
void BM_StartBareText(benchmark::State& state) { Drive(state, gWindows->Bare("start-text"), 0); }

void BM_StartBare(benchmark::State& state) { Drive(state, gWindows->Bare("start"), 0); }

// Form1's controls, texts, fonts and pictures from stock Qt: what is left is our own overhead.
void BM_StartStock(benchmark::State& state) { Drive(state, gWindows->Stock(), 0); }

void BM_ComposeRunForm(benchmark::State& state) {
    Drive(state, TWindows::Form("compose"), static_cast<long long>(gWindows->ReadingSize()));
}

void BM_ComposeRunBare(benchmark::State& state) {
    Drive(state, gWindows->Bare("compose"), gWindows->Text().size());
}

// 5: the worst freeze. One process per iteration: the click that composes a reading holding
// the largest passage the reading area lets through, one zoom step and the slowest page down,
// each until painted, and the peak memory of all that.
void BM_Freeze(benchmark::State& state, THostileShape shape) {
    // The first entry of each list, as the driver picks them.
    const tolvenqui::TReadingPlan plan = tolvenqui::BuildReadingPlan(
        {tolvenqui::DayCodeFromIndex(0), tolvenqui::MonthCodeFromIndex(0),
         tolvenqui::YearCodeFromIndex(0)});
    const THostileLibrary library(plan, shape);
    const std::vector<std::string> arguments = {tolvenqui::ReadingFolder() + "tolvenqui_drive_form",
                                                "freeze", library.Folder()};
    double compose = 0;
    double zoom = 0;
    double page = 0;
    double idle = 0;
    double held = 0;
    double paste = 0;
    double pastedZoom = 0;
    double peak = 0;
    for (auto _ : state) {
        const TDriverRun run = gSpawner->Run(arguments);
        if (!run.ok || static_cast<std::size_t>(run.characters) < library.PassageSize()) {
            state.SkipWithError("the freeze driver failed or did not compose the passage");
            return;
        }
        state.SetIterationTime(run.composeSeconds);
        compose += run.composeSeconds;
        zoom += run.zoomSeconds;
        page += run.pageSeconds;
        idle += run.idleSeconds;
        held += run.heldSeconds;
        paste += run.pasteSeconds;
        pastedZoom += run.pastedZoomSeconds;
        peak += run.peakBytes;
    }
    using TCounter = benchmark::Counter;
    state.counters["compose_s"] = TCounter(compose, TCounter::kAvgIterations);
    state.counters["zoom_s"] = TCounter(zoom, TCounter::kAvgIterations);
    state.counters["page_s"] = TCounter(page, TCounter::kAvgIterations);
    state.counters["idle_s"] = TCounter(idle, TCounter::kAvgIterations);
    state.counters["held_s"] = TCounter(held, TCounter::kAvgIterations);
    state.counters["paste_s"] = TCounter(paste, TCounter::kAvgIterations);
    state.counters["pasted_zoom_s"] = TCounter(pastedZoom, TCounter::kAvgIterations);
    state.counters["peak_bytes"] = TCounter(peak, TCounter::kAvgIterations);
    state.counters["passage_bytes"] = static_cast<double>(library.PassageSize());
}

}  // namespace

int main(int argc, char** argv) {
    // The drivers inherit the platform from the spawner.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const TSpawner spawner;
    gSpawner = &spawner;
    DeclareRatio("3", "Click to reading shown: Button1 click / setPlainText, both painted",
                 "BM_ClickToReading", "BM_SetPlainTextFloor", 1.5);
    DeclareRatio("4", "Start: application to first paint, maximised Form1 / bare window",
                 "BM_StartForm/iterations:10/manual_time",
                 "BM_StartBareText/iterations:10/manual_time", 1.3);
    // The same against a bare window whose text area stays empty, which draws no Thai at all.
    DeclareRatio("4b", "Breakdown: start of Form1 / bare window with an empty text area",
                 "BM_StartForm/iterations:10/manual_time", "BM_StartBare/iterations:10/manual_time",
                 0);
    DeclareRatio("4c", "Start: maximised Form1 / the same controls from stock Qt",
                 "BM_StartForm/iterations:10/manual_time",
                 "BM_StartStock/iterations:10/manual_time", 1.1);
    // What the controls themselves cost: the part of row 4 that is neither ours nor avoidable.
    DeclareRatio("4d", "Breakdown: the same controls from stock Qt / bare window",
                 "BM_StartStock/iterations:10/manual_time",
                 "BM_StartBareText/iterations:10/manual_time", 0);
    DeclareRatio("4a", "Peak memory: start, compose one reading, quit / bare window",
                 "BM_ComposeRunForm/iterations:10/manual_time",
                 "BM_ComposeRunBare/iterations:10/manual_time", 1.25, "peak_bytes");
    const char* const freezes =
        "BM_Freeze/one_line/iterations:1/manual_time,"
        "BM_Freeze/long_lines/iterations:1/manual_time,"
        "BM_Freeze/short_lines/iterations:1/manual_time,"
        "BM_Freeze/marked_lines/iterations:1/manual_time";
    DeclareLimit("5",
                 "Worst freeze: click to the largest passage shown (one line, long, short, marked)",
                 freezes, 0.5, "compose_s");
    DeclareLimit("5a", "Worst freeze: one zoom step (Ctrl+plus) until painted", freezes, 0.5,
                 "zoom_s");
    DeclareLimit("5b", "Worst freeze: the slowest of 5 PageDowns until painted", freezes, 0.5,
                 "page_s");
    DeclareLimit("5d", "Worst freeze: the longest stall while the caret blinks twice", freezes, 0.5,
                 "idle_s");
    DeclareLimit("5e", "Worst freeze: Enter held, a press and 300 repeats, until handled", freezes,
                 0.5, "held_s");
    DeclareLimit("5f", "Worst freeze: the largest paste Memo1 accepts, until painted", freezes, 0.5,
                 "paste_s");
    DeclareLimit("5g", "Worst freeze: one zoom step after that paste, until painted", freezes, 0.5,
                 "pasted_zoom_s");
    DeclareRatio("5c", "Worst freeze: peak memory, largest passage / a normal reading",
                 "BM_Freeze/one_line/iterations:1/manual_time|"
                 "BM_Freeze/long_lines/iterations:1/manual_time|"
                 "BM_Freeze/short_lines/iterations:1/manual_time|"
                 "BM_Freeze/marked_lines/iterations:1/manual_time",
                 "BM_ComposeRunForm/iterations:10/manual_time", 4, "peak_bytes");
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    TApplication application(argc, argv);
    TWindows windows;
    windows.NoteReading();
    gWindows = &windows;
    benchmark::RegisterBenchmark("BM_ClickToReading", BM_ClickToReading);
    benchmark::RegisterBenchmark("BM_SetPlainTextFloor", BM_SetPlainTextFloor);
    using TBenchmark = void (*)(benchmark::State&);
    const std::pair<const char*, TBenchmark> processes[] = {
        {"BM_StartForm", BM_StartForm},           {"BM_StartBareText", BM_StartBareText},
        {"BM_StartBare", BM_StartBare},           {"BM_StartStock", BM_StartStock},
        {"BM_ComposeRunForm", BM_ComposeRunForm}, {"BM_ComposeRunBare", BM_ComposeRunBare},
    };
    for (const auto& [name, function] : processes) {
        benchmark::RegisterBenchmark(name, function)->UseManualTime()->Iterations(10);
    }
    for (const auto& [name, shape] :
         {std::pair{"BM_Freeze/one_line", THostileShape::OneLine},
          std::pair{"BM_Freeze/long_lines", THostileShape::LongLines},
          std::pair{"BM_Freeze/short_lines", THostileShape::ShortLines},
          std::pair{"BM_Freeze/marked_lines", THostileShape::MarkedLines}}) {
        benchmark::RegisterBenchmark(name, BM_Freeze, shape)->UseManualTime()->Iterations(1);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    gWindows = nullptr;
    return 0;
}
