/*
 * Builds the table grid in four passes: card edges become cut lines, cards claim the cells between
 * them, each row is merged sideways, and the columns are then merged downwards. The order matters,
 * because claiming looks edges up in the finished cuts and the downward merge compares the spans
 * and covered marks left by the sideways one.
 */
#include "document/export/htmltablegrid.h"

#include <QStringList>

#include <algorithm>

namespace pinloft {

namespace {

struct Box {
    qint64 left, top, right, bottom;
};

Box boxOf(const ItemRecord &item, qint64 left, qint64 top)
{
    const qint64 x = item.x.value_or(0) - left;
    const qint64 y = item.y.value_or(0) - top;
    // A negative size counts as zero, so right and bottom do not fall before left and top.
    return {x, y, x + std::max<qint64>(0, item.w.value_or(0)), y + std::max<qint64>(0, item.h.value_or(0))};
}

std::vector<qint64> distinct(std::vector<qint64> edges)
{
    // Sorted first because unique drops only equal neighbours: 0, 100, 40, 40 becomes 0, 40, 100.
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    return edges;
}

// The 1-based grid columns (or rows) from edge a to edge b, both cut lines.
std::pair<qint64, qint64> span(const std::vector<qint64> &cuts, qint64 a, qint64 b)
{
    // With cuts 0, 40, 100, 160, a card from 40 to 160 finds indexes 1 and 3 and gets columns 2 to
    // 3. Equal edges give a last below the first, so a card without width claims nothing.
    const auto first = std::lower_bound(cuts.begin(), cuts.end(), a) - cuts.begin();
    const auto last = std::lower_bound(cuts.begin(), cuts.end(), b) - cuts.begin();
    return {first + 1, last};
}

bool stop(const std::atomic<bool> *cancel)
{
    return cancel && cancel->load();
}

} // namespace

bool isHtmlGridKind(const QString &kind)
{
    static const QStringList kinds{QStringLiteral("text"),     QStringLiteral("textFile"), QStringLiteral("pict"),
                                   QStringLiteral("pictFile"), QStringLiteral("tbloFile"), QStringLiteral("webFile"),
                                   QStringLiteral("mailFile"), QStringLiteral("child"),    QStringLiteral("binder")};
    return kinds.contains(kind);
}

HtmlTableGrid buildHtmlTableGrid(const ItemRecords &items, qint64 count, qint64 left, qint64 top, qint64 width,
                                 qint64 height, const std::atomic<bool> *cancel)
{
    // Cards are numbered from 1 and entry 0 is skipped; the smaller bound keeps the index inside
    // the list when count is larger.
    const qint64 last = std::min<qint64>(count, items.size() - 1);
    // The page's own edges are always in, so a page without cards still yields one background cell
    // if it has a size.
    std::vector<qint64> edgeX{0, std::max<qint64>(0, width)};
    std::vector<qint64> edgeY{0, std::max<qint64>(0, height)};
    for (qint64 k = 1; k <= last; ++k) {
        if (!isHtmlGridKind(items[k].kind.value_or(QString())))
            continue;
        const Box b = boxOf(items[k], left, top);
        // Locked cards add cut lines too, though they claim no cells below.
        edgeX.insert(edgeX.end(), {b.left, b.right});
        edgeY.insert(edgeY.end(), {b.top, b.bottom});
    }
    HtmlTableGrid grid;
    grid.cutX = distinct(std::move(edgeX));
    grid.cutY = distinct(std::move(edgeY));
    const qint64 nX = grid.columns();
    const qint64 nY = grid.rows();
    grid.cells.assign(size_t(std::max<qint64>(0, nX) * std::max<qint64>(0, nY)), HtmlGridCell{});

    // Ownership: later cards lie above earlier ones, so they are marked later.
    for (qint64 k = 1; k <= last; ++k) {
        const ItemRecord &item = items[k];
        if (item.locked.value_or(false) || !isHtmlGridKind(item.kind.value_or(QString())))
            continue;
        const Box b = boxOf(item, left, top);
        const auto [c1, c2] = span(grid.cutX, b.left, b.right);
        const auto [r1, r2] = span(grid.cutY, b.top, b.bottom);
        for (qint64 r = r1; r <= r2; ++r)
            for (qint64 c = c1; c <= c2; ++c)
                grid.at(c, r).item = k;
    }

    // One card's cells side by side become one cell; then cells of the same card and width in
    // consecutive rows.
    for (qint64 r = 1; r <= nY && !stop(cancel); ++r) {
        // Owners 5 5 0 5 become a cell with colspan 2, one covered cell, a background cell and a
        // separate cell for 5. Background cells are left single here.
        for (qint64 c = 1; c <= nX;) {
            HtmlGridCell &anchor = grid.at(c, r);
            qint64 d = c + 1;
            if (anchor.item > 0) {
                while (d <= nX && grid.at(d, r).item == anchor.item) {
                    grid.at(d, r).covered = true;
                    ++d;
                }
                anchor.colspan = d - c;
            }
            c = d;
        }
    }
    for (qint64 c = 1; c <= nX && !stop(cancel); ++c) {
        for (qint64 r = 1; r <= nY;) {
            HtmlGridCell &anchor = grid.at(c, r);
            qint64 s = r + 1;
            if (anchor.item > 0 && !anchor.covered) {
                while (s <= nY) {
                    HtmlGridCell &below = grid.at(c, s);
                    // The widths must match for the merged block to stay a rectangle. A card three
                    // columns wide in one row and two in the next, partly hidden by a later card,
                    // remains two table cells.
                    if (below.item != anchor.item || below.covered || below.colspan != anchor.colspan)
                        break;
                    below.covered = true;
                    ++s;
                }
                anchor.rowspan = s - r;
            }
            r = s;
        }
    }
    return grid;
}

} // namespace pinloft
