#pragma once
// The layout grid of the table mode: the page cut along every edge of its cards into columns
// and rows, each grid cell owned by the topmost unlocked card covering it or by nobody, and
// the cells of one card merged into one table cell with its column and row span.
#include "document/model/records.h"

#include <atomic>
#include <vector>

namespace pinloft {

struct HtmlGridCell {
    qint64 item = 0;    // the owning card's number; 0 for the background
    qint64 colspan = 1; // grid columns and rows the table cell covers, from its top-left cell
    qint64 rowspan = 1;
    bool covered = false; // under the span of a cell to the left or above: no cell of its own
    friend bool operator==(const HtmlGridCell &, const HtmlGridCell &) = default;
};

struct HtmlTableGrid {
    std::vector<qint64> cutX; // ascending distinct cut lines, relative to the page's corner
    std::vector<qint64> cutY;
    std::vector<HtmlGridCell> cells; // column-major would do as well; row-major here

    qint64 columns() const { return qint64(cutX.size()) - 1; }
    qint64 rows() const { return qint64(cutY.size()) - 1; }
    // Columns and rows counted from 1.
    HtmlGridCell &at(qint64 col, qint64 row) { return cells[size_t((row - 1) * columns() + (col - 1))]; }
    const HtmlGridCell &at(qint64 col, qint64 row) const
    {
        return cells[size_t((row - 1) * columns() + (col - 1))];
    }
};

// The kinds of card that take part in the grid.
bool isHtmlGridKind(const QString &kind);

// The grid of the page (width by height from the document point left, top). The merges stop
// early when cancel turns true; the grid is whole either way.
HtmlTableGrid buildHtmlTableGrid(const ItemRecords &items, qint64 count, qint64 left, qint64 top, qint64 width,
                                 qint64 height, const std::atomic<bool> *cancel = nullptr);

} // namespace pinloft
