// Started by the window benchmarks, one process per measurement: the program's start, from
// creating the application to the first paint of the maximised Form1. With "compose" also one
// reading composed as a user asks for it and shown. With "freeze FOLDER" the reading comes from
// the passages in FOLDER, and the driver then times, each until Memo1 has painted what it
// caused, the click that composes it, one zoom step in (Ctrl+plus) and the slowest of a few
// pages down (PageDown) with the caret in the reading: how long the window takes no input.
// Prints the start-up time in nanoseconds, the characters Memo1 then holds and, with "freeze",
// the nanoseconds of the click, the zoom step and the slowest page.
#include <QComboBox>
#include <QPushButton>
#include <QtTest>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include "PaintWatch.h"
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
    if (freeze) {
        zooming = Busy(*memo, [memo] { QTest::keyClick(memo, Qt::Key_Plus, Qt::ControlModifier); });
        memo->setFocus();
        for (int i = 0; i < kPages; ++i) {
            paging =
                std::max(paging, Busy(*memo, [memo] { QTest::keyClick(memo, Qt::Key_PageDown); }));
        }
    }
    std::printf("%lld %zu %lld %lld %lld\n", Nanoseconds(started), memo->TextSize(), composing,
                zooming, paging);
    Form1.close();
    return 0;
}
