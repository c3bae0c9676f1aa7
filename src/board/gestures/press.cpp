// Mouse presses, drags and releases on the board canvas: what a press starts (an object drag,
// a figure drawing, a rubber band), the outline and auto-scroll while the button is held, and
// what the release commits. Points are canvas points throughout.
#include "board/gestures/boardgestures.h"

#include "board/gestures/recordtests.h"
#include "common/boardkeys.h"

#include <QTimer>

namespace pinloft {

namespace {

// The auto-scroll zone along each edge of the canvas, one step of it, and how often it repeats
// while the pointer rests there.
constexpr qint64 kEdgeMargin = 10;
constexpr qint64 kScrollStep = 5;
constexpr int kAutoScrollInterval = 40;

} // namespace


bool BoardGestures::Event_MouseDown(qint64 x, qint64 y, MouseKeys keys)
{
    if (m_mouse.autoScroll)
        m_mouse.autoScroll->stop();
    m_mouse.pressed = false;
    m_mouse.moved = false;
    m_mouse.pressPoint = QPoint(int(x), int(y));
    // The press after a double click starts afresh.
    st.pEditDbl = false;
    if (st.pMode != ViewNormal)
        return false;
    // What the press works on is what is under the pointer now, and only one object: the
    // figure, whose pointer shape the hover shows, when an item and a figure both answer.
    MouseMoveObject(x, y);
    if (m_mouse.pCkind > 0 && m_mouse.drag.pDkind > 0) {
        m_mouse.pCkind = 0;
        m_mouse.drag.pCdrg = 0;
    }
    if (MouseDownSingle(x, y, keys)) {
        m_mouse.pressed = true;
        return true;
    }
    setPointer(PointerShape::Arrow);
    m_mouse.pObjMove = false;
    m_view.requestPaint(3);
    if (keys.contextual)
        return false;
    m_mouse.pressed = true;
    return true;
}

bool BoardGestures::MouseDownSingle(qint64 x, qint64 y, MouseKeys keys)
{
    if (st.pDrawMode > 0) {
        m_mouse.drag.pCodDD[0] = x;
        m_mouse.drag.pCodDD[1] = y;
        return false;
    }
    const bool item = MouseDownItem(x, y, keys);
    const bool figure = MouseDownFigure(x, y, keys);
    if (item || figure)
        return true;
    MouseDownNew(x, y, keys);
    bandPress(x, y);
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
    }
    if (st.pCmode < 1)
        return false;
    if (keys.contextual && !m_board.acts.editorOpen()) {
        m_view.requestPaint(3);
        m_mouse.pCkind = 0;
        return false;
    }
    if (m_mouse.pCkind != 1 && m_mouse.pCkind != 2)
        return false;
    if (m_mouse.pCkind == 1)
        setPointer(PointerShape::ClosedHand);
    m_mouse.drag.pCodC[0] = x;
    m_mouse.drag.pCodC[1] = y;
    return true;
}

bool BoardGestures::MouseDownFigure(qint64 x, qint64 y, MouseKeys keys)
{
    if (!m_mouse.pObjMove) {
        const QPoint scroll = m_view.scrollPosition();
        const qint64 r = FigureNoGet(x + scroll.x(), y + scroll.y(), keys);
        st.pDmode = r == 1 || r == 2 ? r : 0;
        if (r != 1)
            st.pDsel = 0;
    }
    if (st.pDmode < 1)
        return false;
    if (keys.contextual) {
        m_mouse.drag.pDkind = 0;
        m_view.requestPaint(3);
        return false;
    }
    const qint64 kind = m_mouse.drag.pDkind;
    if (kind < 1 || kind > 3)
        return false;
    if (kind == 1)
        setPointer(PointerShape::ClosedHand);
    m_mouse.drag.pCodD[0] = x;
    m_mouse.drag.pCodD[1] = y;
    return true;
}

bool BoardGestures::MouseDownNew(qint64 x, qint64 y, MouseKeys keys)
{
    if (st.pCmode <= 0 && st.pDmode <= 0 && keys.contextual && !m_board.acts.editorOpen()) {
        const QPoint scroll = m_view.scrollPosition();
        st.pXnew = x + scroll.x();
        st.pYnew = y + scroll.y();
    }
    return false;
}

void BoardGestures::Event_MouseDrag(qint64 x, qint64 y, MouseKeys keys)
{
    if (!m_mouse.pressed || st.pMode != ViewNormal)
        return;
    if (QPoint(int(x), int(y)) != m_mouse.pressPoint)
        m_mouse.moved = true;
    m_mouse.lastDrag = QPoint(int(x), int(y));
    m_mouse.lastKeys = keys;
    // The canvas pans the view itself while the space bar is held.
    if (keys.pan)
        return;
    BoardDragState &d = m_mouse.drag;
    if (st.pDrawMode > 0) {
        DrawTempLine();
        d.pCodDD[2] = x;
        d.pCodDD[3] = y;
        DrawTempLine();
        return;
    }
    bool scrolled = false;
    bool scrolling = false;
    if (st.pCmode > 0 || st.pDmode > 0) {
        if (m_mouse.pCkind == 1) {
            ItemMove();
            d.pCodC[2] = x;
            d.pCodC[3] = y;
            scrolled = autoScrollStep(d.pCodC, x, y);
            scrolling = true;
            ItemMove();
        } else if (m_mouse.pCkind == 2) {
            ItemResize();
            d.pCodC[2] = x;
            d.pCodC[3] = y;
            ItemResize();
        }
        if (d.pDkind == 1) {
            FigureMove();
            d.pCodD[2] = x;
            d.pCodD[3] = y;
            scrolled = autoScrollStep(d.pCodD, x, y) || scrolled;
            scrolling = true;
            FigureMove();
        } else if (d.pDkind == 2 || d.pDkind == 3) {
            FigureResize();
            d.pCodD[2] = x;
            d.pCodD[3] = y;
            FigureResize();
        }
    } else if (m_mouse.band.bandActive) {
        bandDrag(x, y);
        scrolled = autoScrollStep(m_mouse.band.pCodS, x, y);
        scrolling = true;
    }
    // While the pointer rests in the margin the view goes on scrolling without new events.
    if (scrolling && scrolled) {
        if (!m_mouse.autoScroll) {
            m_mouse.autoScroll = std::make_unique<QTimer>();
            m_mouse.autoScroll->setInterval(kAutoScrollInterval);
            QObject::connect(m_mouse.autoScroll.get(), &QTimer::timeout, m_mouse.autoScroll.get(),
                             [this] { autoScrollTick(); });
        }
        if (!m_mouse.autoScroll->isActive())
            m_mouse.autoScroll->start();
    } else if (m_mouse.autoScroll) {
        m_mouse.autoScroll->stop();
    }
}

bool BoardGestures::autoScrollStep(std::array<qint64, 4> &p, qint64 x, qint64 yc)
{
    ScrollBars bars = m_view.scrollBars();
    const QPoint scroll = m_view.scrollPosition();
    const QSize canvas = m_view.canvasRect().size();
    // The step never passes the sheet's edge; the anchor moves by the step actually taken, so
    // it stays over the same document point, while the current point stays the pointer's.
    const auto step = [](qint64 at, qint64 extent, qint64 position, qint64 maximum) -> qint64 {
        if (at < kEdgeMargin && position > 0)
            return -qMin(kScrollStep, position);
        if (at > extent - kEdgeMargin && position < maximum)
            return qMin(kScrollStep, maximum - position);
        return 0;
    };
    bool moved = false;
    if (bars.h.enabled) {
        if (const qint64 s = step(x, canvas.width(), scroll.x(), bars.h.maximum)) {
            p[0] -= s;
            bars.h.scroll = scroll.x() + s;
            m_view.setScrollBars(bars.h, std::nullopt, ScrollSet::AsUser);
            moved = true;
        }
    }
    if (bars.v.enabled) {
        if (const qint64 s = step(yc, canvas.height(), scroll.y(), bars.v.maximum)) {
            p[1] -= s;
            bars.v.scroll = scroll.y() + s;
            m_view.setScrollBars(std::nullopt, bars.v, ScrollSet::AsUser);
            moved = true;
        }
    }
    return moved;
}

void BoardGestures::autoScrollTick()
{
    if (!m_mouse.pressed) {
        m_mouse.autoScroll->stop();
        return;
    }
    Event_MouseDrag(m_mouse.lastDrag.x(), m_mouse.lastDrag.y(), m_mouse.lastKeys);
}

void BoardGestures::Event_MouseUp(qint64 x, qint64 y, MouseKeys keys)
{
    if (m_mouse.autoScroll)
        m_mouse.autoScroll->stop();
    const bool pressed = m_mouse.pressed;
    const bool moved = m_mouse.moved;
    m_mouse.pressed = false;
    m_mouse.moved = false;
    // Only the release of a press that was taken ends a gesture: not the one of a double click
    // or of a contextual click.
    if (!pressed || st.pMode != ViewNormal)
        return;
    const QPoint scroll = m_view.scrollPosition();
    if (st.pDrawMode > 0) {
        // A click draws nothing: a figure needs a drag.
        if (moved) {
            const qint64 x1 = m_mouse.drag.pCodDD[0] + scroll.x() + st.pOSXoff;
            const qint64 y1 = m_mouse.drag.pCodDD[1] + scroll.y() + st.pOSYoff;
            m_mouse.drag.pCodDD[2] = 0;
            m_mouse.drag.pCodDD[3] = 0;
            m_board.acts.makeFigure(x1, y1, x + scroll.x() + st.pOSXoff, y + scroll.y() + st.pOSYoff);
        }
        return;
    }
    if (st.pCmode > 0 || st.pDmode > 0) {
        // A click without motion commits nothing: the outline would be an earlier gesture's.
        if (moved && !m_board.acts.editorOpen() && m_mouse.pCkind > 0)
            ItemDone();
        m_mouse.drag.pRSflg = false;
        if (moved && !m_board.acts.editorOpen() && m_mouse.drag.pDkind > 0)
            FigureDone();
        m_mouse.drag.pRSflg = false;
        // The pointer tells again what a press here would do.
        MouseMoveObject(x, y);
        return;
    }
    // Option (or Ctrl, where the desktop keeps Alt-drags for moving windows) makes a new card.
    if (boardClickHeld(BoardGesture::NewTextCard, keys.held())) {
        m_mouse.band.bandActive = false;
        m_board.acts.commitEditor();
        m_board.acts.makeCardAt(x, y); // a canvas point: the maker adds the scroll
        return;
    }
    m_mouse.drag.pDrawKind.clear();
    bandRelease();
}

void BoardGestures::DrawTempLine()
{
    if (st.pDrawMode <= 0 || (m_mouse.drag.pCodDD[2] == 0 && m_mouse.drag.pCodDD[3] == 0))
        return;
    m_mouse.drag.pDrawKind = QStringLiteral("DrawTempLine");
    m_view.requestPaint(0);
}

} // namespace pinloft
