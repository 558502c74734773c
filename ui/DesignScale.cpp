/*
 * Scales everything by one ratio, the measured font height over 14; points, sizes, rectangles and
 * fonts all go through the integer overload.
 */
#include "ui/DesignScale.h"

#include <QFontMetrics>
#include <QString>
#include <cstdlib>

QFont DesignWindowFont() {
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(11);
    return font;
}

TDesignScale TDesignScale::Measure() {
    const QFontMetrics metrics(DesignWindowFont());
    return TDesignScale(metrics.size(Qt::TextSingleLine, QStringLiteral("0")).height());
}

int TDesignScale::operator()(int value) const {
    // The product is taken in 64 bits because it can exceed an int. Rounding works on the
    // magnitude: at height 16, -5 gives 80 + 7 = 87, then 87 / 14 = 6, so -6.
    const long long product = static_cast<long long>(value) * fontHeight_;
    const long long half = kDesignFontHeight / 2;
    const long long rounded = (std::llabs(product) + half) / kDesignFontHeight;
    return static_cast<int>(product < 0 ? -rounded : rounded);
}

QPoint TDesignScale::operator()(QPoint point) const {
    return {(*this)(point.x()), (*this)(point.y())};
}

QSize TDesignScale::operator()(QSize size) const {
    return {(*this)(size.width()), (*this)(size.height())};
}

QRect TDesignScale::operator()(QRect rect) const {
    return {(*this)(rect.topLeft()), (*this)(rect.size())};
}

QFont TDesignScale::Font(const QString& family, int pixelSize) const {
    QFont font(family);
    font.setPixelSize((*this)(pixelSize));
    return font;
}
