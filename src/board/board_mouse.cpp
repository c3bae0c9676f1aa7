// Mouse presses, drags and releases on the board canvas: what a press starts (an object drag,
// a figure drawing, a rubber band), the outline and auto-scroll while the button is held, and
// what the release commits. Points are canvas points throughout.
#include "board/board.h"

#include "board/board_mouse_p.h"
#include "common/boardkeys.h"

#include <QTimer>

namespace pinloft {

namespace {

// The auto-scroll zone along each edge of the canvas, one step of it, and how often it repeats
// while the pointer rests there.
constexpr qint64 kEdgeMargin = 10;
constexpr qint64 kScrollStep = 5;
constexpr int kAutoScrollInterval = 40;

// A press that moves the selection unchanged takes it from the records, which are what the hover
// and the marks show: a document opens with the selection it was saved with, and no press
// has counted it yet.
void followRecordSelection(const RecordSelection &records, qint64 &mode, qint64 &current)
{
    mode = records.mode;
    current = records.only;
}

} // namespace

BoardMouse::BoardMouse() = default;
BoardMouse::~BoardMouse() = default;

bool Board::Event_MouseDown(qint64 x, qint64 y, MouseKeys keys)
{
    if (mouse.autoScroll)
        mouse.autoScroll->stop();
    mouse.pressed = false;
    mouse.moved = false;
    mouse.pressPoint = QPoint(int(x), int(y));
    // The press after a double click starts afresh.
    st.pEditDbl = false;
    if (st.pMode != ViewNormal)
        return false;
    // What the press works on is what is under the pointer now, and only one object: the
    // figure, whose pointer shape the hover shows, when an item and a figure both answer.
    MouseMoveObject(x, y);
    if (mouse.pCkind > 0 && mouse.drag.pDkind > 0) {
        mouse.pCkind = 0;
        mouse.drag.pCdrg = 0;
    }
    if (MouseDownSingle(x, y, keys)) {
        mouse.pressed = true;
        return true;
    }
    setPointer(PointerShape::Arrow);
    mouse.pObjMove = false;
    m_view.requestPaint(3);
    if (keys.contextual)
        return false;
    mouse.pressed = true;
    return true;
}

bool Board::MouseDownSingle(qint64 x, qint64 y, MouseKeys keys)
{
    if (st.pDrawMode > 0) {
        mouse.drag.pCodDD[0] = x;
        mouse.drag.pCodDD[1] = y;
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

bool Board::MouseDownItem(qint64 x, qint64 y, MouseKeys keys)
{
    if (!mouse.pObjMove) {
        const QPoint scroll = m_view.scrollPosition();
        const qint64 r = ItemNoGet(x + scroll.x(), y + scroll.y(), keys);
        st.pCmode = r == 1 || r == 2 ? r : 0;
        if (r != 1)
            st.pCsel = 0;
    } else {
        followRecordSelection(selectionOf(page.pCItem, page.pCIcnt), st.pCmode, st.pCsel);
    }
    if (st.pCmode < 1)
        return false;
    if (keys.contextual && !m_editor.state().pEdit) {
        m_view.requestPaint(3);
        mouse.pCkind = 0;
        return false;
    }
    if (mouse.pCkind != 1 && mouse.pCkind != 2)
        return false;
    if (mouse.pCkind == 1)
        setPointer(PointerShape::ClosedHand);
    mouse.drag.pCodC[0] = x;
    mouse.drag.pCodC[1] = y;
    return true;
}

bool Board::MouseDownFigure(qint64 x, qint64 y, MouseKeys keys)
{
    if (!mouse.pObjMove) {
        const QPoint scroll = m_view.scrollPosition();
        const qint64 r = FigureNoGet(x + scroll.x(), y + scroll.y(), keys);
        st.pDmode = r == 1 || r == 2 ? r : 0;
        if (r != 1)
            st.pDsel = 0;
    } else {
        followRecordSelection(selectionOf(page.pDItem, page.pDIcnt), st.pDmode, st.pDsel);
    }
    if (st.pDmode < 1)
        return false;
    if (keys.contextual) {
        mouse.drag.pDkind = 0;
        m_view.requestPaint(3);
        return false;
    }
    const qint64 kind = mouse.drag.pDkind;
    if (kind < 1 || kind > 3)
        return false;
    if (kind == 1)
        setPointer(PointerShape::ClosedHand);
    mouse.drag.pCodD[0] = x;
    mouse.drag.pCodD[1] = y;
    return true;
}

bool Board::MouseDownNew(qint64 x, qint64 y, MouseKeys keys)
{
    if (st.pCmode <= 0 && st.pDmode <= 0 && keys.contextual && !m_editor.state().pEdit) {
        const QPoint scroll = m_view.scrollPosition();
        st.pXnew = x + scroll.x();
        st.pYnew = y + scroll.y();
    }
    return false;
}

void Board::Event_MouseDrag(qint64 x, qint64 y, MouseKeys keys)
{
    if (!mouse.pressed || st.pMode != ViewNormal)
        return;
    if (QPoint(int(x), int(y)) != mouse.pressPoint)
        mouse.moved = true;
    mouse.lastDrag = QPoint(int(x), int(y));
    mouse.lastKeys = keys;
    // The canvas pans the view itself while the space bar is held.
    if (keys.pan)
        return;
    BoardDragState &d = mouse.drag;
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
        if (mouse.pCkind == 1) {
            ItemMove();
            d.pCodC[2] = x;
            d.pCodC[3] = y;
            scrolled = autoScrollStep(d.pCodC, x, y);
            scrolling = true;
            ItemMove();
        } else if (mouse.pCkind == 2) {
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
    } else if (m_selection.state().bandActive) {
        bandDrag(x, y);
        scrolled = autoScrollStep(m_selection.state().pCodS, x, y);
        scrolling = true;
    }
    // While the pointer rests in the margin the view goes on scrolling without new events.
    if (scrolling && scrolled) {
        if (!mouse.autoScroll) {
            mouse.autoScroll = std::make_unique<QTimer>();
            mouse.autoScroll->setInterval(kAutoScrollInterval);
            QObject::connect(mouse.autoScroll.get(), &QTimer::timeout, mouse.autoScroll.get(),
                             [this] { autoScrollTick(); });
        }
        if (!mouse.autoScroll->isActive())
            mouse.autoScroll->start();
    } else if (mouse.autoScroll) {
        mouse.autoScroll->stop();
    }
}

bool Board::autoScrollStep(std::array<qint64, 4> &p, qint64 x, qint64 yc)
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

void Board::autoScrollTick()
{
    if (!mouse.pressed) {
        mouse.autoScroll->stop();
        return;
    }
    Event_MouseDrag(mouse.lastDrag.x(), mouse.lastDrag.y(), mouse.lastKeys);
}

void Board::Event_MouseUp(qint64 x, qint64 y, MouseKeys keys)
{
    if (mouse.autoScroll)
        mouse.autoScroll->stop();
    const bool pressed = mouse.pressed;
    const bool moved = mouse.moved;
    mouse.pressed = false;
    mouse.moved = false;
    // Only the release of a press that was taken ends a gesture: not the one of a double click
    // or of a contextual click.
    if (!pressed || st.pMode != ViewNormal)
        return;
    const QPoint scroll = m_view.scrollPosition();
    if (st.pDrawMode > 0) {
        // A click draws nothing: a figure needs a drag.
        if (moved) {
            const qint64 x1 = mouse.drag.pCodDD[0] + scroll.x() + st.pOSXoff;
            const qint64 y1 = mouse.drag.pCodDD[1] + scroll.y() + st.pOSYoff;
            mouse.drag.pCodDD[2] = 0;
            mouse.drag.pCodDD[3] = 0;
            m_objects.MakeFigure(x1, y1, x + scroll.x() + st.pOSXoff, y + scroll.y() + st.pOSYoff);
        }
        return;
    }
    if (st.pCmode > 0 || st.pDmode > 0) {
        // A click without motion commits nothing: the outline would be an earlier gesture's.
        if (moved && !m_editor.state().pEdit && mouse.pCkind > 0)
            ItemDone();
        mouse.drag.pRSflg = false;
        if (moved && !m_editor.state().pEdit && mouse.drag.pDkind > 0)
            FigureDone();
        mouse.drag.pRSflg = false;
        // The pointer tells again what a press here would do.
        MouseMoveObject(x, y);
        return;
    }
    // Option (or Ctrl, where the desktop keeps Alt-drags for moving windows) makes a new card.
    if (boardClickHeld(BoardGesture::NewTextCard, keys.held())) {
        m_selection.state().bandActive = false;
        m_editor.EditFieldDone();
        m_objects.MakeItemNew(x, y); // a canvas point: the maker adds the scroll
        return;
    }
    mouse.drag.pDrawKind.clear();
    bandRelease();
}

void Board::DrawTempLine()
{
    if (st.pDrawMode <= 0 || (mouse.drag.pCodDD[2] == 0 && mouse.drag.pCodDD[3] == 0))
        return;
    mouse.drag.pDrawKind = QStringLiteral("DrawTempLine");
    m_view.requestPaint(0);
}

} // namespace pinloft
