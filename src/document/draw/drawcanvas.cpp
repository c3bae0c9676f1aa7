#include "document/draw/drawcanvas.h"

#include "common/conversions.h"
#include "document/model/cardkinds.h"
#include "document/draw/drawbackground.h"
#include "document/draw/drawbands.h"
#include "document/draw/drawcache.h"
#include "document/draw/drawfigure.h"
#include "document/draw/drawgeom.h"
#include "document/draw/drawitem.h"
#include "document/draw/drawtext.h"
#include "document/draw/drawtextfaces.h"
#include "document/draw/pdfcardclip.h"
#include "document/draw/drawunderlay.h"

#include <QHash>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QThreadPool>

#include <cmath>
#include <numeric>
#include <span>
#include <vector>

namespace pinloft {

qint64 DrawDoc::itemCount() const
{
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

// What the pass draws for a kind, decided once per object.
enum class ItemFace { None, Text, Pict, Adrs, Child, Binder };
enum class FigureShape { None, Line, Filled };

ItemFace itemFace(const QString &k)
{
    if (k == cardkind::Text || k == cardkind::TextFile)
        return ItemFace::Text;
    if (k == cardkind::Pict || k == cardkind::PictFile || k == cardkind::TbloFile)
        return ItemFace::Pict;
    if (k == cardkind::WebFile || k == cardkind::MailFile)
        return ItemFace::Adrs;
    if (k == cardkind::Child)
        return ItemFace::Child;
    if (k == cardkind::Binder)
        return ItemFace::Binder;
    return ItemFace::None;
}

ItemFace itemFace(const OptionalText<QString> &kind)
{
    return kind ? itemFace(*kind) : ItemFace::None;
}

FigureShape figureShape(const std::optional<QString> &kind)
{
    if (!kind)
        return FigureShape::None;
    const QString &k = *kind;
    if (k == figurekind::Rect || k == figurekind::Oval)
        return FigureShape::Filled;
    if (k == figurekind::Line || k == figurekind::LineTE || k == figurekind::LineTB)
        return FigureShape::Line;
    return FigureShape::None;
}

void drawItemFace(const DrawDoc &doc, qint64 n, ItemFace face, QPainter &g, qint64 xOffset, qint64 yOffset,
                  double scale, PdfCardClip *clip = nullptr)
{
    switch (face) {
    case ItemFace::Text:
        DrawCanvasText(doc, n, g, xOffset, yOffset, scale, clip);
        break;
    case ItemFace::Pict:
        DrawCanvasPict(doc, n, g, xOffset, yOffset, scale);
        break;
    case ItemFace::Adrs:
        DrawCanvasAdrs(doc, n, g, xOffset, yOffset, scale);
        break;
    case ItemFace::Child:
        DrawCanvasChild(doc, n, g, xOffset, yOffset, scale);
        break;
    case ItemFace::Binder:
        DrawCanvasBinder(doc, n, g, xOffset, yOffset, scale);
        break;
    case ItemFace::None:
        break;
    }
}

// The objects one pass may show, ascending: from the document's index when it has one and
// the visible area is known, else every object.
struct PassObjects {
    std::vector<qint32> items;
    std::vector<qint32> figures;
};

PassObjects passObjects(const DrawDoc &doc, const QRect &visible, qint64 xOffset, qint64 yOffset, double scale)
{
    PassObjects objects;
    const qint64 itemCount = doc.itemCount();
    const qint64 figureCount = doc.figureCount();
    if (!doc.cache || visible.isEmpty() || !(scale > 0) || !std::isfinite(scale)) {
        objects.items.resize(size_t(itemCount));
        std::iota(objects.items.begin(), objects.items.end(), 1);
        objects.figures.resize(size_t(figureCount));
        std::iota(objects.figures.begin(), objects.figures.end(), 1);
        return objects;
    }
    DrawIndex &index = doc.cache->index;
    index.sync(*doc.pCItem, itemCount, *doc.pDItem, figureCount, doc.itemChanges, doc.figureChanges);
    // Target pixel p shows document coordinates from offset + p / scale; truncation moves an
    // edge by less than a pixel, and a figure's pen and arrowheads reach past its end points
    // by up to 2 x pen + 20 pixels: the area asked for is widened by as much.
    const auto area = [&](double marginPixels) {
        const double m = (marginPixels + 2) / scale + 1;
        return DrawIndex::Area{double(xOffset) + visible.left() / scale - m, double(yOffset) + visible.top() / scale - m,
                               double(xOffset) + visible.right() / scale + m,
                               double(yOffset) + visible.bottom() / scale + m};
    };
    index.items(area(0), objects.items);
    index.figures(area(double(2 * index.widestPen() + 20)), objects.figures);
    return objects;
}

// The target area that can show anything, in target pixels; empty when unknown (nothing is
// skipped then).
QRect visibleArea(const QPainter &g, qint64 width, qint64 height)
{
    if (!g.worldTransform().isIdentity())
        return {};
    QRect area;
    if (width > 0 && height > 0)
        area = QRect(0, 0, int(qMin<qint64>(width, INT_MAX / 2)), int(qMin<qint64>(height, INT_MAX / 2)));
    else if (const QPaintDevice *device = g.device())
        area = QRect(0, 0, device->width(), device->height());
    if (g.hasClipping())
        area = area.isEmpty() ? g.clipBoundingRect().toAlignedRect() : area & g.clipBoundingRect().toAlignedRect();
    return area;
}

bool outside(const QRect &visible, qint64 left, qint64 top, qint64 right, qint64 bottom)
{
    if (visible.isEmpty())
        return false;
    return right < visible.left() || bottom < visible.top() || left > visible.right() || top > visible.bottom();
}

bool outside(const QRect &visible, const QRect &reach)
{
    return outside(visible, reach.left(), reach.top(), reach.right(), reach.bottom());
}

bool itemOutside(const QRect &visible, const ItemRecord &item, qint64 xOffset, qint64 yOffset, double scale)
{
    const qint64 left = gScaled(item.x.value_or(0), xOffset, scale);
    const qint64 top = gScaled(item.y.value_or(0), yOffset, scale);
    const qint64 w = gTruncPixel(double(item.w.value_or(0)) * scale);
    const qint64 h = gTruncPixel(double(item.h.value_or(0)) * scale);
    return outside(visible, left, top, left + qMax<qint64>(w, 0), top + qMax<qint64>(h, 0));
}

// The pixels a figure's outline may touch, pens and arrowheads (which keep their pixel size)
// included.
QRect figureReach(const FigureRecord &f, qint64 xOffset, qint64 yOffset, double scale)
{
    const auto at = [](qint64 v) { return int(gBound(-INT_MAX / 4, v, INT_MAX / 4)); };
    const qint64 x1 = gScaled(f.x1.value_or(0), xOffset, scale), x2 = gScaled(f.x2.value_or(0), xOffset, scale);
    const qint64 y1 = gScaled(f.y1.value_or(0), yOffset, scale), y2 = gScaled(f.y2.value_or(0), yOffset, scale);
    const qint64 pen = gBound(0, f.pen.value_or(0), 1000);
    const qint64 margin = 2 * pen + 20;
    return QRect(QPoint(at(qMin(x1, x2) - margin), at(qMin(y1, y2) - margin)),
                 QPoint(at(qMax(x1, x2) + margin), at(qMax(y1, y2) + margin)));
}

bool figureOutside(const QRect &visible, const FigureRecord &f, qint64 xOffset, qint64 yOffset, double scale)
{
    return outside(visible, figureReach(f, xOffset, yOffset, scale));
}

// The pixels a figure's fill may touch, a little beyond its corners.
QRect figureFillReach(const FigureRecord &f, qint64 xOffset, qint64 yOffset, double scale)
{
    const auto at = [](qint64 v) { return int(gBound(-INT_MAX / 4, v, INT_MAX / 4)); };
    const qint64 x1 = gScaled(f.x1.value_or(0), xOffset, scale), x2 = gScaled(f.x2.value_or(0), xOffset, scale);
    const qint64 y1 = gScaled(f.y1.value_or(0), yOffset, scale), y2 = gScaled(f.y2.value_or(0), yOffset, scale);
    return QRect(QPoint(at(qMin(x1, x2) - 2), at(qMin(y1, y2) - 2)), QPoint(at(qMax(x1, x2) + 2), at(qMax(y1, y2) + 2)));
}

} // namespace

void drawItem(const DrawDoc &doc, qint64 n, const QString &kind, QPainter &g, qint64 xOffset, qint64 yOffset,
              double scale)
{
    drawItemFace(doc, n, itemFace(kind), g, xOffset, yOffset, scale);
}

bool DrawCanvasGroup(const DrawDoc &doc, bool isFigure, qint64 n)
{
    const qint64 gno = isFigure ? (*doc.pDItem)[n].gno.value_or(0) : (*doc.pCItem)[n].gno.value_or(0);
    return groupShown(doc.pGroup, gno);
}

void DrawCanvasGrid(const DrawSettings &s, QPainter &g, const QSize &size, qint64 ox, qint64 oy)
{
    const qint64 sx = gridStep(s.gridPitchX, s.gridMultiplierX);
    const qint64 sy = gridStep(s.gridPitchY, s.gridMultiplierY);
    if (sx < 1 || sy < 1)
        return;
    // The line after one at v, past end (and no further) when it would pass end.
    const auto after = [](qint64 v, qint64 step, qint64 end) { return step <= end - v ? v + step : end + 1; };
    const qint64 firstX = DrawCanvasGrid999(sx, ox);
    const qint64 firstY = DrawCanvasGrid999(sy, oy);
    const qint64 width = size.width();
    const qint64 height = size.height();
    if (firstX > width)
        return;
    const QColor colour = gClrItoC(s.gridColour);
    if (g.worldTransform().isIdentity() && g.paintEngine() && g.paintEngine()->type() == QPaintEngine::Raster) {
        // On a picture the one-pixel lines from edge to edge, both ends included, are strips:
        // plain fills, far cheaper than stroking and the same pixels.
        for (qint64 y = firstY; y <= height; y = after(y, sy, height))
            g.fillRect(QRect(0, int(y), int(width) + 1, 1), colour);
        for (qint64 x = firstX; x <= width; x = after(x, sx, width))
            g.fillRect(QRect(int(x), 0, 1, int(height) + 1), colour);
        return;
    }
    g.save();
    g.setRenderHint(QPainter::Antialiasing, false);
    g.setPen(QPen(colour, 0));
    for (qint64 y = firstY; y <= height; y = after(y, sy, height))
        g.drawLine(QPoint(0, int(y)), QPoint(int(width), int(y)));
    for (qint64 x = firstX; x <= width; x = after(x, sx, width))
        g.drawLine(QPoint(int(x), 0), QPoint(int(x), int(height)));
    g.restore();
}

namespace {

// Which of cards lie over nothing but underlay in this pass, for their faces to be kept as
// pictures with it.
PassUnderlay passUnderlay(const DrawDoc &doc, const ViewUnderlay &underlay, std::span<const QRect> fills,
                          std::span<const qint64> cards, const QRect &visible, qint64 xOffset, qint64 yOffset,
                          double scale)
{
    std::vector<PassCard> drawn;
    drawn.reserve(cards.size());
    for (const bool locked : {true, false}) {
        for (const qint64 n : cards) {
            const ItemRecord &item = (*doc.pCItem)[n];
            if (item.locked.value_or(false) == locked)
                drawn.push_back({n, scaledItemBox(item, xOffset, yOffset, scale)});
        }
    }
    return PassUnderlay{underlay, cardsOverUnderlay(fills, drawn, visible)};
}

// Outlines from this many on are stroked in bands at once: fewer take less than the threads.
constexpr size_t kFiguresInBands = 256;

bool stopped(const DrawDoc &doc)
{
    return doc.stop && *doc.stop;
}

// Everything a pass draws over the background and grid, in its layers. underlay, when given,
// is what the picture beneath holds. painterEnds tells that the pass's painter ends with it,
// so that nothing after reads the pen the last figure left.
void drawObjects(const DrawDoc &doc, QPainter &g, qint64 xOffset, qint64 yOffset, qint64 width, qint64 height,
                 double scale, const ViewUnderlay *underlay = nullptr, bool painterEnds = false)
{
    const QRect visible = visibleArea(g, width, height);
    const GroupVisibility groups(doc.pGroup);
    const PassObjects objects = passObjects(doc, visible, xOffset, yOffset, scale);

    std::vector<QRect> fills;
    for (const qint32 n : objects.figures) {
        if (stopped(doc))
            break;
        const FigureRecord &f = (*doc.pDItem)[n];
        if (figureShape(f.kind) == FigureShape::Filled && groups.shown(f.gno.value_or(0))
            && !figureOutside(visible, f, xOffset, yOffset, scale)) {
            DrawCanvasFigureFill(doc, *f.kind, n, g, xOffset, yOffset, scale);
            fills.push_back(figureFillReach(f, xOffset, yOffset, scale));
        }
    }
    std::vector<qint64> cards;
    cards.reserve(objects.items.size());
    for (const qint32 n : objects.items) {
        const ItemRecord &item = (*doc.pCItem)[n];
        if (n != doc.leftOutItem && groups.shown(item.gno.value_or(0))
            && !itemOutside(visible, item, xOffset, yOffset, scale))
            cards.push_back(n);
    }
    if (stopped(doc))
        cards.clear();
    if (doc.cache && underlay && !visible.isEmpty())
        doc.cache->underlay = passUnderlay(doc, *underlay, fills, cards, visible, xOffset, yOffset, scale);
    {
        const CardFacesPass faces(doc, g, cards, xOffset, yOffset, scale);
        PdfCardClip clip(g);
        // Locked cards lie under unlocked ones; within each walk the later card is on top.
        for (const bool locked : {true, false}) {
            for (const qint64 n : cards) {
                if (stopped(doc))
                    break;
                const ItemRecord &item = (*doc.pCItem)[n];
                if (item.locked.value_or(false) != locked)
                    continue;
                // A text card draws nothing outside its box: its background, text and frame.
                const bool textCard = item.kind.value_or(QString()) == cardkind::Text;
                clip.beginCard(textCard ? scaledItemBox(item, xOffset, yOffset, scale) : QRect());
                drawItemFace(doc, n, itemFace(item.kind), g, xOffset, yOffset, scale, &clip);
            }
        }
    }
    std::vector<qint32> outlines;
    std::vector<QRect> reaches;
    for (const qint32 n : objects.figures) {
        if (stopped(doc))
            break;
        const FigureRecord &f = (*doc.pDItem)[n];
        if (figureShape(f.kind) == FigureShape::None || !groups.shown(f.gno.value_or(0)))
            continue;
        const QRect reach = figureReach(f, xOffset, yOffset, scale);
        if (!outside(visible, reach)) {
            outlines.push_back(n);
            reaches.push_back(reach);
        }
    }
    const auto drawOutline = [&](QPainter &p, size_t i) {
        DrawCanvasFigure(doc, *(*doc.pDItem)[outlines[i]].kind, outlines[i], p, xOffset, yOffset, scale);
    };
    // Many outlines over a picture the pass paints alone are stroked in bands at once.
    if (doc.cache && painterEnds && outlines.size() >= kFiguresInBands) {
        paintInBands(g, *QThreadPool::globalInstance(), sharedBandPictures(), reaches, drawOutline);
    } else {
        for (size_t i = 0; i < outlines.size(); ++i)
            drawOutline(g, i);
    }
    if (doc.pParea && doc.printArea)
        DrawCanvasPrintRect(*doc.printArea, g, xOffset, yOffset, scale);
    if (doc.cache) {
        doc.cache->underlay.reset();
        doc.cache->found.clear();
        doc.cache->font.reset();
        doc.cache->text.endPass();
    }
}

} // namespace

void DrawCanvas2(const DrawDoc &doc, QPainter &g, bool grid, qint64 xOffset, qint64 yOffset, qint64 width,
                 qint64 height, double scale)
{
    const DrawSettings &s = doc.settings;
    if (width != 0 || height != 0)
        g.fillRect(QRect(0, 0, int(gBound(0, width, INT_MAX / 2)), int(gBound(0, height, INT_MAX / 2))),
                   viewBackground(s));
    if (grid && scale == 1.0) {
        QSize area(int(gBound(0, width, INT_MAX / 2)), int(gBound(0, height, INT_MAX / 2)));
        if (area.isEmpty() && g.device())
            area = QSize(g.device()->width(), g.device()->height());
        const GridOrigin origin = gridOrigin(s, xOffset, yOffset);
        DrawCanvasGrid(s, g, area, origin.x, origin.y);
    }
    drawObjects(doc, g, xOffset, yOffset, width, height, scale);
}

QSize offScrSize(const DrawSettings &s, const QSize &canvas, qint64 width, qint64 height)
{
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
    picture.fill(Qt::white);
    return picture;
}

void DrawCanvas(const DrawDoc &doc, QImage &offScr, bool grid)
{
    DrawCanvas999(doc, offScr, grid, 0, 0);
}

void DrawCanvas999(const DrawDoc &doc, QImage &offScr, bool grid, qint64 dx, qint64 dy)
{
    DrawCanvasScreen(doc, offScr, grid, doc.settings.minX + dx, doc.settings.minY + dy, 1.0);
}

void DrawCanvasScreen(const DrawDoc &doc, QImage &offScr, bool grid, qint64 xOffset, qint64 yOffset, double scale)
{
    if (offScr.isNull())
        return;
    grid = grid && scale == 1.0;
    const bool filled = fillViewBackground(offScr, doc.settings, grid, xOffset, yOffset);
    // A picture for a high-density screen is painted in its own coordinates, not its pixels.
    const QSize size = offScr.deviceIndependentSize().toSize();
    QPainter g(&offScr);
    if (filled) {
        const ViewUnderlay underlay = viewUnderlay(doc.settings, grid, xOffset, yOffset, offScr.size());
        drawObjects(doc, g, xOffset, yOffset, size.width(), size.height(), scale, &underlay, true);
    } else {
        DrawCanvas2(doc, g, grid, xOffset, yOffset, size.width(), size.height(), scale);
    }
}

} // namespace pinloft
