#pragma once
// Opaque rectangles filled as QPainter::fillRect fills them, and opaque pictures copied as
// QPainter::drawImage copies them. A pass over a whole view fills and copies tens of
// thousands of boxes a few pixels large (backgrounds, frames, kept card faces), and for those
// the painter's work per call costs far more than the pixels: where the painter would only
// copy the colour or the picture into a 32-bit picture, the pixels are written here directly.
class QColor;
class QImage;
class QPainter;
class QPoint;
class QRect;
class QRectF;

namespace pinloft {

// Fills r, in the painter's coordinates, with colour: the very pixels g.fillRect(r, colour)
// gives, on any painter.
void fillSolid(QPainter &g, const QRectF &r, const QColor &colour);
void fillSolid(QPainter &g, const QRect &r, const QColor &colour);

// Draws picture with its corner at at: the very pixels g.drawImage(at, picture) gives.
void drawPicture(QPainter &g, const QPoint &at, const QImage &picture);

} // namespace pinloft
