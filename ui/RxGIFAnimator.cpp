/*
 * Plays a GIF from two readings of the same bytes: a scanner collects the delays, and Qt's image
 * reader decodes the pictures. Loading sets up a delay for each frame counted but decodes only
 * frame 0; later frames are decoded in order when the timer, a paint or a caller first needs them,
 * and are then kept. The length of the delay list is the frame count, so a failed read shortens
 * the list and playback wraps there. Once nothing is left to read, the reader and the file's bytes
 * are released.
 */
#include "ui/RxGIFAnimator.h"

#include <QAccessibleWidget>
#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <algorithm>

namespace {

constexpr unsigned char kExtensionIntroducer = 0x21;
constexpr unsigned char kImageSeparator = 0x2C;
constexpr unsigned char kGraphicControlLabel = 0xF9;
constexpr unsigned char kColourTableFlag = 0x80;

// Reads a GIF's block structure without decoding pictures; stops quietly at damaged data.
class TGifScanner {
  public:
    explicit TGifScanner(const QByteArray& gif) : gif_(gif) {}

    std::vector<int> Delays() {
        std::vector<int> delays;
        constexpr qsizetype kHeaderAndScreen = 13;
        if (gif_.size() < kHeaderAndScreen || !gif_.startsWith("GIF")) {
            return delays;
        }
        // The screen flags are at offset 10. The two bytes after them are skipped, so a colour
        // table, if there is one, starts at 13.
        pos_ = 10;
        const unsigned char screenFlags = Byte();
        pos_ = kHeaderAndScreen;
        SkipColourTable(screenFlags);

        int pendingDelay = 0;
        while (pos_ < gif_.size()) {
            const unsigned char introducer = Byte();
            if (introducer == kExtensionIntroducer) {
                const unsigned char label = Byte();
                // Peek leaves the position on the block size, where SkipSubBlocks must start for
                // this extension as for the others. Delay bytes 0x0A 0x00 give 10, a tenth of a
                // second.
                if (label == kGraphicControlLabel && Peek() >= 4) {
                    // Block size, flags, then the delay as a little-endian 16-bit number.
                    pendingDelay = At(pos_ + 2) | (At(pos_ + 3) << 8);
                }
                SkipSubBlocks();
            } else if (introducer == kImageSeparator) {
                // Left, top, width and height, two bytes each, come before the image's flags.
                pos_ += 8;
                const unsigned char imageFlags = Byte();
                SkipColourTable(imageFlags);
                ++pos_;  // LZW minimum code size
                SkipSubBlocks();
                // Past the end means that the image data had no terminator, so the cut-off image
                // gets no entry; the loader uses 0 for a frame without one.
                if (pos_ > gif_.size()) {
                    break;
                }
                delays.push_back(pendingDelay);
                pendingDelay = 0;  // a graphic control extension applies to one image only
            } else {
                break;  // the trailer, or damage
            }
        }
        return delays;
    }

  private:
    int At(qsizetype pos) const {
        // Reading past the end yields 0, so a truncated header needs no checks of its own.
        return pos < gif_.size() ? static_cast<unsigned char>(gif_.at(pos)) : 0;
    }
    unsigned char Peek() const { return static_cast<unsigned char>(At(pos_)); }
    unsigned char Byte() { return static_cast<unsigned char>(At(pos_++)); }

    void SkipColourTable(unsigned char flags) {
        if (flags & kColourTableFlag) {
            // The low three bits give the table size: flags 0x81 mean 2 << 1 = 4 colours of 3
            // bytes, 12 bytes to skip.
            pos_ += 3 * (qsizetype{2} << (flags & 0x07));
        }
    }

    void SkipSubBlocks() {
        while (pos_ < gif_.size()) {
            const unsigned char size = Byte();
            if (size == 0) {
                return;
            }
            pos_ += size;
        }
        pos_ = gif_.size() + 1;  // ran off the end: no terminator
    }

    // Held by reference, so the bytes must outlive the scanner.
    const QByteArray& gif_;
    qsizetype pos_ = 0;
};

// Screen readers meet it as an animation; the window gives it its name.
QAccessibleInterface* AccessibleAnimator(const QString& className, QObject* object) {
    if (className == QLatin1String("TRxGIFAnimator") && object->isWidgetType()) {
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Animation);
    }
    // Null lets Qt go on to its other accessibility factories.
    return nullptr;
}

}  // namespace

TRxGIFAnimator::TRxGIFAnimator(QWidget* parent) : QWidget(parent) {
    // A static local, so the factory is installed once however many animators are made.
    static const bool kAccessibleInstalled =
        (QAccessible::installFactory(&AccessibleAnimator), true);
    Q_UNUSED(kAccessibleInstalled);
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &TRxGIFAnimator::ShowNextFrame);
}

TRxGIFAnimator::~TRxGIFAnimator() = default;

bool TRxGIFAnimator::LoadFromFile(const QString& path) {
    timer_.stop();
    ReleaseReader();
    frames_.clear();
    delays_.clear();
    index_ = 0;
    // The attribute promises Qt that painting covers the whole widget, which does not hold until a
    // frame is loaded.
    setAttribute(Qt::WA_OpaquePaintEvent, false);

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return false;
    }
    const QByteArray gif = file.readAll();
    const std::vector<int> hundredths = GifDelays(gif);

    buffer_.setData(gif);
    buffer_.open(QIODevice::ReadOnly);
    reader_ = std::make_unique<QImageReader>(&buffer_, "gif");
    // Qt's count of the frames it will read, found without decoding them: a cut-off last
    // image still makes a frame. At least one, so that frame 0 is tried whatever the count.
    const auto count = static_cast<std::size_t>(std::max(reader_->imageCount(), 1));
    delays_.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        delays_[i] = DelayMilliseconds(i < hundredths.size() ? hundredths[i] : 0);
    }
    // Decoding never goes beyond this count, so the vector does not reallocate, and references
    // returned by Frame() stay valid until the next load.
    frames_.reserve(count);
    if (!DecodeThrough(0)) {
        return false;
    }
    setFixedSize(frames_.front().size());
    setAttribute(Qt::WA_OpaquePaintEvent);
    update();
    timer_.start(delays_.front());
    return true;
}

const QImage& TRxGIFAnimator::Frame(int index) const {
    const auto at = static_cast<std::size_t>(index);
    if (index >= 0 && at < delays_.size()) {
        DecodeThrough(at);
    }
    // at() throws for an index outside the decoded frames; a negative one has become a huge
    // unsigned value.
    return frames_.at(at);
}

bool TRxGIFAnimator::DecodeThrough(std::size_t index) const {
    while (frames_.size() <= index) {
        const QImage frame = reader_ ? reader_->read() : QImage();
        if (frame.isNull()) {
            // If 10 frames were counted but the seventh read fails, 6 delays remain and
            // FrameCount() becomes 6.
            delays_.resize(frames_.size());
            ReleaseReader();
            return false;
        }
        frames_.push_back(frame.convertToFormat(QImage::Format_RGB32));
    }
    if (frames_.size() >= delays_.size()) {
        ReleaseReader();
    }
    return true;
}

void TRxGIFAnimator::ReleaseReader() const {
    // The reader goes first because it points at the buffer, and the buffer is closed next because
    // QBuffer ignores setData while open.
    reader_.reset();
    buffer_.close();
    buffer_.setData(QByteArray());
}

void TRxGIFAnimator::ShowNextFrame() {
    if (delays_.empty()) {
        return;
    }
    index_ = (index_ + 1) % FrameCount();
    // The timer first, so that decoding a frame on its first showing does not lengthen it.
    timer_.start(delays_[static_cast<std::size_t>(index_)]);
    // The failed read has shortened the delays, so the index is no longer valid. Frame 0 was
    // decoded at load, so front() exists, and its delay replaces the one just started.
    if (!DecodeThrough(static_cast<std::size_t>(index_))) {
        index_ = 0;
        timer_.start(delays_.front());
    }
    update();
    emit FrameChanged(index_);
}

std::vector<int> TRxGIFAnimator::GifDelays(const QByteArray& gif) {
    return TGifScanner(gif).Delays();
}

// A delay of 7 gives 70 ms; 0 gives 1 ms, so the timer still returns to the event loop between
// frames.
int TRxGIFAnimator::DelayMilliseconds(int hundredths) { return std::max(1, hundredths * 10); }

QSize TRxGIFAnimator::sizeHint() const {
    return frames_.empty() ? QSize() : frames_.front().size();
}

void TRxGIFAnimator::paintEvent(QPaintEvent* /*event*/) {
    if (delays_.empty()) {
        return;
    }
    QPainter painter(this);
    painter.drawImage(0, 0, Frame(index_));
}
