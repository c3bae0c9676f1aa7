#pragma once
// One gesture of the mouse on the canvas, from the press that starts it to its release, and
// what every gesture is given: the board's context, the selection, the state the gestures
// share with the canvas (GestureState) and the records of the step being built. The owner
// (BoardGestures) chooses the gesture at the press and hands it the events that follow.
#include "board/boardcontext.h"
#include "board/gestures/gesturestate.h"

class QPainter;

namespace pinloft {

class BoardSelection;

struct GestureParts {
    BoardContext board;
    BoardSelection &selection;
    GestureState &state;
    // The records of the commit under way.
    UndoStep &records;

    // The document's value of a setting, by index.
    qint64 pref(int index) const;
    // The pointer over the canvas shows shape.
    void setPointer(PointerShape shape) const;
    // The outline of kind is drawn with the next paint, once the pointer has a point and the
    // gesture has drawn its first outline (armed).
    void requestOutline(const std::array<qint64, 4> &points, bool armed, const char *kind) const;
    // The end of a commit: the sheet grows over what moved, the records become one step, the
    // outline goes; changed marks the board changed even without a record.
    void finishCommit(const GrowthRect &growth, bool changed) const;
};

// The record of a dragged card (key "move": its place; "resize": its size) and of a dragged
// figure, which takes the outline's end points.
UndoRecord itemDragRecord(qint64 no, const char *key, qint64 beforeX, qint64 beforeY, qint64 afterX, qint64 afterY);
UndoRecord figureDragRecord(qint64 no, const char *key, const FigureRecord &f, const BoardDragState &d);

// Widens g over the rectangle of two corners, in either order.
void cover(GrowthRect &g, qint64 left, qint64 top, qint64 right, qint64 bottom);

class Gesture
{
public:
    virtual ~Gesture() = default;
    // The press at a canvas point that started the gesture.
    virtual void press(qint64 x, qint64 y, MouseKeys keys) = 0;
    // A drag point; true when the gesture scrolled the view at the canvas edge, so the drag
    // goes on by itself while the pointer rests there.
    virtual bool move(qint64 x, qint64 y, MouseKeys keys) = 0;
    // The release; moved says the pointer left the press point meanwhile.
    virtual void release(qint64 x, qint64 y, MouseKeys keys, bool moved) = 0;
    // What the gesture draws over the canvas while it runs.
    virtual void paint(QPainter &) const {}
    // The gesture ends without its release (a double click takes the press).
    virtual void cancel() {}
    // Whether the pointer tells again, after the release, what a press there would do.
    virtual bool hoverAfter() const { return false; }
};

} // namespace pinloft
