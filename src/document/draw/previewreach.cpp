#include "document/draw/previewreach.h"

#include "document/model/cardkinds.h"
#include "document/draw/drawgeom.h"

#include <climits>

namespace pinloft {

namespace {

// Pixels past a card's truncated box that its fill may touch (a box at fractions of a
// pixel), with one to spare.
constexpr qint64 kItemMargin = 2;
// Pixels past a figure's outline that antialiasing may touch, with one to spare.
constexpr qint64 kFigureSpare = 2;
// Beyond this many separate areas their bookkeeping costs more than a whole redraw.
constexpr size_t kMostAreas = 256;

int pixel(qint64 v)
{
    return int(gBound(-INT_MAX / 4, v, INT_MAX / 4));
}

QRect spanning(qint64 left, qint64 top, qint64 right, qint64 bottom)
{
    return QRect(QPoint(pixel(left), pixel(top)), QPoint(pixel(right), pixel(bottom)));
}

qint64 areaOf(const std::vector<QRect> &areas, const QRect &bounds)
{
    qint64 sum = 0;
    for (const QRect &area : areas) {
        const QRect inside = area & bounds;
        sum += qint64(inside.width()) * inside.height();
    }
    return sum;
}

// Joins areas that overlap; true when any were joined.
bool joinOverlapping(std::vector<QRect> &areas)
{
    bool joined = false;
    for (size_t i = 0; i < areas.size(); ++i) {
        for (size_t j = i + 1; j < areas.size();) {
            if (areas[i].intersects(areas[j])) {
                areas[i] |= areas[j];
                areas.erase(areas.begin() + qsizetype(j));
                joined = true;
                j = i + 1; // the grown area may meet one passed already
            } else {
                ++j;
            }
        }
    }
    return joined;
}

// Widens each area over the objects whose cut its edge breaks; true when any grew.
bool takeInCut(std::vector<QRect> &areas, const std::vector<ObjectReach> &objects)
{
    bool grown = false;
    for (QRect &area : areas) {
        for (const ObjectReach &object : objects) {
            if (object.cut == ObjectReach::Cut::Any || !object.pixels.intersects(area))
                continue;
            if (object.cut == ObjectReach::Cut::NotFromLeft && object.pixels.left() < area.left()) {
                area.setLeft(object.pixels.left());
                grown = true;
            } else if (object.cut == ObjectReach::Cut::None && !area.contains(object.pixels)) {
                area |= object.pixels;
                grown = true;
            }
        }
    }
    return grown;
}

} // namespace

ObjectReach itemReach(const ItemRecord &item, qint64 originX, qint64 originY, double scale)
{
    const qint64 left = gScaled(item.x.value_or(0), originX, scale);
    const qint64 top = gScaled(item.y.value_or(0), originY, scale);
    const qint64 w = qMax<qint64>(gTruncPixel(double(item.w.value_or(0)) * scale), 0);
    const qint64 h = qMax<qint64>(gTruncPixel(double(item.h.value_or(0)) * scale), 0);
    const QString kind = item.kind.value_or(QString());
    const bool picture = kind == cardkind::Pict || kind == cardkind::PictFile || kind == cardkind::TbloFile;
    return {spanning(left - kItemMargin, top - kItemMargin, left + w + kItemMargin, top + h + kItemMargin),
            picture ? ObjectReach::Cut::NotFromLeft : ObjectReach::Cut::Any};
}

ObjectReach figureReach(const FigureRecord &f, qint64 originX, qint64 originY, double scale)
{
    const qint64 x1 = gScaled(f.x1.value_or(0), originX, scale), x2 = gScaled(f.x2.value_or(0), originX, scale);
    const qint64 y1 = gScaled(f.y1.value_or(0), originY, scale), y2 = gScaled(f.y2.value_or(0), originY, scale);
    const qint64 pen = gBound(0, f.pen.value_or(0), 1000);
    const QString kind = f.kind.value_or(QString());
    const bool headAtEnd = kind == figurekind::LineTE || kind == figurekind::LineTB;
    const bool headAtStart = kind == figurekind::LineTB;
    if (!headAtEnd && kind != figurekind::Line) {
        const qint64 margin = 2 * pen + 20 + kFigureSpare; // the pass's own allowance
        return {spanning(qMin(x1, x2) - margin, qMin(y1, y2) - margin, qMax(x1, x2) + margin, qMax(y1, y2) + margin),
                ObjectReach::Cut::Any};
    }
    // A line must lie wholly inside an area, so its reach is kept tight: a square cap reaches
    // pen / sqrt(2) past an end, an arrowhead to its corners.
    const qint64 cap = pen + kFigureSpare;
    QRect pixels = spanning(qMin(x1, x2) - cap, qMin(y1, y2) - cap, qMax(x1, x2) + cap, qMax(y1, y2) + cap);
    for (const bool atEnd : {true, false}) {
        if (!(atEnd ? headAtEnd : headAtStart))
            continue;
        if (const auto corners = DrawTrianglePoints(atEnd, x1, y1, x2, y2, pen)) {
            for (const QPoint &corner : *corners)
                pixels |= spanning(qint64(corner.x()) - kFigureSpare, qint64(corner.y()) - kFigureSpare,
                                   qint64(corner.x()) + kFigureSpare, qint64(corner.y()) + kFigureSpare);
        }
    }
    return {pixels, ObjectReach::Cut::None};
}

PreviewReach previewReach(const ItemRecords &items, qint64 itemCount, const FigureRecords &figures,
                          qint64 figureCount, qint64 originX, qint64 originY, double scale)
{
    PreviewReach reach;
    reach.items.resize(size_t(qMax<qint64>(itemCount, 0) + 1));
    reach.figures.resize(size_t(qMax<qint64>(figureCount, 0) + 1));
    for (qint64 n = 1; n <= itemCount; ++n)
        reach.items[size_t(n)] = itemReach(items[n], originX, originY, scale);
    for (qint64 n = 1; n <= figureCount; ++n)
        reach.figures[size_t(n)] = figureReach(figures[n], originX, originY, scale);
    return reach;
}

std::optional<std::vector<QRect>> redrawAreas(std::vector<QRect> areas, const PreviewReach &reach,
                                              const QRect &bounds)
{
    std::erase_if(areas, [&](const QRect &area) { return !area.intersects(bounds); });
    const qint64 half = qint64(bounds.width()) * bounds.height() / 2;
    bool changed = true;
    while (changed) {
        if (areas.size() > kMostAreas || areaOf(areas, bounds) > half)
            return std::nullopt;
        changed = joinOverlapping(areas);
        changed = takeInCut(areas, reach.items) || changed;
        changed = takeInCut(areas, reach.figures) || changed;
    }
    if (areaOf(areas, bounds) > half)
        return std::nullopt;
    for (QRect &area : areas)
        area &= bounds;
    return areas;
}

} // namespace pinloft
