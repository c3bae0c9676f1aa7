/*
 * Stores the colour as a single number, which ClrCtoI and ClrItoC pack and unpack, and repaints
 * after setClr or the chooser changes it; the chooser emits Change, setClr does not.
 */
#include "common/widgets/clrcanvas.h"

#include "common/userinteraction.h"

#include <QMouseEvent>
#include <QPainter>

namespace pinloft {

ClrCanvas::ClrCanvas(QWidget *parent) : QWidget(parent), Caption(QStringLiteral("色を指定して下さい。"))
{
    setFixedSize(25, 18);
    setCursor(Qt::PointingHandCursor);
}

void ClrCanvas::setClr(qint64 colour)
{
    if (colour == m_clr)
        return;
    m_clr = colour;
    update();
}

// Red 51, green 102 and blue 153 give 51 * 65536 + 102 * 256 + 153 = 3368601, and ClrItoC takes
// the same three parts back out. Alpha is dropped.
qint64 ClrCanvas::ClrCtoI(const QColor &colour)
{
    return qint64(colour.red()) * 65536 + colour.green() * 256 + colour.blue();
}

QColor ClrCanvas::ClrItoC(qint64 colour)
{
    // Values beyond 0xFFFFFF are never stored; their low 24 bits are shown.
    const qint64 n = colour & 0xFFFFFF;
    return QColor(int(n / 65536), int((n % 65536) / 256), int(n % 256));
}

void ClrCanvas::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    if (width() > 2 && height() > 2)
        painter.fillRect(rect().adjusted(1, 1, -1, -1), ClrItoC(m_clr));
}

void ClrCanvas::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    ColourRequest request;
    request.parent = window();
    request.initial = ClrItoC(m_clr);
    request.prompt = Caption;
    ColourAnswer answer;
    {
        // The inner block ends the AppMenuDisabler before Change runs its listeners.
        AppMenuDisabler modal;
        answer = gUi().chooseColour(request);
    }
    if (answer.confirmed && answer.colour.isValid())
        m_clr = ClrCtoI(answer.colour);
    update();
    Q_EMIT Change();
}

} // namespace pinloft
