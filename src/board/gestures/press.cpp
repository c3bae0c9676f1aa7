// Mouse presses, drags and releases on the board canvas: the press chooses the gesture by what
// lies under the pointer (a figure drawing, an object's move or resize, a rubber band), the
// drags go to it and keep the auto-scroll going, and its release ends it. Points are canvas
// points throughout.
#include "board/gestures/boardgestures.h"

#include "board/gestures/recordtests.h"

#include <utility>

namespace pinloft {

namespace {

// A press that moves the selection unchanged takes it from the records, which are what the hover
// and the marks show: a document opens with the selection it was saved with, and no press
// has counted it yet.
void followRecordSelection(const RecordSelection &records, qint64 &mode, qint64 &current)
{
    mode = records.mode;
    current = records.only;
}

} // namespace

bool BoardGestures::Event_MouseDown(qint64 x, qint64 y, MouseKeys keys)
{
    m_autoScroll.stop();
    m_mouse.pressed = false;
    m_mouse.moved = false;
    m_mouse.pressPoint = QPoint(int(x), int(y));
    m_running = nullptr;
    // The press after a double click starts afresh.
    st.pEditDbl = false;
    if (views.pMode != ViewNormal)
        return false;
    // What the press works on is what is under the pointer now, and only one object: the
    // figure, whose pointer shape the hover shows, when an item and a figure both answer.
    MouseMoveObject(x, y);
    if (m_mouse.pCkind > 0 && m_mouse.drag.pDkind > 0) {
        m_mouse.pCkind = 0;
        m_mouse.drag.pCdrg = 0;
    }
    if (MouseDownSingle(x, y, keys)) {
        m_running = &objectGesture();
        m_running->press(x, y, keys);
        m_mouse.pressed = true;
        return true;
    }
    setPointer(PointerShape::Arrow);
    m_mouse.pObjMove = false;
    m_view.requestPaint(3);
    if (keys.contextual)
        return false;
    if (st.pDrawMode > 0)
        m_running = &m_draw;
    else if (st.pCmode > 0 || st.pDmode > 0)
        m_running = &m_select;
    else
        m_running = &m_band;
    m_mouse.pressed = true;
    return true;
}

// The press on a selected object: its move or resize as the hover prepared it.
Gesture &BoardGestures::objectGesture()
{
    if (m_mouse.pCkind == 1 || m_mouse.drag.pDkind == 1)
        return m_move;
    return m_resize;
}

bool BoardGestures::MouseDownSingle(qint64 x, qint64 y, MouseKeys keys)
{
    if (st.pDrawMode > 0) {
        m_draw.press(x, y, keys);
        return false;
    }
    const bool item = MouseDownItem(x, y, keys);
    const bool figure = MouseDownFigure(x, y, keys);
    if (item || figure)
        return true;
    MouseDownNew(x, y, keys);
    m_band.press(x, y, keys);
    return false;
}

bool BoardGestures::MouseDownItem(qint64 x, qint64 y, MouseKeys keys)
{
    if (!m_mouse.pObjMove) {
        const QPoint scroll = m_view.scrollPosition();
        const qint64 r = ItemNoGet(x + scroll.x(), y + scroll.y(), keys);
        st.pCmode = r == 1 || r == 2 ? r : 0;
        if (r != 1)
            st.pCsel = 0;
    } else {
        followRecordSelection(selectionOf(page().pCItem, page().pCIcnt), st.pCmode, st.pCsel);
    }
    if (st.pCmode < 1)
        return false;
    if (keys.contextual && !m_acts.editorOpen()) {
        m_view.requestPaint(3);
        m_mouse.pCkind = 0;
        return false;
    }
    return m_mouse.pCkind == 1 || m_mouse.pCkind == 2;
}

bool BoardGestures::MouseDownFigure(qint64 x, qint64 y, MouseKeys keys)
{
    if (!m_mouse.pObjMove) {
        const QPoint scroll = m_view.scrollPosition();
        const qint64 r = FigureNoGet(x + scroll.x(), y + scroll.y(), keys);
        st.pDmode = r == 1 || r == 2 ? r : 0;
        if (r != 1)
            st.pDsel = 0;
    } else {
        followRecordSelection(selectionOf(page().pDItem, page().pDIcnt), st.pDmode, st.pDsel);
    }
    if (st.pDmode < 1)
        return false;
    if (keys.contextual) {
        m_mouse.drag.pDkind = 0;
        m_view.requestPaint(3);
        return false;
    }
    const qint64 kind = m_mouse.drag.pDkind;
    return kind >= 1 && kind <= 3;
}

bool BoardGestures::MouseDownNew(qint64 x, qint64 y, MouseKeys keys)
{
    if (st.pCmode <= 0 && st.pDmode <= 0 && keys.contextual && !m_acts.editorOpen()) {
        const QPoint scroll = m_view.scrollPosition();
        st.pXnew = x + scroll.x();
        st.pYnew = y + scroll.y();
    }
    return false;
}

void BoardGestures::Event_MouseDrag(qint64 x, qint64 y, MouseKeys keys)
{
    if (!m_mouse.pressed || views.pMode != ViewNormal || !m_running)
        return;
    if (QPoint(int(x), int(y)) != m_mouse.pressPoint)
        m_mouse.moved = true;
    m_autoScroll.remember(QPoint(int(x), int(y)), keys);
    // The canvas pans the view itself while the space bar is held.
    if (keys.pan)
        return;
    // While the pointer rests in the margin the view goes on scrolling without new events.
    m_autoScroll.keepGoing(m_running->move(x, y, keys));
}

void BoardGestures::Event_MouseUp(qint64 x, qint64 y, MouseKeys keys)
{
    m_autoScroll.stop();
    const bool pressed = m_mouse.pressed;
    const bool moved = m_mouse.moved;
    Gesture *gesture = std::exchange(m_running, nullptr);
    m_mouse.pressed = false;
    m_mouse.moved = false;
    // Only the release of a press that was taken ends a gesture: not the one of a double click
    // or of a contextual click.
    if (!pressed || !gesture || views.pMode != ViewNormal)
        return;
    gesture->release(x, y, keys, moved);
    // The pointer tells again what a press here would do.
    if (gesture->hoverAfter())
        MouseMoveObject(x, y);
}

} // namespace pinloft
