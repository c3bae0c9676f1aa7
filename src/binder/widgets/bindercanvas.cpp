/*
 * Forwards Qt's paint, resize, mouse and wheel events to BinderView, which holds the selection,
 * scroll and drag state. Event_MouseDown decides whether a press is taken; only then do
 * left-button moves run through drag() and the release reach Event_MouseUp. drag() also starts and
 * stops the timer that repeats the last drag point at the edges.
 */
#include "binder/widgets/bindercanvas.h"

#include "binder/binderview.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

namespace pinloft {

namespace {

// At 25 ticks a second and kBinderScrollStep of 5 pixels, a resting pointer scrolls about 125
// pixels a second.
constexpr int kEdgeScrollInterval = 40; // milliseconds

} // namespace

BinderCanvas::BinderCanvas(BinderView &view, QWidget *parent) : QWidget(parent), m_view(view)
{
    setObjectName(QStringLiteral("CanvasBack"));
    // Without tracking, Qt reports moves only while a button is down, and the hover call in
    // mouseMoveEvent would never run.
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);
    // Qt no longer clears the background before a paint, so DrawCanvas has to cover the exposed
    // area itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_edgeScroll.setInterval(kEdgeScrollInterval);
    connect(&m_edgeScroll, &QTimer::timeout, this, [this] {
        // A press that is not taken clears the flag but leaves the timer running; the next tick
        // stops it here.
        if (m_pressTaken)
            drag(m_lastDrag);
        else
            m_edgeScroll.stop();
    });
}

void BinderCanvas::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    m_view.DrawCanvas(painter, palette().color(QPalette::Highlight));
}

void BinderCanvas::resizeEvent(QResizeEvent *)
{
    m_view.Event_Resized();
}

void BinderCanvas::mousePressEvent(QMouseEvent *event)
{
    const QPoint p = event->position().toPoint();
    if (event->button() != Qt::LeftButton && event->button() != Qt::RightButton)
        return;
    m_pressTaken = m_view.Event_MouseDown(p.x(), p.y(), event->button() == Qt::RightButton);
}

void BinderCanvas::drag(const QPoint &point)
{
    m_lastDrag = point;
    m_view.Event_MouseDrag(point.x(), point.y());
    if (m_view.inScrollBand(point.y()) && m_view.scroll.enabled) {
        if (!m_edgeScroll.isActive())
            m_edgeScroll.start();
    } else {
        m_edgeScroll.stop();
    }
}

void BinderCanvas::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint p = event->position().toPoint();
    if (event->buttons() == Qt::NoButton)
        m_view.Event_MouseMove(p.x(), p.y());
    else if (m_pressTaken && (event->buttons() & Qt::LeftButton))
        drag(p);
}

void BinderCanvas::mouseReleaseEvent(QMouseEvent *event)
{
    // The release that ends a double click comes here with the flag already cleared by the first
    // release, so it is ignored.
    if (event->button() != Qt::LeftButton || !m_pressTaken)
        return;
    m_pressTaken = false;
    m_edgeScroll.stop();
    const QPoint p = event->position().toPoint();
    m_view.Event_MouseUp(p.x(), p.y());
    // Where the pointer now rests decides the cursor again.
    m_view.Event_MouseMove(p.x(), p.y());
}

void BinderCanvas::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint p = event->position().toPoint();
    m_view.CanvasBack_DoubleClick(p.x(), p.y());
}

void BinderCanvas::wheelEvent(QWheelEvent *event)
{
    // A notch is 120; the grid moves down for a wheel turned towards the user.
    m_view.CanvasBack_MouseWheel(-event->angleDelta().y() / 120.0);
    event->accept();
}

void BinderCanvas::contextMenuEvent(QContextMenuEvent *event)
{
    const QStringList rows = m_view.CanvasBack_ConstructContextualMenu();
    if (rows.isEmpty())
        return;
    QMenu menu(this);
    for (const QString &row : rows) {
        if (row == u"-")
            menu.addSeparator();
        else
            menu.addAction(row);
    }
    // Dismissing the menu gives null; otherwise the row's own text selects the command.
    if (QAction *chosen = menu.exec(event->globalPos()))
        m_view.CanvasBack_ContextualMenuAction(chosen->text());
}

} // namespace pinloft
