#include "parts/widgets/partscanvas.h"

#include "parts/widgets/containerparts.h"

#include "common/boardkeys.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <QWheelEvent>

namespace pinloft {

namespace {

// The modifier that moves a part within the palette instead of dragging it out: Option (Alt),
// or Shift, since many desktops take Alt-drags for moving windows.
bool moveModifier(Qt::KeyboardModifiers modifiers)
{
    return modifiers & (Qt::AltModifier | Qt::ShiftModifier);
}

// A plain widget is a "filler" to screen readers: the palette is a list of parts.
QAccessibleInterface *partsCanvasFactory(const QString &, QObject *object)
{
    auto *canvas = qobject_cast<PartsCanvas *>(object);
    return canvas ? new QAccessibleWidget(canvas, QAccessible::List) : nullptr;
}

} // namespace

PartsCanvas::PartsCanvas(ContainerParts &pane, QWidget *parent) : QWidget(parent), m_pane(pane)
{
    static const bool accessible = [] {
        QAccessible::installFactory(partsCanvasFactory);
        return true;
    }();
    Q_UNUSED(accessible);
    setObjectName(QStringLiteral("CanvasBack"));
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
}

void PartsCanvas::focusInEvent(QFocusEvent *event)
{
    update();
    QWidget::focusInEvent(event);
}

void PartsCanvas::focusOutEvent(QFocusEvent *event)
{
    update();
    QWidget::focusOutEvent(event);
}

void PartsCanvas::keyPressEvent(QKeyEvent *event)
{
    if (boardKeyGesture(Qt::Key(event->key()), event->modifiers()) == BoardGesture::DeleteSelection) {
        event->accept();
        m_pane.DeleteKey();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool PartsCanvas::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        QRect cell;
        const QString text = m_pane.tipAt(help->pos().x(), help->pos().y(), &cell);
        if (text.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), text, this, cell);
        return true;
    }
    return QWidget::event(event);
}

void PartsCanvas::paintEvent(QPaintEvent *)
{
    QPainter g(this);
    m_pane.DrawCanvas(g);
    // The keys reach the palette by a click or by the pane keys: show where they are.
    if (hasFocus()) {
        g.setPen(QPen(palette().color(QPalette::Highlight), 2));
        g.setBrush(Qt::NoBrush);
        g.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
    }
}

void PartsCanvas::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || (event->modifiers() & Qt::ControlModifier))
        return; // the contextual menu takes it
    const QPoint p = event->position().toPoint();
    m_dragArmed = m_pane.MouseDownItem(p.x(), p.y(), false);
    m_pressAt = p;
    if (m_dragArmed) {
        setCursor(Qt::ClosedHandCursor);
        if (moveModifier(event->modifiers()))
            m_pane.armMove();
    } else {
        unsetCursor();
    }
}

void PartsCanvas::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint p = event->position().toPoint();
    if (!(event->buttons() & Qt::LeftButton)) {
        m_pane.MouseMove(p.x(), p.y());
        return;
    }
    // A press on the selected part without the move modifier drags it out once the pointer
    // has really moved.
    if (m_dragArmed && !m_pane.moveArmed()
        && (p - m_pressAt).manhattanLength() >= QApplication::startDragDistance()) {
        m_dragArmed = false;
        m_pane.startDrag(m_pressAt.x(), m_pressAt.y());
        unsetCursor();
    }
}

void PartsCanvas::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint p = event->position().toPoint();
    m_dragArmed = false;
    m_pane.MouseUp(p.x(), p.y());
    m_pane.MouseMove(p.x(), p.y());
}

void PartsCanvas::wheelEvent(QWheelEvent *event)
{
    if (!isEnabled())
        return;
    m_pane.MouseWheel(event->pixelDelta(), event->angleDelta());
    event->accept();
}

void PartsCanvas::contextMenuEvent(QContextMenuEvent *event)
{
    m_pane.MouseDownItem(event->pos().x(), event->pos().y(), true);
    QMenu menu(this);
    for (const QString &caption : m_pane.contextMenuCaptions()) {
        if (caption == QLatin1String("-"))
            menu.addSeparator();
        else
            menu.addAction(caption);
    }
    if (QAction *chosen = menu.exec(event->globalPos()))
        m_pane.ContextualMenuAction(chosen->text());
}

} // namespace pinloft
