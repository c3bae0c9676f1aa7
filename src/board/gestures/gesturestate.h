#pragma once
// What the gestures of the mouse share between events and with the canvas: what the hover
// prepared for the next press, the anchors and latest points of the gesture under way, the
// outline of the object being moved or resized, and the selection move's displacement (the
// band and the auto-scroll keep their own: gestures.h, autoscroll.h). All points are canvas
// points (the canvas area's own coordinates); the sheet point adds the scroll position and
// the document point the origin offset on top.
#include "board/boardmouse.h"
#include "document/draw/drawfeedback.h"
#include "document/model/records.h"

#include <QPoint>

#include <array>
#include <limits>
#include <optional>

namespace pinloft {

// The growth rectangle of a commit: empty until an object is moved, then the bounds of what
// moved (left, top, right, bottom in document pixels).
struct GrowthRect {
    qint64 left = std::numeric_limits<qint64>::max();
    qint64 top = std::numeric_limits<qint64>::max();
    qint64 right = std::numeric_limits<qint64>::min();
    qint64 bottom = std::numeric_limits<qint64>::min();
    bool empty() const { return left > right || top > bottom; }
};

// A figure's bounding box (width and height at least 4) and the 10-pixel squares of its two
// end-point handles (left, top, right, bottom), in document pixels.
struct FigureHandles {
    qint64 left = 0, top = 0, width = 0, height = 0;
    std::array<qint64, 4> handle1{}, handle2{};
};
// None for a deleted figure.
std::optional<FigureHandles> FigureGetHandle(const FigureRecord &figure);

// The rubber band in canvas pixels: start corner (0, 1) and latest drag point (2, 3). A band
// exists only between its press and its release; a corner on row or column 0 counts.
struct BandState {
    std::array<qint64, 4> pCodS{};
    bool bandActive = false;
    bool bandDragged = false;
};

// The displacement of the current selection move, for the second class of objects.
struct SelectionShift {
    qint64 pRSx2 = 0, pRSy2 = 0;
};

struct GestureState {
    // pCodC, pCodD, pCodDD (the band's points are the band's own), pCdrg, pDdrg, pDkind, the
    // outline pRSx .. pRSh, pRSflg and the outline request pDrawKind (handed to the canvas with
    // the next paint request).
    BoardDragState drag;
    // What a press on an item does: 0 nothing prepared, 1 move, 2 resize.
    qint64 pCkind = 0;
    // The pointer rests on the body of a selected object: a press moves the selection as it is.
    bool pObjMove = false;
    PointerShape shape = PointerShape::Arrow;

    // The press was taken: its drags and release belong to it. A release without a taken press
    // (the one ending a double click) commits nothing.
    bool pressed = false;
    // The pointer has moved away from the press point since the press: only then does the
    // release commit a move, resize or band, so a click never replays an earlier outline.
    bool moved = false;
    QPoint pressPoint;

    SelectionShift shift;
};

} // namespace pinloft
