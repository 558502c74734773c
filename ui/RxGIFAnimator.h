#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <memory>
#include <vector>

class QImageReader;

/// An animated picture: plays every frame of a GIF in file order and starts over after the last,
/// forever, whatever loop count the file carries. Each frame stays for its own delay, drawn
/// opaque, 1:1, at the top-left corner; the widget keeps the GIF's size.
class TRxGIFAnimator final : public QWidget {
    Q_OBJECT

  public:
    explicit TRxGIFAnimator(QWidget* parent = nullptr);
    ~TRxGIFAnimator() override;

    /// Loads the GIF at `path` (a file or a resource), shows frame 0 and starts playing.
    /// Returns false, showing nothing, when the file holds no readable frame.
    bool LoadFromFile(const QString& path);

    [[nodiscard]] int FrameCount() const { return static_cast<int>(delays_.size()); }
    [[nodiscard]] int FrameIndex() const { return index_; }
    [[nodiscard]] const QImage& Frame(int index) const;
    /// How long frame `index` stays, in milliseconds.
    [[nodiscard]] int FrameDelay(int index) const { return delays_.at(index); }

    /// Moves on to the next frame, the first after the last; the timer calls it.
    void ShowNextFrame();

    /// The delay of every image in a GIF file, in hundredths of a second, read from the
    /// graphic control extensions (0 for an image without one). Qt's reader itself replaces
    /// delays under 2/100 s by 100 ms, which would change the animation's timing.
    [[nodiscard]] static std::vector<int> GifDelays(const QByteArray& gif);

    /// A GIF delay in hundredths of a second as milliseconds: times 10, at least 1.
    [[nodiscard]] static int DelayMilliseconds(int hundredths);

    [[nodiscard]] QSize sizeHint() const override;

  signals:
    /// Frame `index` has become the current frame.
    void FrameChanged(int index);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    // Frames are decoded in file order as they are first needed: only frame 0 at load, so
    // that a start does not wait for pictures shown later.
    bool DecodeThrough(std::size_t index) const;
    void ReleaseReader() const;

    mutable std::vector<QImage> frames_;
    // One delay per frame, counted before decoding; shortened to the frames decoded should
    // the rest of the file turn out unreadable.
    mutable std::vector<int> delays_;
    mutable QBuffer buffer_;
    mutable std::unique_ptr<QImageReader> reader_;
    int index_ = 0;
    QTimer timer_;
};
