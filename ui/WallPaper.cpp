#include "ui/WallPaper.h"

#include <QAccessibleWidget>
#include <QPainter>
#include <cmath>

namespace {

// Screen readers meet the band as a picture; the window gives it its name.
QAccessibleInterface* AccessibleBand(const QString& className, QObject* object) {
    if (className == QLatin1String("TWallPaper") && object->isWidgetType()) {
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Graphic);
    }
    return nullptr;
}

// std::nearbyint in the default rounding mode rounds a half to the even neighbour.
int RoundHalfEven(double value) { return static_cast<int>(std::nearbyint(value)); }

}  // namespace

TWallPaper::TWallPaper(QWidget* parent) : QWidget(parent) {
    static const bool kAccessibleInstalled = (QAccessible::installFactory(&AccessibleBand), true);
    Q_UNUSED(kAccessibleInstalled);
    // Every pixel is painted, and a resize repaints the whole band, not just the new strip.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_StaticContents, false);
}

void TWallPaper::SetTile(const QPixmap& tile) {
    tile_ = tile;
    update();
}

QSize TWallPaper::TileCounts(QSize area, QSize tile) {
    if (tile.isEmpty()) {
        return {0, 0};
    }
    return {RoundHalfEven(static_cast<double>(area.width()) / tile.width()) + 1,
            RoundHalfEven(static_cast<double>(area.height()) / tile.height()) + 1};
}

void TWallPaper::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    const QSize counts = TileCounts(size(), tile_.size());
    // The tiles always reach past the edges, so an opaque tile leaves none of the button face
    // visible: filling it first would paint the whole band twice.
    if (tile_.isNull() || tile_.hasAlphaChannel()) {
        painter.fillRect(rect(), palette().color(QPalette::Button));
    }
    // The counted columns and rows in one tiled fill: at a fractional scale factor a tile's
    // edge falls between device pixels, and tiles drawn one by one could leave a seam there.
    // Unsmoothed, every device pixel is one of the tile's own.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawTiledPixmap(QRect(QPoint(0, 0), QSize(counts.width() * tile_.width(),
                                                      counts.height() * tile_.height())),
                            tile_);
}
