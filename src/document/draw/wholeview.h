#pragma once
// The whole view: a document of unbounded size scaled to fit the board canvas, over grey.
#include "document/draw/drawdoc.h"

#include <QImage>
#include <QSize>

class QPainter;

namespace pinloft {

// The document's extent: maximum minus minimum of the sheet.
QSize documentExtent(const DrawSettings &s);

// The document drawn into a new picture at the given scale, dx, dy past the extent's corner.
void DrawCanvas999Fit(const DrawDoc &doc, QImage &offScrF, qint64 dx, qint64 dy, double scale);

// The fitted whole-view picture for a canvas; a null image when the canvas or the extent has
// no width or height.
QImage RemakeOffScrF(const DrawDoc &doc, const QSize &canvas);

// Paints the whole view: grey over the canvas, then the fitted picture at (0, 0). A document
// of fixed size paints nothing. Returns the picture it made.
QImage DrawCanvasFit(const DrawDoc &doc, QPainter &g, const QSize &canvas);

} // namespace pinloft
