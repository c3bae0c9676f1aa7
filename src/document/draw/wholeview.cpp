#include "document/draw/wholeview.h"

#include "common/conversions.h"
#include "document/draw/drawbackground.h"
#include "document/draw/drawcanvas.h"
#include "document/draw/drawgeom.h"

#include <QPainter>

namespace pinloft {

QSize documentExtent(const DrawSettings &s)
{
    return QSize(int(gBound(INT_MIN / 2, s.maxX - s.minX, INT_MAX / 2)),
                 int(gBound(INT_MIN / 2, s.maxY - s.minY, INT_MAX / 2)));
}

void DrawCanvas999Fit(const DrawDoc &doc, QImage &offScrF, qint64 dx, qint64 dy, double scale)
{
    // The grid is not scaled into this picture: the whole view shows none.
    DrawCanvasScreen(doc, offScrF, false, doc.settings.minX + dx, doc.settings.minY + dy, scale);
}

QImage RemakeOffScrF(const DrawDoc &doc, const QSize &canvas)
{
    const QSize extent = documentExtent(doc.settings);
    const auto fit = wholeViewFit(extent.width(), extent.height(), canvas.width(), canvas.height());
    if (!fit || fit->width <= 0 || fit->height <= 0)
        return {};
    QImage picture(int(fit->width), int(fit->height), QImage::Format_RGB32);
    // An opaque background covers every pixel of the picture; only a see-through one shows
    // the white beneath.
    if (viewBackground(doc.settings).alpha() != 255)
        picture.fill(Qt::white);
    DrawCanvas999Fit(doc, picture, 0, 0, fit->scale);
    return picture;
}

QImage DrawCanvasFit(const DrawDoc &doc, QPainter &g, const QSize &canvas)
{
    if (!doc.settings.unbounded)
        return {};
    g.fillRect(QRect(QPoint(0, 0), canvas), gClrItoC(doc.settings.wholeViewColour));
    QImage picture = RemakeOffScrF(doc, canvas);
    if (!picture.isNull())
        g.drawImage(QPoint(0, 0), picture);
    return picture;
}

} // namespace pinloft
