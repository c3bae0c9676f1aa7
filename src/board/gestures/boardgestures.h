#pragma once
// The gestures the mouse and keys make on the board's canvas: a press that selects and moves or
// resizes an object, the rubber band, drawing a figure, dropping a card onto another, the
// auto-scroll at the canvas edge, the hover that prepares a press, the double click, the wheel
// and the keys of the normal view. It owns what they remember between events (GestureState)
// and reaches the rest of the board through its context and the selection.
#include "board/boardcontext.h"
#include "board/boardstate.h"
#include "board/boardview.h"
#include "board/gestures/gesturestate.h"
#include "board/selection/boardselection.h"
#include "document/page/page.h"

#include <QPoint>

class QPainter;

namespace pinloft {

class BoardGestures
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

    // The pane's mouse events, in canvas points. Event_MouseDown: true when the press is taken
    // (its drags and release follow); false leaves it to the contextual menu.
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

    // The selection follows a dragged object: flag says the dragged object is of the operation's
    // own class. Appends one "move" record per moved object to records and widens the bounds
    // (left, top, right, bottom) over them.
    void ItemDoneSelect(bool flag, const BoardDragState &drag, UndoStep &records, qint64 &left, qint64 &top,
                        qint64 &right, qint64 &bottom);
    void FigureDoneSelect(bool flag, const BoardDragState &drag, UndoStep &records, qint64 &left, qint64 &top,
                          qint64 &right, qint64 &bottom);

    // The rubber band, in canvas pixels: a press on empty canvas in normal view starts it, each
    // drag point moves its end, the release selects what lies wholly inside.
    void bandPress(qint64 x, qint64 y);
    void bandDrag(qint64 x, qint64 y);
    void bandRelease();

    // One auto-scroll step for the gesture's points; true when the view moved.
    bool autoScrollStep(std::array<qint64, 4> &p, qint64 x, qint64 yc);
    void autoScrollTick();

    // The card that was dropped onto another has left: nothing is chosen.
    void droppedCardLeft();

private:
    bool MouseDownSingle(qint64 x, qint64 y, MouseKeys keys);
    bool MouseDownItem(qint64 x, qint64 y, MouseKeys keys);
    bool MouseDownFigure(qint64 x, qint64 y, MouseKeys keys);
    bool MouseDownNew(qint64 x, qint64 y, MouseKeys keys);
    void MouseDownDouble(qint64 x, qint64 y);
    // Hover at a canvas point: the pointer shows what a press on a selected object would do.
    void MouseMoveObject(qint64 x, qint64 y);
    bool MouseMoveItem(qint64 px, qint64 py);
    bool MouseMoveFigure(qint64 px, qint64 py);
    // Drag outlines, and their commits at the release.
    void ItemMove();
    void ItemResize();
    void FigureMove();
    void FigureResize();
    void requestOutline(const std::array<qint64, 4> &points, bool armed, const char *kind);
    void ItemDone();
    void FigureDone();
    void finishCommit(const GrowthRect &growth, bool changed);
    qint64 ItemInclude(qint64 no, qint64 x, qint64 y) const;
    void setPointer(PointerShape shape);
    // The figure being drawn is shown once the pointer has a point.
    void DrawTempLine();
    void DrawTempLineS();
    void MouseDownSelScope();
    qint64 pref(int index) const;

    BoardContext m_board;
    Page &page;
    BoardState &st;
    BoardView &m_view;
    BoardSelection &m_selection;
    GestureState m_mouse;
    // The records of the commit under way.
    UndoStep m_records;
};

} // namespace pinloft
