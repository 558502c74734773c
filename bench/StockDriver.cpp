// The floor of row 4c: the controls of Form1 built plainly from stock Qt, with the same texts,
// fonts, pictures and geometry, shown maximised; started by the window benchmarks one process
// per measurement. It reads the controls from a JSON file, by default tolvenqui_drive_stock.json
// beside it, which the window benchmark writes from a live Form1 on every run:
//   {"title", "font": F, "memoHeight", "startText", "controls": [C, ...]}
//   C: {"kind": "band|label|animation|button|list|memo", "onBand", "x", "y", "w", "h",
//       "text", "font": F, "colour", "items": [...]}
//   F: {"family", "pixelSize", "bold"}
// Prints the time from creating the application to its first paint in nanoseconds, and the
// characters the text area holds.
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMovie>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>
#include <chrono>
#include <cstdio>

#include "PaintWatch.h"

namespace {

QFont FontOf(const QJsonObject& description) {
    QFont font(description[u"family"].toString());
    font.setPixelSize(description[u"pixelSize"].toInt());
    font.setBold(description[u"bold"].toBool());
    return font;
}

QRect GeometryOf(const QJsonObject& control) {
    return {control[u"x"].toInt(), control[u"y"].toInt(), control[u"w"].toInt(),
            control[u"h"].toInt()};
}

}  // namespace

int main(int argc, char** argv) {
    const auto begin = std::chrono::steady_clock::now();
    QApplication application(argc, argv);
    const QString path = argc > 1 ? QString::fromLocal8Bit(argv[1])
                                  : QCoreApplication::applicationDirPath() +
                                        QStringLiteral("/tolvenqui_drive_stock.json");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s; run tolvenqui_bench_window once\n", qPrintable(path));
        return 2;
    }
    const QJsonObject form = QJsonDocument::fromJson(file.readAll()).object();
    file.close();
    application.setApplicationName(form[u"applicationName"].toString());
    application.setWindowIcon(QIcon(QStringLiteral(":/icon.png")));

    QWidget window;
    window.setWindowTitle(form[u"title"].toString());
    window.setFont(FontOf(form[u"font"].toObject()));
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The band: the tile as a brush, which Qt tiles from the widget's top-left corner.
    auto* band = new QWidget(&window);
    band->setAutoFillBackground(true);
    QPalette bandPalette = band->palette();
    bandPalette.setBrush(QPalette::Window, QBrush(QPixmap(QStringLiteral(":/wallpaper.bmp"))));
    band->setPalette(bandPalette);
    layout->addWidget(band, 1);
    auto* memo = new QPlainTextEdit(&window);
    memo->setFixedHeight(form[u"memoHeight"].toInt());
    layout->addWidget(memo);

    QPushButton* focused = nullptr;
    for (const QJsonValue& value : form[u"controls"].toArray()) {
        const QJsonObject control = value.toObject();
        const QString kind = control[u"kind"].toString();
        QWidget* parent = control[u"onBand"].toBool() ? band : &window;
        QWidget* made = nullptr;
        if (kind == u"label") {
            auto* label = new QLabel(control[u"text"].toString(), parent);
            QPalette palette = label->palette();
            palette.setColor(QPalette::WindowText, QColor(control[u"colour"].toString()));
            label->setPalette(palette);
            made = label;
        } else if (kind == u"animation") {
            auto* label = new QLabel(parent);
            auto* movie = new QMovie(QStringLiteral(":/animation.gif"), QByteArray(), label);
            label->setMovie(movie);
            movie->start();
            made = label;
        } else if (kind == u"button") {
            auto* button = new QPushButton(control[u"text"].toString(), parent);
            button->setAutoDefault(true);
            if (focused == nullptr) {
                focused = button;
            }
            made = button;
        } else if (kind == u"list") {
            auto* list = new QComboBox(parent);
            for (const QJsonValue& item : control[u"items"].toArray()) {
                list->addItem(item.toString());
            }
            list->setMaxVisibleItems(list->count());
            list->setCurrentIndex(-1);
            made = list;
        } else if (kind == u"memo") {
            memo->setPlainText(form[u"startText"].toString());
            memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
            memo->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
            memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            memo->setTabChangesFocus(true);
            made = memo;
        }
        if (made == nullptr) {
            continue;
        }
        if (control.contains(u"font")) {
            made->setFont(FontOf(control[u"font"].toObject()));
        }
        if (made != memo) {
            made->setGeometry(GeometryOf(control));
        }
    }
    if (focused != nullptr) {
        focused->setFocus();
    }
    {
        TPaintWatch firstPaint(&window, true);
        window.showMaximized();
        firstPaint.Wait();
    }
    const auto started = std::chrono::steady_clock::now() - begin;
    std::printf("%lld %lld\n",
                static_cast<long long>(
                    std::chrono::duration_cast<std::chrono::nanoseconds>(started).count()),
                static_cast<long long>(memo->document()->characterCount()));
    window.close();
    return 0;
}
