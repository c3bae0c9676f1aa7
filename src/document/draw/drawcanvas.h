#pragma once
// The drawing pass of a document and its screen pictures. DrawCanvas2 paints the whole
// document onto any painter in fixed layers: background, grid, figure fills, locked cards,
// unlocked cards, figure outlines and the print-area overlay. Objects outside the target are
// skipped, so a pass costs what is visible.
#include "document/draw/drawdoc.h"

#include <QImage>
#include <QSize>

class QPainter;

namespace pinloft {

// Document point (x, y) lands on target pixel trunc((x - xOffset) * scale), likewise for y.
// width x height is the background area from the target's corner; 0 x 0 keeps what the
// target holds. The grid is drawn at scale 1 only (the whole view shows none).
void DrawCanvas2(const DrawDoc &doc, QPainter &g, bool grid, qint64 xOffset, qint64 yOffset, qint64 width,
                 qint64 height, double scale);

// Item n of the given kind as the board shows it, frame included (same mapping as DrawCanvas2).
void drawItem(const DrawDoc &doc, qint64 n, const QString &kind, QPainter &g, qint64 xOffset, qint64 yOffset,
              double scale);
// A picture of item n alone, its size the item's (transparent where the card is); null for a
// deleted slot, a figure or an empty size. Other programs get it when the card is copied.
QImage DrawCanvasItemPicture(const DrawDoc &doc, qint64 n);

// True when object n (a figure when isFigure) belongs to a group that is shown; an object
// whose group number no group record has is hidden.
bool DrawCanvasGroup(const DrawDoc &doc, bool isFigure, qint64 n);

// The grid lines of a picture of size whose left and top edges lie ox and oy document pixels
// past the grid's origin, in the grid colour: vertical lines every pitch x multiplier pixels,
// horizontal likewise, each line once. A step below 1 draws nothing; so does a picture
// narrower than the first vertical line.
void DrawCanvasGrid(const DrawSettings &s, QPainter &g, const QSize &size, qint64 ox, qint64 oy);

// The size of the normal-view picture: an explicit width x height, else the canvas for a
// document of unbounded size and the sheet otherwise.
QSize offScrSize(const DrawSettings &s, const QSize &canvas, qint64 width = 0, qint64 height = 0);
QImage InitOffScr(const DrawSettings &s, const QSize &canvas, qint64 width = 0, qint64 height = 0);

// The document into a picture: its whole sheet (fixed size), or the part dx, dy past the
// sheet's corner (unbounded size, and any visible part of a large sheet).
void DrawCanvas(const DrawDoc &doc, QImage &offScr, bool grid);
void DrawCanvas999(const DrawDoc &doc, QImage &offScr, bool grid, qint64 dx, qint64 dy);
// The same pass at any scale (DrawCanvas2's mapping), the grid at scale 1 only. Where the
// background goes straight into the pixels, cards over nothing else keep their faces even on
// see-through backgrounds.
void DrawCanvasScreen(const DrawDoc &doc, QImage &offScr, bool grid, qint64 xOffset, qint64 yOffset, double scale);

} // namespace pinloft
