#pragma once
// The board canvas: one document shown on a canvas with two scroll bars. Code that changes
// what must be shown asks for a paint (requestPaint) and the canvas's paint picks its painter
// from the request: a full paint (the chosen view, then any drag outline), the normal
// repaint, the whole view or the selection repaint.
//
// The normal view keeps a picture of the visible part of the sheet only, so a very large
// sheet costs no more than the canvas.
#include "board/widgets/boardaccessible.h"
#include "document/draw/drawdoc.h"
#include "document/draw/drawfeedback.h"
#include "document/draw/scrollgeom.h"

#include <QImage>
#include <QWidget>

#include <functional>
#include <optional>

class QScrollBar;

namespace pinloft {

class BoardCanvas : public QWidget
{
    Q_OBJECT
public:
    // Paint requests.
    // OutlineRepaint: the drag's outline over the board's picture, drawn again only when it
    // no longer fits the view.
    enum Phase : qint64 { FullPaint = 0, NormalRepaint = 1, WholeView = 2, SelectionRepaint = 3, OutlineRepaint = 4 };

    explicit BoardCanvas(QWidget *parent = nullptr);
    ~BoardCanvas() override;

    // The document shown; not owned, and it must outlive its showing. Null shows nothing.
    void setDocument(const DrawDoc *doc);
    const DrawDoc *document() const { return m_doc; }

    QWidget *CanvasBack() const;
    QScrollBar *ScrollBarH() const { return m_barH; }
    QScrollBar *ScrollBarV() const { return m_barV; }

    // The pending paint request (0 when none is pending: a paint without one is full).
    qint64 pDrawPhase() const { return m_pending.value_or(FullPaint); }
    // Asks for a paint. Requests accumulate until the paint: a lighter request never takes
    // the place of a heavier one that is still pending.
    void requestPaint(qint64 phase);
    static qint64 mergePaintRequest(std::optional<qint64> pending, qint64 request);

    // The view popup's row: 0 normal view, 1 whole view, -1 none.
    int viewRow() const { return m_viewRow; }
    void setViewRow(int row);

    // The offscreen pictures exist; nothing is painted before.
    bool pEoffs = false;
    // Drag geometry, outline request and scroll position (pScrX, pScrY).
    BoardDragState state;
    bool pEscrH = false, pEscrV = false;
    qint64 pOSXmin = 0, pOSXmax = 0, pOSYmin = 0, pOSYmax = 0;
    qint64 pDragX = 0, pDragY = 0;

    // Draws the selection marks over the canvas (restoring what it changes on the painter),
    // and moves the in-place editor to its card after a selection repaint.
    std::function<void(QPainter &)> selectionMarks;
    std::function<void()> selectionShown;
    // The object the board's keys act on, as screen readers are told of it.
    std::function<BoardObjectRef()> keyObject;

    // Fits both scroll bars, and with resizeCanvas the canvas, to the document.
    void ScrollEnable(bool resizeCanvas, qint64 availableW, qint64 documentW, qint64 visibleW, qint64 availableH,
                      qint64 documentH, qint64 visibleH);
    // One bar as the board set it after the sheet grew, with the scroll position it shows.
    void setScrollAxis(Qt::Orientation orientation, const ScrollAxis &axis);
    // false: scroll bars off for the whole view; true: fitted to the extent for the normal view.
    void DrawCanvasFitScr(bool normalView);
    // Fits the bars to the document as the pane's layout does for the current view.
    void fitToDocument();

    void ScrollBarH_ValueChanged(int value);
    void ScrollBarV_ValueChanged(int value);
    void ScrollItemH();
    void ScrollItemV();

    // Asks for the outline of the figure being drawn, once the pointer has moved.
    void DrawTempLine();
    // One step of hand scrolling with the pointer at (x, y).
    void DrawCanvasDrag(qint64 x, qint64 y);
    // The end of a drag: the next hand scroll starts with a new anchor.
    void dragEnded();
    // The space bar is down: a drag moves the view.
    bool spaceHeld() const { return m_space; }
    // The space bar as the window's key catcher saw it, when the keys go there.
    void setSpaceHeld(bool held) { m_space = held; }

    // Paints the canvas as its paint event does, consuming the request.
    void paintCanvas(QPainter &g);
    // The normal-view picture of the last repaint and where it was shown.
    const QImage &offScr() const { return m_offScr; }

Q_SIGNALS:
    // The mouse on the canvas, in canvas coordinates, for the pane to act on.
    void canvasPressed(QMouseEvent *event);
    void canvasReleased(QMouseEvent *event);
    void canvasDoubleClicked(QMouseEvent *event);
    void canvasMoved(QMouseEvent *event);
    void canvasLeft();
    void canvasContextMenu(const QPoint &position, const QPoint &globalPosition);
    void canvasWheel(QWheelEvent *event);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    class Area;
    friend class Area;

    void DrawCanvas(QPainter &g);
    void DrawCanvasNative(QPainter &g);
    void DrawCanvasFit(QPainter &g);
    void DrawCanvasSelect(QPainter &g);
    void DrawCanvasOutline(QPainter &g);
    void feedbackStep(QPainter &g);
    // The size in pixels of the picture that shows the view now.
    QSize offScrPixels() const;
    void rebuildOffScr();
    void showOffScr(QPainter &g);
    // The kept picture still shows the view: same scroll position, picture size and pixel ratio.
    bool offScrCurrent() const;
    void layoutChildren();
    void areaMouseMove(QMouseEvent *event);
    void areaMouseRelease(QMouseEvent *event);

    const DrawDoc *m_doc = nullptr;
    Area *m_area = nullptr;
    QScrollBar *m_barH = nullptr;
    QScrollBar *m_barV = nullptr;
    std::optional<qint64> m_pending;
    int m_viewRow = 0;
    std::optional<QSize> m_fixedCanvas; // set when the bars' fitting sized the canvas
    QImage m_offScr;
    QPoint m_offScrScroll; // scroll position the picture was drawn for
    bool m_space = false;
    bool m_handDrag = false;
};

} // namespace pinloft
