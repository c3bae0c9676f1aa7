#pragma once
// Figures: the fills of rectangles and ovals (drawn under every card) and the outlines of all
// figures with their arrowheads (drawn over every card). Line widths and arrowheads keep their
// pixel sizes at every scale; only positions are scaled.
#include "document/draw/drawdoc.h"

class QPainter;

namespace pinloft {

void DrawCanvasFigureFill(const DrawDoc &doc, const QString &kind, qint64 n, QPainter &g, qint64 xOffset,
                          qint64 yOffset, double scale);
void DrawCanvasFigure(const DrawDoc &doc, const QString &kind, qint64 n, QPainter &g, qint64 xOffset,
                      qint64 yOffset, double scale);
// A filled arrowhead in the painter's brush colour; a line of no length gets none.
void DrawTriangle(bool atEnd, qint64 x1, qint64 y1, qint64 x2, qint64 y2, qint64 pen, QPainter &g);

} // namespace pinloft
