#pragma once
// The drawing pass wired to the document object: what the painters read of a Page. Previews
// and every other picture of a document go through it.
#include "document/draw/drawcacheslot.h"
#include "document/draw/drawdoc.h"

#include <QtGlobal>

class QPainter;

namespace pinloft {

class Page;

// What to draw: document point (x, y) lands on painter pixel trunc((x - originX) * scale).
struct PageDrawArea {
    qint64 originX = 0;
    qint64 originY = 0;
    double scale = 1.0;
    bool grid = false;
};

// The painters' view of the document; valid while the document is unchanged.
DrawDoc drawDocOf(const Page &page, KeptDrawing kept);

// The whole document onto painter at the area's origin and scale; the background covers the
// painter's device.
void DrawCanvas2(const Page &page, QPainter &painter, const PageDrawArea &area, KeptDrawing kept);

} // namespace pinloft
