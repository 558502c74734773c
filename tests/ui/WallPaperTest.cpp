#include "ui/WallPaper.h"

#include <QImage>
#include <QPixmap>
#include <QtTest>

namespace {

constexpr QSize kTileSize(70, 101);

// A tile whose every pixel differs from its neighbours, so any misplaced tile shows.
QPixmap PatternTile() {
    QImage tile(kTileSize, QImage::Format_RGB32);
    for (int y = 0; y < tile.height(); ++y) {
        for (int x = 0; x < tile.width(); ++x) {
            tile.setPixel(x, y, qRgb(x * 3, y * 2, (x + y) % 256));
        }
    }
    return QPixmap::fromImage(tile);
}

}  // namespace

class WallPaperTest : public QObject {
    Q_OBJECT

  private slots:
    void tileCounts_data() {
        QTest::addColumn<QSize>("area");
        QTest::addColumn<QSize>("counts");
        QTest::newRow("designed band") << QSize(689, 110) << QSize(11, 2);
        QTest::newRow("exact multiples") << QSize(140, 202) << QSize(3, 3);
        QTest::newRow("2.5 rounds down to 2") << QSize(175, 101) << QSize(3, 2);
        QTest::newRow("3.5 rounds up to 4") << QSize(245, 101) << QSize(5, 2);
        QTest::newRow("rows round to the nearest") << QSize(70, 353) << QSize(2, 4);
        QTest::newRow("just under a half") << QSize(34, 50) << QSize(1, 1);
        QTest::newRow("just over a half") << QSize(36, 51) << QSize(2, 2);
        QTest::newRow("empty") << QSize(0, 0) << QSize(1, 1);
    }

    void tileCounts() {
        QFETCH(QSize, area);
        QFETCH(QSize, counts);
        QCOMPARE(TWallPaper::TileCounts(area, kTileSize), counts);
    }

    void paintsTilesFromTheTopLeftOverTheWholeArea_data() {
        QTest::addColumn<QSize>("size");
        QTest::newRow("designed band") << QSize(689, 110);
        QTest::newRow("wide and tall") << QSize(1024, 300);
        QTest::newRow("smaller than a tile") << QSize(50, 40);
    }

    void paintsTilesFromTheTopLeftOverTheWholeArea() {
        QFETCH(QSize, size);
        const QPixmap tilePixmap = PatternTile();
        const QImage tile = tilePixmap.toImage();
        TWallPaper band;
        band.SetTile(tilePixmap);
        band.resize(size);
        const QImage shown = band.grab().toImage();
        QCOMPARE(shown.size(), size);
        for (int y = 0; y < size.height(); ++y) {
            for (int x = 0; x < size.width(); ++x) {
                if (shown.pixel(x, y) !=
                    tile.pixel(x % kTileSize.width(), y % kTileSize.height())) {
                    QFAIL(
                        qPrintable(QStringLiteral("pixel %1,%2 is not the tile's").arg(x).arg(y)));
                }
            }
        }
    }

    void resizingRepaintsTheWholeBand() {
        TWallPaper band;
        band.SetTile(PatternTile());
        band.resize(100, 100);
        band.show();
        QVERIFY(QTest::qWaitForWindowExposed(&band));
        band.resize(400, 250);
        const QImage shown = band.grab().toImage();
        const QImage tile = PatternTile().toImage();
        QCOMPARE(shown.pixel(399, 249), tile.pixel(399 % 70, 249 % 101));
        QCOMPARE(shown.pixel(0, 0), tile.pixel(0, 0));
    }

    void theButtonFaceShowsWhereNoTileCovers_data() {
        QTest::addColumn<QPixmap>("tile");
        QPixmap clear(kTileSize);
        clear.fill(Qt::transparent);
        QTest::newRow("without a tile") << QPixmap();
        QTest::newRow("through a transparent tile") << clear;
    }

    void theButtonFaceShowsWhereNoTileCovers() {
        QFETCH(QPixmap, tile);
        TWallPaper band;
        // Button and Window apart, so that a face left unfilled cannot pass for the button's.
        QPalette palette = band.palette();
        palette.setColor(QPalette::Button, QColor(0xc8, 0xd8, 0xf0));
        palette.setColor(QPalette::Window, QColor(0x40, 0x20, 0x10));
        band.setPalette(palette);
        band.SetTile(tile);
        band.resize(30, 20);
        const QImage shown = band.grab().toImage();
        QCOMPARE(QColor(shown.pixel(15, 10)), QColor(0xc8, 0xd8, 0xf0));
    }

    void theWallpaperAssetIsA256ColourTile() {
        const QImage tile(QStringLiteral(":/wallpaper.bmp"));
        QVERIFY(!tile.isNull());
        QCOMPARE(tile.size(), kTileSize);
        QCOMPARE(tile.format(), QImage::Format_Indexed8);
        QVERIFY(tile.colorCount() <= 256);
        QVERIFY(!tile.hasAlphaChannel());
    }
};

QTEST_MAIN(WallPaperTest)
#include "WallPaperTest.moc"
