#pragma once
// The board's mouse gesture state: what the hover prepared for the next press, the anchors and
// latest points of the gesture under way, the outline of the object being moved or resized and
// the auto-scroll while a move or band rests at the canvas edge. Plain values but for the
// auto-scroll timer; the board (board_mouse*.cpp) changes them. All points are canvas points
// (the canvas area's own coordinates); the sheet point adds the scroll position and the
// document point the origin offset on top.
#include "document/draw/drawfeedback.h"

#include <QPoint>

#include <array>
#include <limits>
#include <memory>
#include <optional>

class QTimer;

namespace pinloft {

// The pointer over the canvas.
enum class PointerShape { Arrow, OpenHand, ClosedHand, AllDirections };

// Keys held and the kind of button of a mouse event. On this desktop Command is Ctrl and
// Option is Alt.
struct MouseKeys {
    bool shift = false;
    bool command = false;
    bool option = false;
    bool contextual = false; // the secondary button
    bool pan = false;        // the space bar is held: the drag moves the view

    // The modifiers as the board's key table names them.
    Qt::KeyboardModifiers held() const
    {
        Qt::KeyboardModifiers m;
        m.setFlag(Qt::ShiftModifier, shift);
        m.setFlag(Qt::ControlModifier, command);
        m.setFlag(Qt::AltModifier, option);
        return m;
    }
};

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

struct BoardMouse {
    BoardMouse();
    ~BoardMouse();
    BoardMouse(const BoardMouse &) = delete;
    BoardMouse &operator=(const BoardMouse &) = delete;

    // pCodC, pCodD, pCodDD (the band's points are the selection's), pCdrg, pDdrg, pDkind, the outline pRSx .. pRSh, pRSflg and
    // the outline request pDrawKind (handed to the canvas with the next paint request).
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

    // Auto-scroll: the last drag point, kept so the timer can go on scrolling while the
    // pointer rests in the margin outside the view.
    QPoint lastDrag;
    MouseKeys lastKeys;
    std::unique_ptr<QTimer> autoScroll;
};

} // namespace pinloft
