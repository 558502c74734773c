/*
 * Tests the GIF animator widget from its delay arithmetic up to playback. TinyGif() builds files
 * byte by byte with delays chosen by the test, which go straight to GifDelays() or through a
 * temporary file to LoadFromFile(). The embedded animation is read with QImageReader first,
 * independently of the widget, and then through it. One test steps the frames by hand, the last
 * lets the event loop do it.
 */
#include "ui/RxGIFAnimator.h"

#include <QImageReader>
#include <QTemporaryFile>
#include <QtTest>
#include <vector>

namespace {

// A GIF of 1×1 frames, one per entry, each preceded by a graphic control extension with that
// delay in hundredths of a second (none for a negative entry); no loop block, so QMovie would
// play it only once.
QByteArray TinyGif(const std::vector<int>& delays) {
    QByteArray gif("GIF89a");
    // Lengths are passed because the data contains zero bytes, at which a plain C string would
    // end. Header, screen descriptor and colour table take 19 bytes, each image with a delay 23.
    gif.append("\x01\x00\x01\x00\x80\x00\x00", 7);  // 1×1, 2-colour global table
    gif.append("\x00\x00\x00\xff\xff\xff", 6);      // black, white
    for (const int delay : delays) {
        if (delay >= 0) {
            gif.append("\x21\xf9\x04\x00", 4);
            // The delay is stored low byte first: 300 is 0x012c and becomes 2c 01.
            gif.append(static_cast<char>(delay & 0xff));
            gif.append(static_cast<char>(delay >> 8));
            gif.append("\x00\x00", 2);
        }
        gif.append("\x2c\x00\x00\x00\x00\x01\x00\x01\x00\x00", 10);
        // After the code size and the block length, 44 01 packs three 3-bit codes from the lowest
        // bit up: 4 clears the table, 0 is the pixel, 5 ends the image.
        gif.append("\x02\x02\x44\x01\x00", 5);  // one pixel of colour 0
    }
    gif.append('\x3b');
    return gif;
}

}  // namespace

class RxGIFAnimatorTest : public QObject {
    Q_OBJECT

  private slots:
    void delayMilliseconds_data() {
        QTest::addColumn<int>("hundredths");
        QTest::addColumn<int>("milliseconds");
        QTest::newRow("none stays at least 1 ms") << 0 << 1;
        QTest::newRow("one hundredth") << 1 << 10;
        QTest::newRow("the animation's 4") << 4 << 40;
        QTest::newRow("one and a half seconds") << 150 << 1500;
    }

    void delayMilliseconds() {
        QFETCH(int, hundredths);
        QFETCH(int, milliseconds);
        QCOMPARE(TRxGIFAnimator::DelayMilliseconds(hundredths), milliseconds);
    }

    void readsEveryImagesOwnDelay() {
        // The image without a control extension reads as 0 and does not take over the 300 before
        // it.
        QCOMPARE(TRxGIFAnimator::GifDelays(TinyGif({0, 1, 4, 300, -1})),
                 (std::vector<int>{0, 1, 4, 300, 0}));
        QCOMPARE(TRxGIFAnimator::GifDelays(QByteArray("not a gif at all")), std::vector<int>{});
        // The first image ends at byte 42, so 45 bytes hold it and only three bytes of the next
        // extension; one delay is left.
        QCOMPARE(TRxGIFAnimator::GifDelays(TinyGif({4, 4}).left(45)), (std::vector<int>{4}));
    }

    void keepsShortDelaysThatQtWouldStretch() {
        QTemporaryFile file;
        QVERIFY(file.open());
        file.write(TinyGif({0, 1, 4}));
        // Closing flushes the data, while the file stays on disk until the object is destroyed, so
        // it can be loaded by name.
        file.close();
        TRxGIFAnimator animator;
        QVERIFY(animator.LoadFromFile(file.fileName()));
        QCOMPARE(animator.FrameCount(), 3);
        QCOMPARE(animator.FrameDelay(0), 1);
        QCOMPARE(animator.FrameDelay(1), 10);
        QCOMPARE(animator.FrameDelay(2), 40);
        QCOMPARE(animator.size(), QSize(1, 1));
    }

    void refusesWhatIsNoGif() {
        TRxGIFAnimator animator;
        QVERIFY(!animator.LoadFromFile(QStringLiteral(":/no-such-animation.gif")));
        QCOMPARE(animator.FrameCount(), 0);
    }

    void theAnimationAssetHasTwentyOpaqueFramesOfFortyMilliseconds() {
        QImageReader reader(QStringLiteral(":/animation.gif"));
        int frames = 0;
        for (QImage frame = reader.read(); !frame.isNull(); frame = reader.read(), ++frames) {
            QCOMPARE(frame.size(), QSize(60, 60));
            for (int y = 0; y < frame.height(); ++y) {
                for (int x = 0; x < frame.width(); ++x) {
                    QCOMPARE(qAlpha(frame.pixel(x, y)), 255);
                }
            }
        }
        QCOMPARE(frames, 20);

        TRxGIFAnimator animator;
        QVERIFY(animator.LoadFromFile(QStringLiteral(":/animation.gif")));
        QCOMPARE(animator.FrameCount(), 20);
        QCOMPARE(animator.size(), QSize(60, 60));
        for (int i = 0; i < animator.FrameCount(); ++i) {
            QCOMPARE(animator.FrameDelay(i), 40);
        }
    }

    void startsAtFrameZeroAndWrapsFromTheLastToTheFirst() {
        TRxGIFAnimator animator;
        QVERIFY(animator.LoadFromFile(QStringLiteral(":/animation.gif")));
        QCOMPARE(animator.FrameIndex(), 0);
        QCOMPARE(animator.grab().toImage(), animator.Frame(0));
        for (int expected = 1; expected < animator.FrameCount(); ++expected) {
            animator.ShowNextFrame();
            QCOMPARE(animator.FrameIndex(), expected);
        }
        QCOMPARE(animator.grab().toImage(), animator.Frame(19));
        animator.ShowNextFrame();
        QCOMPARE(animator.FrameIndex(), 0);
        QCOMPARE(animator.grab().toImage(), animator.Frame(0));
    }

    void playsForeverInFileOrderOnItsOwn() {
        QTemporaryFile file;
        QVERIFY(file.open());
        file.write(TinyGif({1, 1, 1}));
        file.close();
        TRxGIFAnimator animator;
        QVERIFY(animator.LoadFromFile(file.fileName()));
        QSignalSpy changes(&animator, &TRxGIFAnimator::FrameChanged);
        QTRY_VERIFY_WITH_TIMEOUT(changes.size() >= 7, 10000);
        std::vector<int> shown;
        for (const QList<QVariant>& change : changes) {
            shown.push_back(change.at(0).toInt());
        }
        // More signals may arrive before the polling notices the seventh, so the extra ones are
        // cut off. Seven cover two rounds of three and one more; the first is 1 because frame 0 is
        // already current after loading.
        shown.resize(7);
        QCOMPARE(shown, (std::vector<int>{1, 2, 0, 1, 2, 0, 1}));
    }
};

QTEST_MAIN(RxGIFAnimatorTest)
#include "RxGIFAnimatorTest.moc"
