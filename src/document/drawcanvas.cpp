/*
 * Draws a document's cards and figures in one pass, and makes the pictures such a pass draws on.
 * DrawCanvas and DrawCanvas999 open a painter on a picture and hand over to DrawCanvas2, which
 * paints from the bottom up: background, grid, figure fills, locked cards, unlocked cards, the
 * figures themselves and the print frame. Cards and figures of hidden groups are left out, as are
 * those found to lie wholly outside the visible area. Record lists are walked from index 1, so
 * slot 0 is not drawn.
 */
#include "document/drawcanvas.h"

#include "common/conversions.h"
#include "document/drawfigure.h"
#include "document/drawgeom.h"
#include "document/drawitem.h"
#include "document/drawtext.h"

#include <QHash>
#include <QPaintDevice>
#include <QPainter>

namespace pinloft {

qint64 DrawDoc::itemCount() const
{
    // Records run from index 1, so the last usable index is size - 1: a list of 5 entries with a
    // stored count of 9 gives 4.
    return pCItem ? gBound(0, pCIcnt, pCItem->size() - 1) : 0;
}

qint64 DrawDoc::figureCount() const
{
    return pDItem ? gBound(0, pDIcnt, pDItem->size() - 1) : 0;
}

namespace {

// The shown state of a group number: the first record with the number decides; a number
// without a record is hidden.
bool groupShown(const GroupRecords *groups, qint64 gno)
{
    if (!groups)
        return false;
    for (const GroupRecord &g : *groups) {
        if (g.gno.value_or(0) == gno)
            return g.gact.value_or(false);
    }
    return false;
}

// groupShown for every object of one pass, looked up once per group number.
class GroupVisibility
{
public:
    explicit GroupVisibility(const GroupRecords *groups) : m_groups(groups) {}
    bool shown(qint64 gno) const
    {
        // An answer is kept for the object's lifetime, so the object must not outlive a change to
        // the group records; DrawCanvas2 makes a new one for each pass.
        const auto known = m_shown.constFind(gno);
        if (known != m_shown.cend())
            return *known;
        const bool shown = groupShown(m_groups, gno);
        m_shown.insert(gno, shown);
        return shown;
    }

private:
    const GroupRecords *m_groups;
    mutable QHash<qint64, bool> m_shown;
};

} // namespace

void drawItem(const DrawDoc &doc, qint64 n, const QString &kind, QPainter &g, qint64 xOffset, qint64 yOffset,
              double scale)
{
    if (kind == QLatin1String("text") || kind == QLatin1String("textFile"))
        DrawCanvasText(doc, n, g, xOffset, yOffset, scale);
    else if (kind == QLatin1String("pict") || kind == QLatin1String("pictFile") || kind == QLatin1String("tbloFile"))
        DrawCanvasPict(doc, n, g, xOffset, yOffset, scale);
    else if (kind == QLatin1String("webFile") || kind == QLatin1String("mailFile"))
        DrawCanvasAdrs(doc, n, g, xOffset, yOffset, scale);
    else if (kind == QLatin1String("child"))
        DrawCanvasChild(doc, n, g, xOffset, yOffset, scale);
    else if (kind == QLatin1String("binder"))
        DrawCanvasBinder(doc, n, g, xOffset, yOffset, scale);
}

namespace {

bool isFigureKind(const QString &kind)
{
    return kind == QLatin1String("line") || kind == QLatin1String("lineTE") || kind == QLatin1String("lineTB")
           || kind == QLatin1String("rect") || kind == QLatin1String("oval");
}

// The target area that can show anything, in target pixels; empty when unknown (nothing is
// skipped then).
QRect visibleArea(const QPainter &g, qint64 width, qint64 height)
{
    // The boxes tested against this area are computed without the painter's transform, so under a
    // transform the comparison could drop visible objects.
    if (!g.worldTransform().isIdentity())
        return {};
    QRect area;
    if (width > 0 && height > 0)
        area = QRect(0, 0, int(qMin<qint64>(width, INT_MAX / 2)), int(qMin<qint64>(height, INT_MAX / 2)));
    else if (const QPaintDevice *device = g.device())
        area = QRect(0, 0, device->width(), device->height());
    // With no known target size the clip alone sets the limit; otherwise only the part common to
    // both counts. If the two do not meet, the result is empty, so nothing is skipped and the clip
    // hides what is drawn.
    if (g.hasClipping())
        area = area.isEmpty() ? g.clipBoundingRect().toAlignedRect() : area & g.clipBoundingRect().toAlignedRect();
    return area;
}

bool outside(const QRect &visible, qint64 left, qint64 top, qint64 right, qint64 bottom)
{
    if (visible.isEmpty())
        return false;
    // An object that only touches the edge row or column counts as visible, so a close case is
    // drawn rather than dropped.
    return right < visible.left() || bottom < visible.top() || left > visible.right() || top > visible.bottom();
}

bool itemOutside(const QRect &visible, const ItemRecord &item, qint64 xOffset, qint64 yOffset, double scale)
{
    const qint64 left = gScaled(item.x.value_or(0), xOffset, scale);
    const qint64 top = gScaled(item.y.value_or(0), yOffset, scale);
    const qint64 w = gTruncPixel(double(item.w.value_or(0)) * scale);
    const qint64 h = gTruncPixel(double(item.h.value_or(0)) * scale);
    return outside(visible, left, top, left + qMax<qint64>(w, 0), top + qMax<qint64>(h, 0));
}

bool figureOutside(const QRect &visible, const FigureRecord &f, qint64 xOffset, qint64 yOffset, double scale)
{
    const qint64 x1 = gScaled(f.x1.value_or(0), xOffset, scale), x2 = gScaled(f.x2.value_or(0), xOffset, scale);
    const qint64 y1 = gScaled(f.y1.value_or(0), yOffset, scale), y2 = gScaled(f.y2.value_or(0), yOffset, scale);
    // Pens and arrowheads keep their pixel size: room for both.
    const qint64 pen = gBound(0, f.pen.value_or(0), 1000);
    // A pen of 3 widens the box by 26 pixels on each side; the cap of 1000 limits the margin to
    // 2020.
    const qint64 margin = 2 * pen + 20;
    return outside(visible, qMin(x1, x2) - margin, qMin(y1, y2) - margin, qMax(x1, x2) + margin,
                   qMax(y1, y2) + margin);
}

} // namespace

// Looks the group up afresh on each call, unlike the pass's GroupVisibility. n must be a valid
// index into the figure or card list.
bool DrawCanvasGroup(const DrawDoc &doc, bool isFigure, qint64 n)
{
    const qint64 gno = isFigure ? (*doc.pDItem)[n].gno.value_or(0) : (*doc.pCItem)[n].gno.value_or(0);
    return groupShown(doc.pGroup, gno);
}

void DrawCanvasGrid(const DrawSettings &s, QPainter &g, const QSize &size, qint64 ox, qint64 oy)
{
    const qint64 sx = s.gridPitchX * s.gridMultiplierX;
    const qint64 sy = s.gridPitchY * s.gridMultiplierY;
    if (sx < 1 || sy < 1)
        return;
    const qint64 firstX = DrawCanvasGrid999(sx, ox);
    const qint64 firstY = DrawCanvasGrid999(sy, oy);
    const qint64 width = size.width();
    const qint64 height = size.height();
    // A first column past the right edge suppresses the horizontal lines too: width 100 and firstX
    // 120 draw nothing. fillViewBackground follows the same rule, so change both together.
    if (firstX > width)
        return;
    g.save();
    // Pen width 0 is a cosmetic one-pixel pen, and without antialiasing its lines keep the exact
    // grid colour instead of blending.
    g.setRenderHint(QPainter::Antialiasing, false);
    g.setPen(QPen(gClrItoC(s.gridColour), 0));
    for (qint64 y = firstY; y <= height; y += sy)
        g.drawLine(QPoint(0, int(y)), QPoint(int(width), int(y)));
    for (qint64 x = firstX; x <= width; x += sx)
        g.drawLine(QPoint(int(x), 0), QPoint(int(x), int(height)));
    g.restore();
}

void DrawCanvas2(const DrawDoc &doc, QPainter &g, bool grid, qint64 xOffset, qint64 yOffset, qint64 width,
                 qint64 height, double scale)
{
    const DrawSettings &s = doc.settings;
    // A call with both sizes 0 leaves the background as it is, and the grid then takes its area
    // from the painter's device.
    if (width != 0 || height != 0) {
        const qint64 colour = s.textFollowsDocument && s.followWindow ? s.windowBackground : s.documentBackground;
        g.fillRect(QRect(0, 0, int(gBound(0, width, INT_MAX / 2)), int(gBound(0, height, INT_MAX / 2))),
                   gClrItoC(colour));
    }
    if (grid && scale == 1.0) {
        QSize area(int(gBound(0, width, INT_MAX / 2)), int(gBound(0, height, INT_MAX / 2)));
        if (area.isEmpty() && g.device())
            area = QSize(g.device()->width(), g.device()->height());
        // Unbounded sheets keep their lines on multiples of the step from document 0, fixed
        // sheets from their top-left corner.
        const qint64 ox = s.unbounded ? xOffset : xOffset - s.minX;
        const qint64 oy = s.unbounded ? yOffset : yOffset - s.minY;
        DrawCanvasGrid(s, g, area, ox, oy);
    }

    const QRect visible = visibleArea(g, width, height);
    const GroupVisibility groups(doc.pGroup);
    const qint64 figures = doc.figureCount();
    const qint64 items = doc.itemCount();

    // Only closed shapes have a fill. Fills go under the cards, while the later walk draws the
    // same figures over them.
    for (qint64 n = 1; n <= figures; ++n) {
        const FigureRecord &f = (*doc.pDItem)[n];
        const QString kind = f.kind.value_or(QString());
        if ((kind == QLatin1String("rect") || kind == QLatin1String("oval")) && groups.shown(f.gno.value_or(0))
            && !figureOutside(visible, f, xOffset, yOffset, scale))
            DrawCanvasFigureFill(doc, kind, n, g, xOffset, yOffset, scale);
    }
    // Locked cards lie under unlocked ones; within each walk the later card is on top.
    for (const bool locked : {true, false}) {
        for (qint64 n = 1; n <= items; ++n) {
            const ItemRecord &item = (*doc.pCItem)[n];
            if (item.locked.value_or(false) != locked || !groups.shown(item.gno.value_or(0))
                || itemOutside(visible, item, xOffset, yOffset, scale))
                continue;
            drawItem(doc, n, item.kind.value_or(QString()), g, xOffset, yOffset, scale);
        }
    }
    for (qint64 n = 1; n <= figures; ++n) {
        const FigureRecord &f = (*doc.pDItem)[n];
        const QString kind = f.kind.value_or(QString());
        if (isFigureKind(kind) && groups.shown(f.gno.value_or(0)) && !figureOutside(visible, f, xOffset, yOffset, scale))
            DrawCanvasFigure(doc, kind, n, g, xOffset, yOffset, scale);
    }
    if (doc.pParea && doc.printArea)
        DrawCanvasPrintRect(*doc.printArea, g, xOffset, yOffset, scale);
}

QSize offScrSize(const DrawSettings &s, const QSize &canvas, qint64 width, qint64 height)
{
    // One nonzero value is enough to override the sheet: 800 by 0 stays 800 by 0, which InitOffScr
    // answers with a null image.
    if (width != 0 || height != 0)
        return QSize(int(gBound(0, width, INT_MAX / 4)), int(gBound(0, height, INT_MAX / 4)));
    if (s.unbounded)
        return canvas;
    return QSize(int(gBound(0, s.sheetWidth, INT_MAX / 4)), int(gBound(0, s.sheetHeight, INT_MAX / 4)));
}

QImage InitOffScr(const DrawSettings &s, const QSize &canvas, qint64 width, qint64 height)
{
    const QSize size = offScrSize(s, canvas, width, height);
    if (size.isEmpty())
        return {};
    QImage picture(size, QImage::Format_RGB32);
    // A new QImage holds uninitialised pixels, so it must be filled before anything is drawn.
    picture.fill(Qt::white);
    return picture;
}

void DrawCanvas(const DrawDoc &doc, QImage &offScr, bool grid)
{
    DrawCanvas999(doc, offScr, grid, 0, 0);
}

void DrawCanvas999(const DrawDoc &doc, QImage &offScr, bool grid, qint64 dx, qint64 dy)
{
    // A painter cannot be opened on a null image, which InitOffScr may have returned.
    if (offScr.isNull())
        return;
    QPainter g(&offScr);
    // With minX -200 and dx 50, document x -150 lands on pixel 0. Passing the picture's size makes
    // the pass fill the whole background.
    DrawCanvas2(doc, g, grid, doc.settings.minX + dx, doc.settings.minY + dy, offScr.width(), offScr.height(), 1.0);
}

} // namespace pinloft
