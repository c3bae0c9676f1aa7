#pragma once
// The mouse and keys on the board's canvas: the press chooses a gesture (gestures.h) by what
// lies under the pointer and hands it the drags and the release; the hover prepares a press,
// and the double click, the wheel and the keys of the normal view act at once. It owns the
// gestures, what they share (GestureState) and the auto-scroll, and reaches the rest of the
// board through its context and the selection.
#include "board/boardpart.h"
#include "board/boardstate.h"
#include "board/boardview.h"
#include "board/gestures/gestures.h"
#include "board/gestures/gesturestate.h"
#include "board/selection/boardselection.h"
#include "document/page/page.h"

#include <QPoint>

class QPainter;

namespace pinloft {

class BoardGestures : private BoardPart
{
public:
    BoardGestures(const BoardContext &board, BoardSelection &selection);
    ~BoardGestures();
    BoardGestures(const BoardGestures &) = delete;
    BoardGestures &operator=(const BoardGestures &) = delete;

    GestureState &state() { return m_mouse; }
    const GestureState &state() const { return m_mouse; }
    // The outline and points the canvas draws the gesture under way by.
    BoardDragState &drag() { return m_mouse.drag; }
    BandGesture &band() { return m_band; }
    AutoScroll &autoScroll() { return m_autoScroll; }
    // The gesture from the taken press to its release; none between gestures.
    const Gesture *running() const { return m_running; }

    // The pane's mouse events, in canvas points. Event_MouseDown: true when the press is taken
    // (its drags and release go to the gesture it started); false leaves it to the contextual
    // menu.
    bool Event_MouseDown(qint64 x, qint64 y, MouseKeys keys);
    void Event_MouseDrag(qint64 x, qint64 y, MouseKeys keys);
    void Event_MouseUp(qint64 x, qint64 y, MouseKeys keys);
    void Event_MouseMove(qint64 x, qint64 y);
    bool Event_MouseWheel(qint64 deltaX, qint64 deltaY);
    // A double click: a text card opens in the editor, a link card its target.
    void CanvasBack_DoubleClick(qint64 x, qint64 y);
    // One typed key of the normal view (the board's key table, common/boardkeys.h).
    void ActionKeyDownBoard(const QString &key, KeyModifiers modifiers);
    void KeyDownEsc();
    // Tab stepping through the items and figures.
    void ItemSelectToggle();
    void FigureSelectToggle();
    // What the gesture under way draws over the canvas: the band being dragged.
    void paintFeedback(QPainter &g) const;

    // Hit tests at a sheet point: the selection mode that results (0, 1 or 2).
    qint64 ItemNoGet(qint64 x, qint64 y, MouseKeys keys);
    qint64 FigureNoGet(qint64 x, qint64 y, MouseKeys keys);
    // The sheet point of a canvas point: through the fit scale in the whole view.
    QPoint sheetPointOf(qint64 x, qint64 y) const;
    // The live text or link item under a sheet point, topmost first; 0 for none.
    qint64 itemAt(qint64 sx, qint64 sy) const;

private:
    // The press's hit tests; the gesture it starts, none when the press is not taken.
    bool MouseDownSingle(qint64 x, qint64 y, MouseKeys keys);
    bool MouseDownItem(qint64 x, qint64 y, MouseKeys keys);
    bool MouseDownFigure(qint64 x, qint64 y, MouseKeys keys);
    bool MouseDownNew(qint64 x, qint64 y, MouseKeys keys);
    Gesture &objectGesture();
    void MouseDownDouble(qint64 x, qint64 y);
    // Hover at a canvas point: the pointer shows what a press on a selected object would do.
    void MouseMoveObject(qint64 x, qint64 y);
    bool MouseMoveItem(qint64 px, qint64 py);
    bool MouseMoveFigure(qint64 px, qint64 py);
    void setPointer(PointerShape shape) { m_parts.setPointer(shape); }

    BoardSelection &m_selection;
    GestureState m_mouse;
    UndoStep m_records;
    GestureParts m_parts{context(), m_selection, m_mouse, m_records};
    AutoScroll m_autoScroll;
    DrawFigureGesture m_draw{m_parts};
    MoveGesture m_move{m_parts, m_autoScroll};
    ResizeGesture m_resize{m_parts};
    SelectGesture m_select{m_parts};
    BandGesture m_band{m_parts, m_autoScroll};
    Gesture *m_running = nullptr;
};

} // namespace pinloft
