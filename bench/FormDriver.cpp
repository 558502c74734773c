// Started by the window benchmarks, one process per measurement: the program's start, from
// creating the application to the first paint of the maximised Form1. With "compose" also one
// reading composed as a user asks for it and shown. With "freeze FOLDER" the reading comes from
// the passages in FOLDER, and the driver then times how long the window takes no input: each
// until Memo1 has painted what it caused, the click that composes it, one zoom step in
// (Ctrl+plus) and the slowest of a few pages down (PageDown) with the caret in the reading; the
// longest stall while the caret then blinks twice; Enter held on Button1 (a press and its
// auto-repeats, as a held key sends them) until the window has handled them all; and the largest
// paste Memo1 accepts, over the credit line alone, and one zoom step after it.
// Prints the start-up time in nanoseconds, the characters Memo1 then holds and, with "freeze",
// the nanoseconds of the click, the zoom step, the slowest page, the longest stall, the held
// key, the paste and the zoom step after it.
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include "PaintWatch.h"
#include "core/ReadingComposer.h"
#include "core/ReadingDisplay.h"
#include "ui/Application.h"
#include "ui/MessageBoxes.h"
#include "ui/ReadingMemo.h"
#include "ui/Unit1.h"

namespace {

using TClock = std::chrono::steady_clock;

long long Nanoseconds(TClock::duration duration) {
    return static_cast<long long>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(duration).count());
}

// How long `input` keeps the window busy: from sending it to the end of the paint of Memo1's
// text that it causes.
template <typename TInput>
long long Busy(TReadingMemo& memo, TInput&& input) {
    TPaintWatch shown(memo.viewport(), false);
    const auto begin = TClock::now();
    input();
    shown.Wait();
    return Nanoseconds(TClock::now() - begin);
}

constexpr int kPages = 5;

// The longest the event loop goes without turning while the caret blinks twice: a timer asks
// for a turn every few milliseconds and the longest gap between two turns, less that, is the
// stall.
long long LongestStall() {
    constexpr int kTick = 5;
    QElapsedTimer clock;
    clock.start();
    qint64 last = 0;
    qint64 longest = 0;
    QEventLoop loop;
    QTimer ticks;
    ticks.setTimerType(Qt::PreciseTimer);
    QObject::connect(&ticks, &QTimer::timeout, &loop, [&] {
        const qint64 now = clock.nsecsElapsed();
        longest = std::max(longest, now - last);
        last = now;
        if (now > (QApplication::cursorFlashTime() + 100) * 1000000LL) {
            loop.quit();
        }
    });
    ticks.start(kTick);
    loop.exec();
    return std::max<long long>(0, longest - kTick * 1000000LL);
}

// Enter held on `button`: the press and the auto-repeats a held key sends in ten seconds, all
// waiting in the queue at once, as they wait while a reading is composed; until the window has
// handled them and painted what they caused.
long long HeldEnter(QPushButton& button, TReadingMemo& memo) {
    constexpr int kRepeats = 300;
    constexpr ulong kRepeatMs = 33;
    const auto key = [&button](QEvent::Type type, bool repeat, ulong time) {
        auto* event =
            new QKeyEvent(type, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), repeat);
        event->setTimestamp(time);
        QCoreApplication::postEvent(&button, event);
    };
    button.setFocus();
    const auto begin = TClock::now();
    ulong time = 100000;
    key(QEvent::KeyPress, false, time);
    for (int i = 0; i < kRepeats; ++i) {
        key(QEvent::KeyPress, true, time += kRepeatMs);
    }
    key(QEvent::KeyRelease, false, time += kRepeatMs);
    QEventLoop drained;
    QMetaObject::invokeMethod(&drained, &QEventLoop::quit, Qt::QueuedConnection);
    drained.exec();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
    memo.viewport()->repaint();
    return Nanoseconds(TClock::now() - begin);
}

// The largest text the reading area takes from the clipboard over the credit line alone: the
// bytes left in lines as long as a line may be, the hardest for it to lay out.
QString LargestPaste() {
    const std::size_t header = tolvenqui::HeaderLine().size();
    std::size_t left = tolvenqui::kReadingCapacity - header;
    QString text;
    while (left > 2) {
        const std::size_t length = std::min(tolvenqui::kReadingLineLength, left - 2);
        text += u'\n' + QString(static_cast<qsizetype>(length), QChar(0x0E01));
        left -= length + 2;
    }
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    const bool compose = argc > 1 && std::strcmp(argv[1], "compose") == 0;
    const bool freeze = argc > 2 && std::strcmp(argv[1], "freeze") == 0;
    const std::string folder = freeze ? argv[2] : "";
    const auto begin = TClock::now();
    TApplication application(argc, argv);
    TForm1 Form1(freeze ? tolvenqui::TFolderSource([&folder] { return folder; })
                        : tolvenqui::TFolderSource(tolvenqui::ReadingFolder));
    {
        TPaintWatch firstPaint(&Form1, true);
        Form1.showMaximized();
        firstPaint.Wait();
    }
    const auto started = TClock::now() - begin;

    auto* memo = Form1.findChild<TReadingMemo*>(QStringLiteral("Memo1"));
    long long composing = 0;
    long long zooming = 0;
    long long paging = 0;
    if (compose || freeze) {
        // A refusal must show as an error, not wait for an answer that never comes.
        bool refused = false;
        SetMessageHook([&refused](const TShownMessage&) { refused = true; });
        // Each list picked from the keyboard, so that Button1Click composes rather than asks.
        for (const char* name : {"ComboBox1", "ComboBox2", "ComboBox3"}) {
            QTest::keyClick(Form1.findChild<QComboBox*>(QString::fromLatin1(name)), Qt::Key_Down);
        }
        auto* button = Form1.findChild<QPushButton*>(QStringLiteral("Button1"));
        composing = Busy(*memo, [button] { QTest::mouseClick(button, Qt::LeftButton); });
        if (refused) {
            std::fputs("the reading was refused\n", stderr);
            return 1;
        }
    }
    long long stalling = 0;
    long long holding = 0;
    long long pasting = 0;
    long long zoomingPasted = 0;
    std::size_t characters = memo->TextSize();
    if (freeze) {
        zooming = Busy(*memo, [memo] { QTest::keyClick(memo, Qt::Key_Plus, Qt::ControlModifier); });
        memo->setFocus();
        for (int i = 0; i < kPages; ++i) {
            paging =
                std::max(paging, Busy(*memo, [memo] { QTest::keyClick(memo, Qt::Key_PageDown); }));
        }
        stalling = LongestStall();
        characters = memo->TextSize();
        holding = HeldEnter(*Form1.findChild<QPushButton*>(QStringLiteral("Button1")), *memo);

        memo->ReplaceText(tolvenqui::HeaderLine());
        memo->ResetZoom();
        memo->setFocus();
        memo->moveCursor(QTextCursor::End);
        QApplication::clipboard()->setText(LargestPaste());
        pasting = Busy(*memo, [memo] { memo->paste(); });
        if (memo->TextSize() != tolvenqui::kReadingCapacity) {
            std::fputs("the largest paste was refused\n", stderr);
            return 1;
        }
        zoomingPasted =
            Busy(*memo, [memo] { QTest::keyClick(memo, Qt::Key_Plus, Qt::ControlModifier); });
    }
    std::printf("%lld %zu %lld %lld %lld %lld %lld %lld %lld\n", Nanoseconds(started), characters,
                composing, zooming, paging, stalling, holding, pasting, zoomingPasted);
    Form1.close();
    return 0;
}
