/*
 * Keeps a grid of object numbers in step with the records and answers which objects may meet an
 * area. sync() trims the counts, resizes each layer, then places the noted records or all of them;
 * a placement whose box changed is taken out of its old cells and filed in the new ones. The box
 * kept for each object must be exactly the one it was filed with, since it is the sole clue to
 * where its number lies. Queries see the records as of the last sync.
 */
#include "document/draw/drawindex.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace pinloft {

namespace {

constexpr int kCellShift = 8;               // cells of 256 document pixels
constexpr qint64 kFarOut = qint64(1) << 40; // beyond this, coordinates are not filed in cells
constexpr qint64 kWideCells = 32;           // an object spanning more cells per axis is "wide"
// A query spanning more cells than this walks every object instead.
constexpr qint64 kMostQueryCells = 1 << 14;

qint64 cellOf(qint64 v)
{
    return v >> kCellShift; // floor division, negative coordinates included
}

// Keeps the low 32 bits of each cell number, so cells 2^32 apart share a key. That merely adds
// candidates to a query, whose result may be a superset anyway.
quint64 cellKey(qint64 cx, qint64 cy)
{
    return (quint64(quint32(qint32(cx))) << 32) | quint32(qint32(cy));
}

// A wrapped sum would put the right edge left of the left one, and the object would count as empty
// and never be filed.
qint64 saturatedAdd(qint64 a, qint64 b)
{
    qint64 sum = 0;
    if (__builtin_add_overflow(a, b, &sum))
        return b > 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
    return sum;
}

// Bounding comes before the conversion to an integer. No object is lost by it, as those reaching
// beyond kFarOut are in the wide list.
qint64 cellFloor(double v)
{
    const double bounded = std::clamp(v, -double(kFarOut), double(kFarOut));
    return cellOf(qint64(std::floor(bounded)));
}

} // namespace

// Depends on the box alone, so unfile() takes the same route file() took. From left 0, a right
// edge of 8191 lies in cell 31 and is filed in cells; 8192 lies in cell 32 and is wide.
bool DrawIndex::Layer::wide(const Box &box)
{
    if (box.left < -kFarOut || box.top < -kFarOut || box.right > kFarOut || box.bottom > kFarOut)
        return true;
    return cellOf(box.right) - cellOf(box.left) >= kWideCells || cellOf(box.bottom) - cellOf(box.top) >= kWideCells;
}

void DrawIndex::Layer::file(qint32 n, const Box &box)
{
    // An empty box, which every new slot starts with, is filed nowhere; unfile() skips it
    // likewise.
    if (box.right < box.left || box.bottom < box.top)
        return;
    if (wide(box)) {
        m_wide.push_back(n);
        return;
    }
    if (m_reach.right < m_reach.left) {
        m_reach = box;
    } else {
        m_reach.left = std::min(m_reach.left, box.left);
        m_reach.top = std::min(m_reach.top, box.top);
        m_reach.right = std::max(m_reach.right, box.right);
        m_reach.bottom = std::max(m_reach.bottom, box.bottom);
    }
    for (qint64 cy = cellOf(box.top); cy <= cellOf(box.bottom); ++cy) {
        for (qint64 cx = cellOf(box.left); cx <= cellOf(box.right); ++cx)
            m_cells[cellKey(cx, cy)].push_back(n);
    }
}

// box must be the one n was filed with. Removal moves the last number into the gap, so lists lose
// their order and query() has to sort.
void DrawIndex::Layer::unfile(qint32 n, const Box &box)
{
    const auto drop = [n](std::vector<qint32> &list) {
        const auto at = std::find(list.begin(), list.end(), n);
        if (at != list.end()) {
            *at = list.back();
            list.pop_back();
        }
    };
    if (box.right < box.left || box.bottom < box.top)
        return;
    if (wide(box)) {
        drop(m_wide);
        return;
    }
    for (qint64 cy = cellOf(box.top); cy <= cellOf(box.bottom); ++cy) {
        for (qint64 cx = cellOf(box.left); cx <= cellOf(box.right); ++cx) {
            const auto cell = m_cells.find(cellKey(cx, cy));
            if (cell == m_cells.end())
                continue;
            drop(*cell);
            // Dropping empty cells keeps m_cells.size(), which query() uses as a limit, a count of
            // occupied cells.
            if (cell->empty())
                m_cells.erase(cell);
        }
    }
}

void DrawIndex::Layer::resize(qint64 count)
{
    count = std::max<qint64>(count, 0);
    if (count == 0) {
        // Everything goes: start afresh rather than unfiling one by one.
        m_boxes.assign(1, Box{});
        m_cells.clear();
        m_wide.clear();
        m_seen.clear();
        m_reach = Box{};
        return;
    }
    // Unfiling needs the old boxes, so it comes before they are cut off.
    for (qint64 n = this->count(); n > count; --n)
        unfile(qint32(n), m_boxes[size_t(n)]);
    m_boxes.resize(size_t(count) + 1);
    m_seen.resize(size_t(count) + 1, 0);
}

void DrawIndex::Layer::place(qint64 n, const Box &box)
{
    // n must lie within the count last given to resize().
    Box &filed = m_boxes[size_t(n)];
    // This makes a pass over unchanged records cheap: no cell is touched.
    if (filed == box)
        return;
    unfile(qint32(n), filed);
    filed = box;
    file(qint32(n), box);
}

void DrawIndex::Layer::query(const Area &area, std::vector<qint32> &out) const
{
    out.clear();
    // Written as a negation so that an area with a NaN edge also finds nothing.
    if (!(area.right >= area.left && area.bottom >= area.top))
        return;
    const qint64 left = cellFloor(area.left), right = cellFloor(area.right);
    const qint64 top = cellFloor(area.top), bottom = cellFloor(area.bottom);
    const qint64 most = std::max<qint64>(kMostQueryCells, m_cells.size());
    const qint64 columns = right - left + 1, rows = bottom - top + 1;
    const bool everything = area.left <= double(m_reach.left) && area.top <= double(m_reach.top)
                            && area.right >= double(m_reach.right) && area.bottom >= double(m_reach.bottom);
    // Columns and rows are checked singly first, which keeps their product from overflowing. The
    // limit is at least 16384 cells, for example 128 x 128, and rises with the number of occupied
    // cells.
    if (everything || columns > most || rows > most || columns * rows > most) {
        // Most of the sheet, or all of it (a whole view), is asked for: every filed object,
        // by number.
        for (qint64 n = 1; n <= count(); ++n) {
            const Box &b = m_boxes[size_t(n)];
            if (b.right >= b.left && b.bottom >= b.top)
                out.push_back(qint32(n));
        }
        return;
    }
    // Stamping each object with the query's number avoids clearing m_seen every time. On wrapping
    // to 0 the old stamps are wiped, since they could match new numbers; 0 stays the mark of an
    // object not yet returned.
    if (++m_query == 0) {
        std::fill(m_seen.begin(), m_seen.end(), 0);
        m_query = 1;
    }
    // An object filed in several cells is met several times but taken once.
    const auto take = [&](qint32 n) {
        if (m_seen[size_t(n)] != m_query) {
            m_seen[size_t(n)] = m_query;
            out.push_back(n);
        }
    };
    for (qint32 n : m_wide)
        take(n);
    for (qint64 cy = top; cy <= bottom; ++cy) {
        for (qint64 cx = left; cx <= right; ++cx) {
            const auto cell = m_cells.constFind(cellKey(cx, cy));
            if (cell == m_cells.cend())
                continue;
            for (qint32 n : *cell)
                take(n);
        }
    }
    std::sort(out.begin(), out.end());
}

template<class Place>
void DrawIndex::syncLayer(Layer &layer, qint64 count, const RecordChanges *changes, RecordChanges::Mark &mark,
                          Place place)
{
    // Read before the resize, to tell objects already filed from new ones.
    const qint64 filed = layer.count();
    layer.resize(count);
    if (changes && changes->changedSince(mark, m_changed)) {
        // With 10 filed, a count of 12 and notes on 3 and 11, this loop places 3 and the next one
        // 11 and 12. Notes beyond the count are of objects already unfiled.
        for (qint64 n : m_changed) {
            if (n >= 1 && n <= std::min(filed, count))
                place(n);
        }
        for (qint64 n = filed + 1; n <= count; ++n)
            place(n);
    } else {
        for (qint64 n = 1; n <= count; ++n)
            place(n);
    }
    mark = changes ? changes->mark() : RecordChanges::Mark{};
}

// Missing values and negative extents count as 0, so such a card is still filed, at least as a
// point.
void DrawIndex::placeItem(qint64 n, const ItemRecord &r)
{
    const qint64 x = r.x.value_or(0), y = r.y.value_or(0);
    m_items.place(n, Box{x, y, saturatedAdd(x, std::max<qint64>(r.w.value_or(0), 0)),
                         saturatedAdd(y, std::max<qint64>(r.h.value_or(0), 0))});
}

void DrawIndex::placeFigure(qint64 n, const FigureRecord &f)
{
    const qint64 x1 = f.x1.value_or(0), x2 = f.x2.value_or(0);
    const qint64 y1 = f.y1.value_or(0), y2 = f.y2.value_or(0);
    m_figures.place(n, Box{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)});
    // The clamp keeps the pen a valid index into the 1001 counts. The counts are updated even when
    // the box is unchanged: a pen going from 3 to 5 takes one off count 3 and adds one to count 5.
    const auto pen = qint16(std::clamp<qint64>(f.pen.value_or(0), 0, 1000));
    qint16 &filedPen = m_pens[size_t(n)];
    if (filedPen > 0)
        --m_penCounts[size_t(filedPen)];
    filedPen = pen;
    if (pen > 0)
        ++m_penCounts[size_t(pen)];
}

void DrawIndex::resizePens(qint64 count)
{
    // Figures beyond the count take their pens off the counts; new slots start without a pen.
    const size_t slots = size_t(count) + 1;
    for (size_t n = slots; n < m_pens.size(); ++n) {
        if (m_pens[n] > 0)
            --m_penCounts[size_t(m_pens[n])];
    }
    m_pens.resize(slots, 0);
}

void DrawIndex::sync(const ItemRecords &items, qint64 itemCount, const FigureRecords &figures, qint64 figureCount,
                     const RecordChanges *itemChanges, const RecordChanges *figureChanges)
{
    // Element 0 is unused, so a list of 5 elements allows numbers 1 to 4.
    itemCount = std::clamp<qint64>(itemCount, 0, items.size() - 1);
    figureCount = std::clamp<qint64>(figureCount, 0, figures.size() - 1);
    // A pass over every record spends most of its time fetching them from memory: each one is
    // asked for a few records ahead, so that the fetches overlap.
    constexpr qint64 kAhead = 8;
    const ItemRecord *itemData = items.constData();
    syncLayer(m_items, itemCount, itemChanges, m_itemMark, [&](qint64 n) {
        if (n + kAhead <= itemCount) {
            __builtin_prefetch(&itemData[n + kAhead].x);
            __builtin_prefetch(&itemData[n + kAhead].h);
        }
        placeItem(n, itemData[n]);
    });
    // Must precede the figures' pass, as placeFigure() writes to the pen slot of each number.
    resizePens(figureCount);
    const FigureRecord *figureData = figures.constData();
    syncLayer(m_figures, figureCount, figureChanges, m_figureMark, [&](qint64 n) {
        if (n + kAhead <= figureCount) {
            __builtin_prefetch(&figureData[n + kAhead].x1);
            __builtin_prefetch(&figureData[n + kAhead].pen);
        }
        placeFigure(n, figureData[n]);
    });
}

// Counting figures per width lets the answer drop when the widest one goes, without a walk over
// the figures.
qint64 DrawIndex::widestPen() const
{
    for (qint64 pen = 1000; pen > 0; --pen) {
        if (m_penCounts[size_t(pen)] > 0)
            return pen;
    }
    return 0;
}

void DrawIndex::items(const Area &area, std::vector<qint32> &out) const
{
    m_items.query(area, out);
}

void DrawIndex::figures(const Area &area, std::vector<qint32> &out) const
{
    m_figures.query(area, out);
}

} // namespace pinloft
