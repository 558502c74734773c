// Started by the window benchmarks, one process per measurement: the program's start, from
// creating the application to the first paint of the maximised Form1, and with "compose" also one
// reading composed as a user asks for it and shown. Prints the start-up time in nanoseconds and
// the characters Memo1 then holds.
#include <QComboBox>
#include <QPushButton>
#include <QtTest>
#include <chrono>
#include <cstdio>
#include <cstring>

#include "PaintWatch.h"
#include "ui/Application.h"
#include "ui/ReadingMemo.h"
#include "ui/Unit1.h"

int main(int argc, char** argv) {
    const bool compose = argc > 1 && std::strcmp(argv[1], "compose") == 0;
    const auto begin = std::chrono::steady_clock::now();
    TApplication application(argc, argv);
    TForm1 Form1;
    {
        TPaintWatch firstPaint(&Form1, true);
        Form1.showMaximized();
        firstPaint.Wait();
    }
    const auto started = std::chrono::steady_clock::now() - begin;

    auto* memo = Form1.findChild<TReadingMemo*>(QStringLiteral("Memo1"));
    if (compose) {
        // Each list picked from the keyboard, so that Button1Click composes rather than asks.
        for (const char* name : {"ComboBox1", "ComboBox2", "ComboBox3"}) {
            QTest::keyClick(Form1.findChild<QComboBox*>(QString::fromLatin1(name)), Qt::Key_Down);
        }
        TPaintWatch shown(memo->viewport(), false);
        QTest::mouseClick(Form1.findChild<QPushButton*>(QStringLiteral("Button1")), Qt::LeftButton);
        shown.Wait();
    }
    std::printf("%lld %zu\n",
                static_cast<long long>(
                    std::chrono::duration_cast<std::chrono::nanoseconds>(started).count()),
                memo->TextSize());
    Form1.close();
    return 0;
}
