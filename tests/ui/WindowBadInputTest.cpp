// Bad passage files through the real window. Each case runs in a child process under a time
// limit, so a hang fails it: the child starts the application, picks the lists, clicks Button1
// with one passage spoiled, then mends the folder and clicks again. The parent starts no Qt, so
// the fork copies no thread.
#include <sys/stat.h>

#include <QComboBox>
#include <QPushButton>
#include <QTextDocument>
#include <QtTest>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/ReadingComposer.h"
#include "support/BadPassages.h"
#include "support/UiTestSupport.h"
#include "ui/Application.h"
#include "ui/MessageBoxes.h"
#include "ui/ReadingMemo.h"
#include "ui/ThaiText.h"
#include "ui/Unit1.h"

// How a case spoils its passage file.
enum class TSpoil { Missing, Fifo, LinkToDevZero, Sparse, Bytes };

Q_DECLARE_METATYPE(TSpoil)

namespace {

namespace fs = std::filesystem;

constexpr unsigned kTimeLimitSeconds = 60;
// The window and its pictures take about 25 MiB; the memo's lines are capped, each a block of its
// document. Far below what reading a sparse file or an endless device to its end would take.
constexpr std::size_t kMemoryBound = std::size_t{512} << 20;
// The bad passage lies in the middle, so the passages after it must still be read.
constexpr std::size_t kSpoiled = 20;

// The first entry of each list, as a Key_Down on an unpicked list chooses it.
const tolvenqui::TBirthCodes kCodes{tolvenqui::DayCodeFromIndex(0),
                                    tolvenqui::MonthCodeFromIndex(0),
                                    tolvenqui::YearCodeFromIndex(0)};

QByteArray BadBytes(const char* title) {
    return QByteArray::fromStdString(BadPassage(title).bytes);
}

void Spoil(const TFixturePassages& passages, const std::string& name, TSpoil spoil,
           const std::string& bytes) {
    const std::string path = passages.Folder() + name;
    passages.Remove(name);
    switch (spoil) {
        case TSpoil::Missing:
            break;
        case TSpoil::Fifo:
            QCOMPARE(::mkfifo(path.c_str(), 0600), 0);
            break;
        case TSpoil::LinkToDevZero:
            fs::create_symlink("/dev/zero", path);
            break;
        case TSpoil::Sparse: {
            std::ofstream created(path, std::ios::binary);
        }
            fs::resize_file(path, std::uintmax_t{8} << 30);
            break;
        case TSpoil::Bytes:
            std::ofstream(path, std::ios::binary) << bytes;
            break;
    }
}

// The memo's text as the QString it shows, line breaks as "\n", in UTF-8: undefined bytes stay
// U+FFFD here, where the code page 874 form would turn them into "?".
std::string Shown(const TReadingMemo& memo) {
    QString text = memo.document()->toRawText();
    text.replace(QChar::ParagraphSeparator, u'\n');
    return text.toStdString();
}

std::string AsShown(const std::string& reading) { return ThaiToQString(reading).toStdString(); }

// In the child: the window, the spoiled reading, then the reading once `name` is restored.
// Returns the messages shown at the first click, the text shown after it, the messages of the
// second click and the text after that.
std::vector<std::string> RunWindow(const TFixturePassages& passages, const std::string& name) {
    static int argc = 1;
    static char program[] = "tolvenqui_window_bad_input_test";
    static char* argv[] = {program, nullptr};
    TApplication application(argc, argv);
    std::vector<std::string> messages(2);
    int click = 0;
    SetMessageHook([&](const TShownMessage& message) {
        messages[static_cast<std::size_t>(click)] +=
            (message.kind == TMessageKind::ErrorReport ? "error: " : "prompt: ") +
            message.text.toStdString() + "\n";
    });
    TForm1 form([&passages] { return passages.Folder(); });
    form.showMaximized();
    for (const char* list : {"ComboBox1", "ComboBox2", "ComboBox3"}) {
        QTest::keyClick(form.findChild<QComboBox*>(QString::fromLatin1(list)), Qt::Key_Down);
    }
    auto* start = form.findChild<QPushButton*>(QStringLiteral("Button1"));
    const auto* memo = form.findChild<TReadingMemo*>(QStringLiteral("Memo1"));

    QTest::mouseClick(start, Qt::LeftButton);
    QCoreApplication::processEvents();
    const std::string spoiled = Shown(*memo);

    passages.Remove(name);
    passages.Restore(name);
    click = 1;
    QTest::mouseClick(start, Qt::LeftButton);
    QCoreApplication::processEvents();
    const std::string mended = Shown(*memo);
    SetMessageHook({});
    return {messages[0], spoiled, messages[1], mended};
}

}  // namespace

class WindowBadInputTest : public QObject {
    Q_OBJECT

  private slots:
    void aBadPassageIsReportedOrShownSoundlyAndTheMendedFolderReadsInFull_data() {
        QTest::addColumn<TSpoil>("spoil");
        QTest::addColumn<QByteArray>("bytes");
        // The failure reported, "%s" standing for the passage's path; none when read in full.
        QTest::addColumn<QString>("failure");
        const QString cannotOpen = QStringLiteral("Cannot open file %s");
        QTest::newRow("missing file") << TSpoil::Missing << QByteArray() << cannotOpen;
        QTest::newRow("FIFO") << TSpoil::Fifo << QByteArray() << cannotOpen;
        QTest::newRow("symbolic link to /dev/zero")
            << TSpoil::LinkToDevZero << QByteArray() << cannotOpen;
        QTest::newRow("sparse file of 8 GiB") << TSpoil::Sparse << QByteArray() << QString();
        QTest::newRow("bare CRs within the line capacity")
            << TSpoil::Bytes << BadBytes("bare CRs within the line capacity") << QString();
        QTest::newRow("1 MiB of CR alone") << TSpoil::Bytes << QByteArray(1024 * 1024, '\r')
                                           << QStringLiteral("Text exceeds memo capacity");
        QTest::newRow("the longest line the reading takes")
            << TSpoil::Bytes << BadBytes("the longest line the reading takes") << QString();
        QTest::newRow("a line a byte longer than the reading takes")
            << TSpoil::Bytes << BadBytes("a line a byte longer than the reading takes")
            << QStringLiteral("Text exceeds memo capacity");
        QTest::newRow("bytes code page 874 leaves undefined")
            << TSpoil::Bytes << BadBytes("bytes code page 874 leaves undefined") << QString();
    }

    void aBadPassageIsReportedOrShownSoundlyAndTheMendedFolderReadsInFull() {
        QFETCH(TSpoil, spoil);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, failure);
        const bool refused = !failure.isEmpty();
        const TTemporaryFolder folder;
        const TFixturePassages passages(folder, kCodes);
        const std::string full = passages.Expected();
        const std::string& name = passages.Plan()[kSpoiled];
        Spoil(passages, name, spoil, bytes.toStdString());
        // What the composer makes of the spoiled folder: up to the refused file, or all of it.
        const std::string spoiled = passages.Expected();

        const TBoundedOutcome outcome =
            RunBounded([&] { return RunWindow(passages, name); }, false, kTimeLimitSeconds);
        passages.Remove(name);
        QVERIFY2(outcome.finished, outcome.ending.c_str());
        QCOMPARE(outcome.values.size(), std::size_t{4});

        const std::string path = passages.Folder() + name;
        const std::string report =
            "error: " +
            ErrorReportText(QString(failure)
                                .replace(QStringLiteral("%s"), QString::fromStdString(path))
                                .toStdString())
                .toStdString() +
            "\n";
        QCOMPARE(outcome.values[0], refused ? report : std::string());
        QVERIFY(outcome.values[1] == AsShown(spoiled));
        if (refused) {
            QVERIFY(spoiled.size() > tolvenqui::HeaderLine().size() &&
                    spoiled.size() < full.size());
        } else {
            // Read to the end: the last passage, which names itself, is there.
            QVERIFY(spoiled.find(passages.Plan().back()) != std::string::npos);
        }
        QCOMPARE(outcome.values[2], std::string());
        QVERIFY(outcome.values[3] == AsShown(full));
        QVERIFY(outcome.peakGrowth <= kMemoryBound);
        qInfo("peak memory growth %zu KiB", outcome.peakGrowth / 1024);
    }

    void undefinedBytesShowAsReplacementCharacters() {
        const std::string bytes = BadBytes("bytes code page 874 leaves undefined").toStdString();
        const std::size_t undefined =
            static_cast<std::size_t>(std::count_if(bytes.begin(), bytes.end(), [](char byte) {
                return tolvenqui::Cp874ToUnicode(static_cast<unsigned char>(byte)) == U'\uFFFD';
            }));
        QVERIFY(undefined >= 31);
        const TTemporaryFolder folder;
        const TFixturePassages passages(folder, kCodes);
        const std::string& name = passages.Plan()[kSpoiled];
        Spoil(passages, name, TSpoil::Bytes, bytes);
        const TBoundedOutcome outcome =
            RunBounded([&] { return RunWindow(passages, name); }, false, kTimeLimitSeconds);
        QVERIFY2(outcome.finished, outcome.ending.c_str());
        QCOMPARE(outcome.values.size(), std::size_t{4});
        const QString shown = QString::fromStdString(outcome.values[1]);
        QCOMPARE(static_cast<std::size_t>(shown.count(QChar(0xFFFD))), undefined);
    }
};

QTEST_APPLESS_MAIN(WindowBadInputTest)
#include "WindowBadInputTest.moc"
