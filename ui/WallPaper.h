#pragma once

#include <QPixmap>
#include <QSize>
#include <QWidget>

/// A picture band: button-face colour under a bitmap tiled from the top-left corner, opaque,
/// without caption, bevel or border. Child widgets lie on it.
class TWallPaper final : public QWidget {
    Q_OBJECT

  public:
    explicit TWallPaper(QWidget* parent = nullptr);

    void SetTile(const QPixmap& tile);
    [[nodiscard]] const QPixmap& Tile() const { return tile_; }

    /// Columns and rows of tiles drawn on `area`: area / tile rounded half to even, plus one
    /// each, which always reaches past the right and bottom edges (689×110 with 70×101: 11×2).
    [[nodiscard]] static QSize TileCounts(QSize area, QSize tile);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QPixmap tile_;
};
