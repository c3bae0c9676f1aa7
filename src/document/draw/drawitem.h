#pragma once
// Item frames and picture cards. Every drawer takes the document, the item number, the
// target painter, the pass's offsets (document coordinates at the target's left and top) and
// its scale.
#include "document/draw/drawdoc.h"

class QColor;
class QPainter;
class QRect;

namespace pinloft {

// The black one-pixel frame of item n when its "frame" is 1, inside the item's box.
void DrawCanvasBox(const DrawDoc &doc, qint64 n, QPainter &g, qint64 xOffset, qint64 yOffset, double scale);

// A "pict", "pictFile" or "tbloFile" card: the picture at the card's own percentage, cut at
// the card's right and bottom edges, over the card's background where it does not cover the
// box, then the frame. A card without a picture shows only its background.
void DrawCanvasPict(const DrawDoc &doc, qint64 n, QPainter &g, qint64 xOffset, qint64 yOffset, double scale);

// The outline of r in the painter's pen colour, one pixel wide, covering exactly the pixels
// of r. An empty rectangle draws nothing.
void drawInnerFrame(QPainter &g, const QRect &r);
// The same in colour.
void drawInnerFrame(QPainter &g, const QRect &r, const QColor &colour);

} // namespace pinloft
