#pragma once
// The outlines shown while dragging on the board: a figure being drawn, the rubber band, and
// the rectangle of a card or figure being moved or resized. The drag geometry is the board's;
// this works out the outline of the pending request and draws it.
#include "document/draw/drawdoc.h"

#include <QString>

#include <array>
#include <optional>

class QPainter;
class QSize;

namespace pinloft {

struct BoardDragState {
    QString pDrawKind; // the pending outline request, empty for none
    qint64 pDrawMode = 0; // figure tool: 0 none, 1 "line", 2 "lineTE", 3 "lineTB", 4 "rect", 5 "oval"
    std::array<qint64, 4> pCodDD{}, pCodS{}, pCodC{}, pCodD{};
    qint64 pCdrg = 0, pDdrg = 0; // the card, the figure being dragged
    qint64 pDkind = 0;           // 2: end point 1 dragged, 3: end point 2 dragged
    qint64 pRSx = 0, pRSy = 0, pRSw = 0, pRSh = 0;
    bool pRSflg = false;
    qint64 pScrX = 0, pScrY = 0;
    qint64 pOSXoff = 0, pOSYoff = 0;
};

struct Outline {
    enum Shape { Line, Rect, Oval };
    Shape shape = Rect;
    // Line: from (x1, y1) to (x2, y2); rectangle and oval: corner (x1, y1), extents x2, y2
    // (which may be negative), in canvas pixels.
    qint64 x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    // The document picture is shown once more first, hiding the selection marks.
    bool repaintPicture = true;
    friend bool operator==(const Outline &, const Outline &) = default;
};

// The rectangle of figure n relative to the view offset (the scroll position not taken off):
// from the fixed end point with signed extents while an end point is dragged, else the
// bounding box, widened to 2 pixels either side on an axis narrower than 5.
struct FigureRect {
    qint64 left = 0, top = 0, width = 0, height = 0;
    friend bool operator==(const FigureRect &, const FigureRect &) = default;
};
FigureRect FigureDimension(const FigureRecord &figure, qint64 pDkind, qint64 pOSXoff, qint64 pOSYoff);

// The outline of the pending request. When the request's condition holds, the request is
// cleared and its outline returned; otherwise nothing is returned and the request stays.
std::optional<Outline> feedbackOutline(BoardDragState &state, const DrawDoc &doc);

// The outline in the painter's current colour, not filled: rectangles and ovals span the box
// between their two corners.
void drawOutline(QPainter &g, const Outline &outline);

// The separator bar of the list view: a grey frame while it is dragged, else nothing.
void DrawSeparatorBar(QPainter &g, const QSize &size, bool pSepMflg);

} // namespace pinloft
