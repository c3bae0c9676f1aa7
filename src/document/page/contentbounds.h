#pragma once
// The area of a document that its PDF page shows: the sheet for a sheet of fixed size, the
// rectangle that holds the origin and every object for an unbounded sheet.
#include "document/model/records.h"

namespace pinloft {

class Page;

// A document area by its edges, in document pixels.
struct DocArea {
    qint64 left = 0;
    qint64 top = 0;
    qint64 right = 0;
    qint64 bottom = 0;

    qint64 width() const { return right - left; }
    qint64 height() const { return bottom - top; }
    friend bool operator==(const DocArea &, const DocArea &) = default;
};

// The smallest area that holds the document origin, the box of every card and both end points
// of every figure, whatever group, lock or pen they have; deleted slots do not count.
DocArea SaveExportPDFNSX2(const ItemRecords &items, qint64 itemCount, const FigureRecords &figures,
                          qint64 figureCount);
DocArea SaveExportPDFNSX2(const Page &page);

// The area of the document's PDF page. A side of no length (an empty unbounded sheet, a sheet
// whose size is 0) takes the sheet's side, at least one point, so the page is never empty.
DocArea pdfPageArea(const Page &page);

} // namespace pinloft
