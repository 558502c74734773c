// The window at the scale factor Qt is given (QT_SCALE_FACTOR): CTest runs this at 1, 1.5 and 2.
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QtTest>
#include <memory>

#include "support/UiTestSupport.h"
#include "ui/ReadingMemo.h"
#include "ui/RxGIFAnimator.h"
#include "ui/ThaiText.h"
#include "ui/Unit1.h"
#include "ui/WallPaper.h"

namespace {

// The controls that lie within the band: all but the band itself and the reading area below it.
QStringList BandControls() {
    QStringList names;
    for (const TControlDesign& design : ControlDesigns()) {
        if (design.kind != TControlKind::WallPaper && design.kind != TControlKind::Memo) {
            names.append(QLatin1String(design.name));
        }
    }
    return names;
}

qreal ScaleFactor() {
    bool ok = false;
    const qreal factor = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&ok);
    return ok ? factor : 1.0;
}

// The colours of `pixmap`, as drawn opaque.
QSet<QRgb> Colours(const QPixmap& pixmap) {
    const QImage image = pixmap.toImage().convertToFormat(QImage::Format_RGB32);
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            colours.insert(image.pixel(x, y));
        }
    }
    return colours;
}

}  // namespace

class HighDpiTest : public QObject {
    Q_OBJECT

  private:
    std::unique_ptr<TForm1> form_;

    QWidget* Client() const { return FindNamed<TWallPaper>(*form_, "WallPaper1")->parentWidget(); }

  private slots:
    void init() {
        form_ = std::make_unique<TForm1>();
        form_->show();
        QVERIFY(QTest::qWaitForWindowActive(form_.get()));
        // The laid-out size: the designed client area, as the system scales it.
        const QSize laidOut = form_->Scale()(QSize(689, 555));
        form_->resize(laidOut);
        QTRY_COMPARE(Client()->size(), laidOut);
        // The scroll bars settle through the event loop; none is needed at this size.
        auto* area = form_->findChild<QScrollArea*>();
        QTRY_COMPARE(area->viewport()->size(), laidOut);
        QVERIFY(!area->horizontalScrollBar()->isVisible());
        QVERIFY(!area->verticalScrollBar()->isVisible());
    }

    void cleanup() { form_.reset(); }

    void qtAloneScalesToDevicePixels() {
        QCOMPARE(form_->devicePixelRatioF(), ScaleFactor());
        // The design scale measures the window font in the window's own pixels, the same at
        // every factor, so the factor is applied once, by Qt.
        QImage plain(1, 1, QImage::Format_RGB32);
        const QFontMetrics unscaled(DesignWindowFont(), &plain);
        QCOMPARE(form_->Scale().FontHeight(),
                 unscaled.size(Qt::TextSingleLine, QStringLiteral("0")).height());
        QCOMPARE(FindNamed<TReadingMemo>(*form_, "Memo1")->font().pixelSize(), form_->Scale()(21));
        QCOMPARE(FindNamed(*form_, "Button2")->pos(), form_->Scale()(QPoint(580, 10)));
        QCOMPARE(FindNamed(*form_, "RxGIFAnimator1")->size(), QSize(60, 60));
    }

    void theGrabHasTheWindowsSizeInDevicePixels() {
        auto* memo = FindNamed<TReadingMemo>(*form_, "Memo1");
        memo->ReplaceText(
            tolvenqui::Cp874FromUtf8("พัฒนาโปรแกรมโดยเภสัชกร Zorvak\r\n"
                                     "ผู้ที่เกิดวันอาทิตย์ เป็นคนมีเกียรติ รักศักดิ์ศรี\r\n"));
        const QPixmap shot = form_->grab();
        const QString path = QCoreApplication::applicationDirPath() +
                             QStringLiteral("/window-x%1.png").arg(ScaleFactor());
        QVERIFY(shot.save(path));
        qInfo("screenshot: %s", qPrintable(path));
        QCOMPARE(shot.devicePixelRatio(), ScaleFactor());
        const QSize device = (QSizeF(form_->size()) * ScaleFactor()).toSize();
        QCOMPARE(shot.size(), device);

        // The reading's text is drawn, all of its first line inside the reading area.
        const QImage image = shot.toImage();
        const QRect line =
            QRect(memo->mapTo(form_.get(), memo->viewport()->pos()),
                  QSize(memo->viewport()->width(), QFontMetrics(memo->font()).height() + 8));
        const QRect deviceLine(line.topLeft() * ScaleFactor(), line.size() * ScaleFactor());
        int ink = 0;
        for (int y = deviceLine.top(); y <= deviceLine.bottom(); ++y) {
            for (int x = deviceLine.left(); x <= deviceLine.right(); ++x) {
                ink += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
            }
        }
        QVERIFY2(ink > 100, qPrintable(QString::number(ink)));
    }

    void theBandAndTheReadingAreaTileTheClientArea() {
        const QRect band = FindNamed(*form_, "WallPaper1")->geometry();
        const QRect memo = FindNamed(*form_, "Memo1")->geometry();
        QCOMPARE(band.united(memo), Client()->rect());
        QVERIFY(!band.intersects(memo));
        QCOMPARE(band.bottom() + 1, memo.top());
        QCOMPARE(memo.height(), form_->Scale()(445));
        QCOMPARE(Client()->size(), form_->size());
    }

    void noControlOverlapsAnotherOrLeavesTheBand() {
        const QRect band = FindNamed(*form_, "WallPaper1")->geometry();
        QList<QRect> placed;
        const QStringList controls = BandControls();
        QCOMPARE(controls.size(), 9);
        for (const QString& name : controls) {
            QWidget* control = FindNamed(*form_, name);
            const QRect onClient(control->mapTo(Client(), QPoint(0, 0)), control->size());
            QVERIFY2(band.contains(onClient), qPrintable(name));
            for (qsizetype i = 0; i < placed.size(); ++i) {
                QVERIFY2(!placed[i].intersects(onClient),
                         qPrintable(QStringLiteral("%1 overlaps %2").arg(name, controls[i])));
            }
            placed.append(onClient);
        }
    }

    void everyCaptionFitsItsControl() {
        for (const char* name : {"Button1", "Button2"}) {
            auto* button = FindNamed<QPushButton>(*form_, QString::fromLatin1(name));
            const int needed = QFontMetrics(button->font()).horizontalAdvance(button->text());
            QVERIFY2(needed < button->width(), name);
        }
        for (const char* name : {"ComboBox1", "ComboBox2", "ComboBox3"}) {
            auto* list = FindNamed<QComboBox>(*form_, QString::fromLatin1(name));
            QVERIFY2(list->sizeHint().width() <= list->width(), name);
        }
    }

    void theTilesMeetWithoutSeams() {
        auto* band = FindNamed<TWallPaper>(*form_, "WallPaper1");
        const qreal factor = ScaleFactor();
        QImage painted((QSizeF(band->size()) * factor).toSize(), QImage::Format_RGB32);
        painted.setDevicePixelRatio(factor);
        painted.fill(Qt::red);
        // The band alone, without the labels and the animation on it.
        band->render(&painted, QPoint(), QRegion(), QWidget::DrawWindowBackground);
        const QSet<QRgb> tile = Colours(band->Tile());
        const QRgb buttonFace = band->palette().color(QPalette::Button).rgb() | 0xFF000000U;
        QVERIFY(!tile.contains(buttonFace));
        // Every device pixel is one of the tile's own: no background shows between tiles and no
        // blend of two tiles' edges draws a line.
        int strays = 0;
        QPoint first(-1, -1);
        for (int y = 0; y < painted.height(); ++y) {
            for (int x = 0; x < painted.width(); ++x) {
                if (!tile.contains(painted.pixel(x, y))) {
                    if (strays++ == 0) {
                        first = QPoint(x, y);
                    }
                }
            }
        }
        QVERIFY2(strays == 0, qPrintable(QStringLiteral("%1 stray pixels, the first at %2, %3")
                                             .arg(strays)
                                             .arg(first.x())
                                             .arg(first.y())));
    }
};

QTEST_MAIN(HighDpiTest)
#include "HighDpiTest.moc"
