/*
 * Shows a drawing document on an inner widget with two scroll bars, and passes that widget's mouse
 * events on as signals. Painting is split in two: requestPaint merges what is asked for into one
 * pending phase, and paintCanvas carries it out at Qt's next paint event. The sheet at normal size
 * is drawn into a kept picture, which is copied to the screen and reused while scroll, size and
 * pixel ratio still match. Selection marks and outlines go over the copy and not into the picture.
 * The scroll offsets live in the shared state; the bars follow them, and guard flags keep the
 * bars' own signals from coming back as user scrolling.
 */
#include "board/widgets/boardcanvas.h"

#include "board/widgets/boardaccessible.h"

#include "document/draw/drawcanvas.h"
#include "document/draw/scrollgeom.h"
#include "document/draw/wholeview.h"

#include "document/draw/drawgeom.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

namespace pinloft {

class BoardCanvas::Area : public QWidget
{
public:
    explicit Area(BoardCanvas *owner) : QWidget(owner), m_owner(owner)
    {
        // Qt does not clear the area before a paint, so showOffScr has to fill whatever the
        // picture leaves uncovered.
        setAttribute(Qt::WA_OpaquePaintEvent);
        setFocusPolicy(Qt::StrongFocus);
        // Without this, moves would arrive only with a button down and canvasMoved would miss
        // plain hovering.
        setMouseTracking(true);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter g(this);
        m_owner->paintCanvas(g);
    }
    void mousePressEvent(QMouseEvent *event) override { Q_EMIT m_owner->canvasPressed(event); }
    void mouseMoveEvent(QMouseEvent *event) override
    {
        // The hand drag is handled first, so receivers of the signal see the new scroll offsets.
        // The event belongs to Qt and must not be kept past the signal.
        m_owner->areaMouseMove(event);
        Q_EMIT m_owner->canvasMoved(event);
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // Ends the hand drag before the signal, so receivers find the cursor and drag state
        // already reset.
        m_owner->areaMouseRelease(event);
        Q_EMIT m_owner->canvasReleased(event);
    }
    void mouseDoubleClickEvent(QMouseEvent *event) override { Q_EMIT m_owner->canvasDoubleClicked(event); }
    void leaveEvent(QEvent *) override { Q_EMIT m_owner->canvasLeft(); }
    void wheelEvent(QWheelEvent *event) override { Q_EMIT m_owner->canvasWheel(event); }
    void contextMenuEvent(QContextMenuEvent *event) override
    {
        Q_EMIT m_owner->canvasContextMenu(event->pos(), event->globalPos());
    }
    // The area takes the keyboard focus but the space bar is tracked in the canvas, so keys are
    // handed up.
    void keyPressEvent(QKeyEvent *event) override { m_owner->keyPressEvent(event); }
    void keyReleaseEvent(QKeyEvent *event) override { m_owner->keyReleaseEvent(event); }

private:
    BoardCanvas *m_owner;
};

BoardCanvas::BoardCanvas(QWidget *parent) : QWidget(parent)
{
    // Must be in place before anyone asks for the area's interface, or Qt would build its ordinary
    // widget interface for it.
    installBoardAccessibility();
    m_area = new Area(this);
    m_barH = new QScrollBar(Qt::Horizontal, this);
    m_barV = new QScrollBar(Qt::Vertical, this);
    for (QScrollBar *bar : {m_barH, m_barV}) {
        bar->setSingleStep(1);
        bar->setPageStep(20);
        bar->setMinimum(0);
        bar->setMaximum(0);
        bar->setTracking(true);
        bar->setEnabled(false);
    }
    connect(m_barH, &QScrollBar::valueChanged, this, &BoardCanvas::ScrollBarH_ValueChanged);
    connect(m_barV, &QScrollBar::valueChanged, this, &BoardCanvas::ScrollBarV_ValueChanged);
    // Comes last because it sets the geometry of the area and both bars, which must exist by then.
    layoutChildren();
}

BoardCanvas::~BoardCanvas() = default;

QWidget *BoardCanvas::CanvasBack() const
{
    return m_area;
}

void BoardCanvas::setDocument(const DrawDoc *doc)
{
    m_doc = doc;
    // Without this a new document of the same size and scroll would pass offScrCurrent() and show
    // the old document's picture.
    m_offScr = QImage();
    fitToDocument();
    requestPaint(NormalRepaint);
}

qint64 BoardCanvas::mergePaintRequest(std::optional<qint64> pending, qint64 request)
{
    // Reduces all requests since the last paint to one phase that covers them. NormalRepaint
    // followed by SelectionRepaint stays NormalRepaint; SelectionRepaint followed by
    // OutlineRepaint becomes OutlineRepaint; NormalRepaint followed by OutlineRepaint becomes
    // FullPaint.
    if (!pending)
        return request;
    // Every other painter shows the selection too.
    if (request == SelectionRepaint)
        return *pending;
    // The full paint includes the chosen view and the outline.
    if (*pending == FullPaint)
        return FullPaint;
    // The outline over a picture drawn anew is the full paint; over the kept one it shows the
    // selection too.
    if (request == OutlineRepaint)
        return *pending == SelectionRepaint || *pending == OutlineRepaint ? OutlineRepaint : FullPaint;
    // What remains is a request to draw the picture anew, and the latest one counts: NormalRepaint
    // followed by WholeView gives WholeView.
    return request;
}

void BoardCanvas::requestPaint(qint64 phase)
{
    // Nothing is drawn here. Qt joins the updates into a later paint event, while screen readers
    // are told at once.
    m_pending = mergePaintRequest(m_pending, phase);
    m_area->update();
    boardContentChanged(*this);
}

void BoardCanvas::setViewRow(int row)
{
    if (row == m_viewRow)
        return;
    // Set before the request below. The bars may be adjusted after it, because the paint itself
    // comes later and reads the final offsets.
    m_viewRow = row;
    if (row == 1) {
        requestPaint(WholeView);
        DrawCanvasFitScr(false);
    } else {
        requestPaint(NormalRepaint);
        DrawCanvasFitScr(true);
    }
}

void BoardCanvas::ScrollEnable(bool resizeCanvas, qint64 availableW, qint64 documentW, qint64 visibleW,
                               qint64 availableH, qint64 documentH, qint64 visibleH)
{
    // Both axes are worked out from the size before layoutChildren() changes it.
    const QSize before = m_area->size();
    const ScrollAxis h = ScrollEnableAxis(resizeCanvas, availableW, documentW, visibleW, before.width(),
                                          state.pScrX, pOSXmin);
    const ScrollAxis v = ScrollEnableAxis(resizeCanvas, availableH, documentH, visibleH, before.height(),
                                          state.pScrY, pOSYmin);
    // layoutChildren() uses this as the upper limit for the area, so it has to be set before that
    // call.
    if (resizeCanvas)
        m_fixedCanvas = QSize(int(qMax<qint64>(0, h.canvas)), int(qMax<qint64>(0, v.canvas)));
    layoutChildren();
    auto apply = [](QScrollBar *bar, bool &guard, const ScrollAxis &axis, qint64 &scroll, qint64 &osMax,
                    qint64 visible) {
        // The board sets the bar itself: its handler must not take this as a scroll.
        guard = true;
        bar->setEnabled(axis.enabled);
        bar->setMaximum(int(qMin<qint64>(axis.maximum, INT_MAX)));
        // With a knob the page step is the visible length, so the knob's size shows how much of
        // the document is in view; otherwise it is the constructor's 20.
        if (axis.knob)
            bar->setPageStep(int(gBound(1, visible, INT_MAX)));
        else
            bar->setPageStep(20);
        // The range is set before the value, since the bar would cut the value to its old maximum.
        bar->setValue(int(qMin<qint64>(axis.scroll, INT_MAX)));
        guard = false;
        // The guarded handler did not store the offset, so it is stored here.
        scroll = axis.scroll;
        if (axis.osMax)
            osMax = *axis.osMax;
    };
    apply(m_barH, pEscrH, h, state.pScrX, pOSXmax, visibleW);
    apply(m_barV, pEscrV, v, state.pScrY, pOSYmax, visibleH);
}

// Sets one bar and its offset together. It neither lays out nor repaints, so the caller has to ask
// for a paint.
void BoardCanvas::setScrollAxis(Qt::Orientation orientation, const ScrollAxis &axis)
{
    const bool horizontal = orientation == Qt::Horizontal;
    QScrollBar *bar = horizontal ? m_barH : m_barV;
    bool &guard = horizontal ? pEscrH : pEscrV;
    const int visible = horizontal ? m_area->width() : m_area->height();
    guard = true;
    bar->setEnabled(axis.enabled);
    bar->setMaximum(int(gBound(0, axis.maximum, INT_MAX)));
    bar->setPageStep(axis.knob ? qMax(1, visible) : 20);
    bar->setValue(int(gBound(0, axis.scroll, INT_MAX)));
    guard = false;
    (horizontal ? state.pScrX : state.pScrY) = axis.scroll;
}

void BoardCanvas::DrawCanvasFitScr(bool normalView)
{
    if (!normalView) {
        for (QScrollBar *bar : {m_barH, m_barV}) {
            bool &guard = bar == m_barH ? pEscrH : pEscrV;
            // Setting the maximum to 0 pulls the bar's value to 0. The handler must not store
            // that: the offset in the state is kept, and DrawCanvasFitScr(true) starts from it on
            // the way back to normal size.
            guard = true;
            bar->setEnabled(false);
            bar->setMaximum(0);
            guard = false;
        }
        return;
    }
    if (!m_doc)
        return;
    const QSize extent = documentExtent(m_doc->settings);
    const QSize canvas = m_area->size();
    // False leaves the area's size alone; just the ranges and offsets are worked out.
    ScrollEnable(false, canvas.width(), extent.width(), canvas.width(), canvas.height(), extent.height(),
                 canvas.height());
}

void BoardCanvas::fitToDocument()
{
    // Drops the limit set for the previous sheet or window size, so that the area first fills all
    // the room and the size measured below is the full one.
    m_fixedCanvas.reset();
    layoutChildren();
    if (!m_doc)
        return;
    if (m_viewRow == 1 && m_doc->settings.unbounded) {
        DrawCanvasFitScr(false);
        return;
    }
    const QSize room = m_area->size();
    const DrawSettings &s = m_doc->settings;
    if (s.unbounded) {
        const QSize extent = documentExtent(s);
        ScrollEnable(false, room.width(), extent.width(), room.width(), room.height(), extent.height(),
                     room.height());
    } else {
        // A sheet with fixed bounds may be smaller than the room, so here the area may be cut down
        // to fit it.
        ScrollEnable(true, room.width(), s.sheetWidth, room.width(), room.height(), s.sheetHeight, room.height());
    }
}

void BoardCanvas::ScrollBarH_ValueChanged(int value)
{
    // Ignores changes the canvas makes to the bar itself, and those of a bar that is switched off.
    if (pEscrH || !m_barH->isEnabled())
        return;
    state.pScrX = value;
    ScrollItemH();
}

void BoardCanvas::ScrollBarV_ValueChanged(int value)
{
    if (pEscrV || !m_barV->isEnabled())
        return;
    state.pScrY = value;
    ScrollItemV();
}

void BoardCanvas::ScrollItemH()
{
    if (!m_doc || (m_doc->pCIcnt <= 0 && m_doc->pDIcnt <= 0))
        return;
    // The lightest request is enough: the offset has changed, so offScrCurrent() fails and
    // DrawCanvasSelect builds the picture anew.
    requestPaint(SelectionRepaint);
}

void BoardCanvas::ScrollItemV()
{
    // One repaint covers both directions.
    ScrollItemH();
}

void BoardCanvas::DrawTempLine()
{
    if (state.pCodDD[2] == 0 && state.pCodDD[3] == 0)
        return;
    // feedbackStep() draws nothing while this is empty, so it must be set before the paint takes
    // place.
    state.pDrawKind = QStringLiteral("DrawTempLine");
    requestPaint(FullPaint);
}

void BoardCanvas::DrawCanvasDrag(qint64 x, qint64 y)
{
    HandScroll hand{pDragX, pDragY, state.pScrX, state.pScrY};
    const bool scrolled = DrawCanvasDragStep(hand, x, y, m_barH->maximum(), m_barV->maximum());
    // Stored back even when nothing scrolled, so the next move goes on from the position the step
    // left.
    pDragX = hand.pDragX;
    pDragY = hand.pDragY;
    if (!scrolled)
        return;
    state.pScrX = hand.pScrX;
    state.pScrY = hand.pScrY;
    // With the guards up the two handlers stay quiet, and a diagonal drag makes one paint request
    // instead of two.
    pEscrH = true;
    m_barH->setValue(int(state.pScrX));
    pEscrH = false;
    pEscrV = true;
    m_barV->setValue(int(state.pScrY));
    pEscrV = false;
    requestPaint(SelectionRepaint);
}

void BoardCanvas::dragEnded()
{
    // The next drag must not go on from where this one ended.
    pDragX = 0;
    pDragY = 0;
}

void BoardCanvas::paintCanvas(QPainter &g)
{
    // No pending phase means that Qt itself asked for the paint. If the kept picture no longer
    // fits, or another view is on, this falls through to the full paint below.
    if (!m_pending && pEoffs && m_viewRow == 0 && offScrCurrent()) {
        // Nobody asked for a new picture: Qt shows again a part of the canvas that the editor
        // above it or another window covered, and the kept picture is what was there.
        showOffScr(g);
        if (selectionMarks)
            selectionMarks(g);
        feedbackStep(g);
        return;
    }
    const qint64 phase = m_pending.value_or(FullPaint);
    // Cleared before painting, so a request made by a callback during the paint is kept for the
    // next one.
    m_pending.reset();
    switch (phase) {
    case NormalRepaint:
        DrawCanvasNative(g);
        break;
    case WholeView:
        DrawCanvasFit(g);
        break;
    case SelectionRepaint:
        DrawCanvasSelect(g);
        break;
    case OutlineRepaint:
        DrawCanvasOutline(g);
        break;
    default:
        DrawCanvas(g);
        break;
    }
}

// Size of the picture in device pixels; needs a document. For a sheet 1000 wide, scrolled by 700
// in a canvas 400 wide, 300 remain to be shown, and a pixel ratio of 2 then doubles the result.
// Scrolled past the sheet's edge, the width stops at 0.
QSize BoardCanvas::offScrPixels() const
{
    const QSize canvas = m_area->size();
    const DrawSettings &s = m_doc->settings;
    QSize size = canvas;
    if (!s.unbounded) {
        // Only the part of the sheet that the canvas shows.
        size = QSize(int(gBound(0, s.sheetWidth - state.pScrX, canvas.width())),
                     int(gBound(0, s.sheetHeight - state.pScrY, canvas.height())));
    }
    // It has the screen's pixels, so that text and lines are as sharp as the rest of the window.
    return (QSizeF(offScrSize(s, canvas, size.width(), size.height())) * devicePixelRatioF()).toSize();
}

void BoardCanvas::rebuildOffScr()
{
    const DrawSettings &s = m_doc->settings;
    // The pass paints every pixel of the picture: one of the same size is painted over rather
    // than a fresh one allocated and filled for every paint.
    const qreal ratio = devicePixelRatioF();
    const QSize wanted = offScrPixels();
    // An image still shared with a copy would be duplicated on the first stroke, so a new one is
    // made in that case too.
    if (m_offScr.isNull() || m_offScr.size() != wanted || m_offScr.devicePixelRatio() != ratio
        || !m_offScr.isDetached()) {
        m_offScr = InitOffScr(s, wanted, wanted.width(), wanted.height());
        // Makes the picture take up its logical size when drawn, although it holds device pixels.
        m_offScr.setDevicePixelRatio(ratio);
    }
    // offScrCurrent() compares this with the state's offsets to tell whether the view has moved.
    m_offScrScroll = QPoint(int(state.pScrX), int(state.pScrY));
    DrawCanvas999(*m_doc, m_offScr, m_doc->pGrid, state.pScrX, state.pScrY);
}

bool BoardCanvas::offScrCurrent() const
{
    // The picture is kept while the view has not moved and shows as much of the sheet as the
    // canvas does: a canvas made larger shows more of it.
    const QPoint scroll(int(state.pScrX), int(state.pScrY));
    // The document is tested first because offScrPixels() reads it. For an unbounded sheet the
    // answer is false, so its picture is built anew each time.
    return m_doc && !m_offScr.isNull() && scroll == m_offScrScroll && !m_doc->settings.unbounded
           && m_offScr.size() == offScrPixels() && m_offScr.devicePixelRatio() == devicePixelRatioF();
}

void BoardCanvas::showOffScr(QPainter &g)
{
    const QSize canvas = m_area->size();
    // In logical units, to compare with the canvas: 600 pixels at a ratio of 2 cover 300. A canvas
    // 400 wide then gets its background filled first. A missing picture counts as size 0, so the
    // whole canvas is filled.
    const QSize shown = m_offScr.deviceIndependentSize().toSize();
    if (shown.width() < canvas.width() || shown.height() < canvas.height())
        g.fillRect(QRect(QPoint(0, 0), canvas), palette().window());
    if (!m_offScr.isNull())
        g.drawImage(QPoint(0, 0), m_offScr);
}

void BoardCanvas::DrawCanvasNative(QPainter &g)
{
    if (!pEoffs || !m_doc)
        return;
    // Rebuilt even if offScrCurrent() holds, because that test sees the view and not edits to the
    // document.
    rebuildOffScr();
    showOffScr(g);
    if (selectionMarks)
        selectionMarks(g);
}

void BoardCanvas::DrawCanvasSelect(QPainter &g)
{
    if (!m_doc)
        return;
    if (m_viewRow == 1 && m_doc->settings.unbounded) {
        DrawCanvasFit(g);
    } else {
        // A changed selection alone leaves the picture as it is, since the marks are drawn over it
        // below.
        if (pEoffs && !offScrCurrent())
            rebuildOffScr();
        showOffScr(g);
    }
    if (selectionMarks)
        selectionMarks(g);
    // Called after the marks are drawn, so it reports a selection that has been painted.
    if (selectionShown)
        selectionShown();
}

void BoardCanvas::DrawCanvasOutline(QPainter &g)
{
    if (m_viewRow != 0) {
        // The kept picture belongs to the normal view, so other views go through the full paint.
        DrawCanvas(g);
        return;
    }
    if (!m_doc)
        return;
    if (pEoffs && !offScrCurrent())
        rebuildOffScr();
    showOffScr(g);
    if (selectionMarks)
        selectionMarks(g);
    feedbackStep(g);
}

void BoardCanvas::DrawCanvasFit(QPainter &g)
{
    if (!pEoffs || !m_doc)
        return;
    // The qualified name calls the free function; the bare name would find this method again. It
    // gets the painter itself, so the kept picture is not involved.
    pinloft::DrawCanvasFit(*m_doc, g, m_area->size());
}

void BoardCanvas::DrawCanvas(QPainter &g)
{
    if (m_viewRow == 0)
        DrawCanvasNative(g);
    else if (m_viewRow == 1)
        DrawCanvasFit(g);
    feedbackStep(g);
}

void BoardCanvas::feedbackStep(QPainter &g)
{
    if (!m_doc || state.pDrawKind.isEmpty())
        return;
    const std::optional<Outline> outline = feedbackOutline(state, *m_doc);
    if (!outline)
        return;
    // Putting the picture back also covers the selection marks drawn before it, so the outline
    // then stands alone on the sheet.
    if (outline->repaintPicture)
        showOffScr(g);
    // A pen of width 0 draws a line one pixel wide at any scale.
    g.setPen(QPen(QColor(0, 0, 0), 0));
    drawOutline(g, *outline);
}

void BoardCanvas::layoutChildren()
{
    const int barH = m_barH->sizeHint().height();
    const int barV = m_barV->sizeHint().width();
    const QSize room(qMax(0, width() - barV), qMax(0, height() - barH));
    QSize canvas = room;
    // Takes the smaller value in each direction. In a window 500 wide with a bar of 15 the room is
    // 485; a fixed canvas 300 wide makes the area 300, while the bars stay at the edges of the
    // room.
    if (m_fixedCanvas)
        canvas = canvas.boundedTo(*m_fixedCanvas);
    m_area->setGeometry(QRect(QPoint(0, 0), canvas));
    m_barH->setGeometry(0, room.height(), room.width(), barH);
    m_barV->setGeometry(room.width(), 0, barV, room.height());
}

void BoardCanvas::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // A new size changes how much of the sheet fits, so the area's limit and the bars' ranges are
    // worked out afresh.
    fitToDocument();
}

void BoardCanvas::keyPressEvent(QKeyEvent *event)
{
    // A held key sends repeated presses and releases. Skipping those keeps m_space true until the
    // key is really let go.
    if (event->key() == Qt::Key_Space && !event->isAutoRepeat())
        m_space = true;
    QWidget::keyPressEvent(event);
}

void BoardCanvas::keyReleaseEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Space && !event->isAutoRepeat())
        m_space = false;
    QWidget::keyReleaseEvent(event);
}

void BoardCanvas::areaMouseMove(QMouseEvent *event)
{
    // With the space bar down a drag moves the view.
    if (m_viewRow != 0 || !m_space || !(event->buttons() & Qt::LeftButton))
        return;
    if (!m_handDrag) {
        // Marks the first move of a drag, so the cursor is changed once and areaMouseRelease knows
        // to restore it.
        m_handDrag = true;
        m_area->setCursor(Qt::ClosedHandCursor);
    }
    const QPoint p = event->position().toPoint();
    DrawCanvasDrag(p.x(), p.y());
}

void BoardCanvas::areaMouseRelease(QMouseEvent *)
{
    // Runs for the release of any button, with or without a hand drag. The cursor is restored here
    // and not when the space bar is let go, so it stays closed until the mouse button comes up.
    dragEnded();
    if (m_handDrag) {
        m_handDrag = false;
        m_area->unsetCursor();
    }
}

} // namespace pinloft
