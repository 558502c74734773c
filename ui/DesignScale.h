#pragma once

#include <QFont>
#include <QPoint>
#include <QRect>
#include <QSize>

/// The window's font: "MS Sans Serif", 11 pixels, before scaling.
[[nodiscard]] QFont DesignWindowFont();

/// Maps the window's designed pixel values to this system: the design assumes a window font
/// 14 pixels high on "0"; where it measures otherwise, every position, size and font scales
/// by that height / 14.
class TDesignScale {
  public:
    static constexpr int kDesignFontHeight = 14;

    /// Measures the window font on this system.
    [[nodiscard]] static TDesignScale Measure();

    explicit TDesignScale(int fontHeight) : fontHeight_(fontHeight) {}

    [[nodiscard]] int FontHeight() const { return fontHeight_; }

    /// value × height / 14, rounded to the nearest, a half away from zero.
    [[nodiscard]] int operator()(int value) const;
    [[nodiscard]] QPoint operator()(QPoint point) const;
    [[nodiscard]] QSize operator()(QSize size) const;
    [[nodiscard]] QRect operator()(QRect rect) const;

    /// `family` at `pixelSize` designed pixels, scaled.
    [[nodiscard]] QFont Font(const QString& family, int pixelSize) const;

  private:
    int fontHeight_;
};
