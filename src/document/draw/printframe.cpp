/*
 * Draws a print area's red frame and its title, date and footer over the canvas, restoring the
 * painter's state afterwards.
 */
#include "document/draw/printframe.h"

#include "document/draw/drawgeom.h"
#include "document/draw/drawitem.h"

#include <QFontMetricsF>
#include <QPainter>

namespace pinloft {

void DrawCanvasPrintRect(const PrintAreaOverlay &overlay, QPainter &g, qint64 xOffset, qint64 yOffset, double scale)
{
    const QRectF &a = overlay.area;
    // Offset first, then scale: an area at 100 with offset 20 and scale 0.5 lands at 40.
    const double x = (a.x() - double(xOffset)) * scale;
    const double y = (a.y() - double(yOffset)) * scale;
    const double width = a.width() * scale;
    const double height = a.height() * scale;
    const QColor red(255, 0, 0);
    g.save();
    g.setPen(red);
    drawInnerFrame(g, QRect(int(gTruncPixel(x)), int(gTruncPixel(y)), int(gTruncPixel(width)), int(gTruncPixel(height))));

    QFont font(QStringLiteral("Osaka"));
    // A fixed size: the text and its margins do not follow scale, only the frame does.
    font.setPixelSize(10);
    g.setFont(font);
    const QFontMetricsF metrics(font);
    if (!overlay.title.isEmpty())
        g.drawText(QPointF(x + 8, y + 13), overlay.title);
    // Placed by its measured width, so the date ends 4 units inside the right edge.
    if (!overlay.date.isEmpty())
        g.drawText(QPointF(x + width - metrics.horizontalAdvance(overlay.date) - 4, y + 13), overlay.date);
    if (!overlay.footer.isEmpty())
        g.drawText(QPointF(x + width / 2 - metrics.horizontalAdvance(overlay.footer) / 2 + 1, y + height - 5),
                   overlay.footer);
    g.restore();
}

} // namespace pinloft
