/*
 * Forces coordinates, sizes and pen widths into fixed ranges. The number functions apply the
 * limits, and the two record functions run them over each placement field, reporting whether a
 * value had to change.
 */
#include "document/model/recordbounds.h"

#include <algorithm>
#include <cmath>

namespace pinloft::recordbounds {

namespace {

qint64 within(double v, double lo, double hi)
{
    // NaN would pass through the clamp, and casting it or an out-of-range double to an integer is
    // undefined, so both are handled before the cast.
    if (std::isnan(v))
        return 0;
    return qint64(std::trunc(std::clamp(v, lo, hi)));
}

template <typename Field, typename T>
bool boundField(Field &field, T limit)
{
    // A missing field stays missing; no default is put in.
    if (!field)
        return false;
    const qint64 bounded = limit(*field);
    if (bounded == *field)
        return false;
    field = bounded;
    return true;
}

} // namespace

qint64 penMin(const QString &figureKind)
{
    return figureKind == u"rect" || figureKind == u"oval" ? 0 : 1;
}

qint64 coordinate(double v)
{
    return within(v, -double(kCoordinate), double(kCoordinate));
}

qint64 size(double v)
{
    return within(v, 0, double(kSize));
}

qint64 pen(const QString &figureKind, qint64 v)
{
    // A pen of 0 becomes 1 on a line but stays 0 on an oval; 9 becomes 5 on both.
    return std::clamp(v, penMin(figureKind), kPenMax);
}

bool bound(ItemRecord &item)
{
    const auto c = [](qint64 v) { return coordinate(double(v)); };
    const auto s = [](qint64 v) { return size(double(v)); };
    bool changed = boundField(item.x, c);
    // With |= every field is still bounded after an earlier one has changed, where || would stop.
    changed |= boundField(item.y, c);
    changed |= boundField(item.w, s);
    changed |= boundField(item.h, s);
    return changed;
}

bool bound(FigureRecord &figure)
{
    const auto c = [](qint64 v) { return coordinate(double(v)); };
    const QString kind = figure.kind.value_or(QString());
    bool changed = boundField(figure.x1, c);
    changed |= boundField(figure.y1, c);
    changed |= boundField(figure.x2, c);
    changed |= boundField(figure.y2, c);
    // Deleted figures are never drawn; their pens stay as stored.
    if (kind != u"del")
        changed |= boundField(figure.pen, [&kind](qint64 v) { return pen(kind, v); });
    return changed;
}

} // namespace pinloft::recordbounds
