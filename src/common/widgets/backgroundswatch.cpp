/*
 * Paints from a reference to the caller's colour, so a changed value shows at the next repaint,
 * and the referenced variable must outlive the widget.
 */
#include "common/widgets/backgroundswatch.h"

#include "common/widgets/clrcanvas.h"

#include <QMouseEvent>
#include <QPainter>

namespace pinloft {

BackgroundSwatch::BackgroundSwatch(const qint64 &colour, QWidget *parent) : QWidget(parent), m_colour(colour)
{
    setFocusPolicy(Qt::NoFocus);
}

void BackgroundSwatch::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // drawRect with a one-pixel pen reaches one pixel past the rectangle's size; unshrunk, the
    // right and bottom edges would fall outside the widget.
    const QRect r = rect().adjusted(0, 0, -1, -1);
    if (m_colour < 0) {
        p.fillRect(rect(), Qt::white);
        p.setPen(Qt::black);
        p.drawLine(r.topLeft(), r.bottomRight());
        p.drawLine(r.topRight(), r.bottomLeft());
    } else {
        p.fillRect(rect(), ClrCanvas::ClrItoC(m_colour));
    }
    p.setPen(Qt::black);
    p.drawRect(r);
}

void BackgroundSwatch::mousePressEvent(QMouseEvent *event)
{
    event->accept();
}

void BackgroundSwatch::mouseReleaseEvent(QMouseEvent *)
{
    if (clicked)
        clicked();
}

} // namespace pinloft
