#pragma once

#include <QObject>

class QEventLoop;
class QWidget;

/// Waits for a paint: the next one of `widget`, or with `wholeWindow` the first of any widget of
/// its window. Made before whatever causes the paint, so that none is missed.
class TPaintWatch final : public QObject {
  public:
    TPaintWatch(QWidget* widget, bool wholeWindow);
    ~TPaintWatch() override;
    TPaintWatch(const TPaintWatch&) = delete;
    TPaintWatch& operator=(const TPaintWatch&) = delete;

    /// Runs the event loop until the paint has been done, to the end of the event that made it.
    /// A paint that never comes ends the process, so a benchmark cannot hang.
    void Wait();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QWidget* widget_;
    bool wholeWindow_;
    bool painted_ = false;
    QEventLoop* loop_ = nullptr;
};
