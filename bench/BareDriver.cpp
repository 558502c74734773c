// The floor of the window's start: a bare Qt window holding one plain text area of Memo1's size
// and font, started by the window benchmarks one process per measurement. Arguments: the mode,
// the text area's height in pixels, its font family and pixel size, and a text: "start" shows the
// area empty, "start-text" holds the text from the start (Memo1's start text), "compose" starts
// empty and then shows the UTF-8 file the text names with one setPlainText. Prints the time from
// creating the application to its first paint in nanoseconds, and the characters the text area then
// holds.
#include <QApplication>
#include <QFile>
#include <QPlainTextEdit>
#include <QVBoxLayout>
#include <QWidget>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "PaintWatch.h"

int main(int argc, char** argv) {
    if (argc < 5) {
        std::fputs("usage: start|start-text|compose height family pixel-size [text]\n", stderr);
        return 2;
    }
    const bool compose = std::strcmp(argv[1], "compose") == 0;
    const bool startText = std::strcmp(argv[1], "start-text") == 0;
    const int height = std::atoi(argv[2]);
    const QString family = QString::fromUtf8(argv[3]);
    const int pixelSize = std::atoi(argv[4]);
    const char* text = argc > 5 ? argv[5] : "";

    const auto begin = std::chrono::steady_clock::now();
    QApplication application(argc, argv);
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addStretch();
    auto* area = new QPlainTextEdit(&window);
    QFont font(family);
    font.setPixelSize(pixelSize);
    area->setFont(font);
    area->setFixedHeight(height);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    layout->addWidget(area);
    if (startText) {
        area->setPlainText(QString::fromUtf8(text));
    }
    {
        TPaintWatch firstPaint(&window, true);
        window.showMaximized();
        firstPaint.Wait();
    }
    const auto started = std::chrono::steady_clock::now() - begin;

    if (compose) {
        QFile file(QString::fromLocal8Bit(text));
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot read %s\n", text);
            return 2;
        }
        const QString reading = QString::fromUtf8(file.readAll());
        file.close();
        TPaintWatch shown(area->viewport(), false);
        area->setPlainText(reading);
        shown.Wait();
    }
    std::printf("%lld %lld\n",
                static_cast<long long>(
                    std::chrono::duration_cast<std::chrono::nanoseconds>(started).count()),
                static_cast<long long>(area->document()->characterCount()));
    window.close();
    return 0;
}
