/*
 * Copies a page's records, counts, drawing settings and grid flag, then offers that copy to the
 * drawing pass.
 */
#include "document/page/pagesnapshot.h"

#include "document/page/drawpage.h"
#include "document/page/page.h"

namespace pinloft {

PageSnapshot PageSnapshot::of(const Page &page)
{
    PageSnapshot s;
    s.items = page.pCItem;
    s.figures = page.pDItem;
    s.groups = page.pGroup;
    s.itemCount = page.pCIcnt;
    s.figureCount = page.pDIcnt;
    s.settings = drawDocOf(page, KeptDrawing::None).settings;
    s.grid = page.pGrid;
    return s;
}

DrawDoc PageSnapshot::drawDoc() const
{
    DrawDoc doc;
    // These pointers lead into this snapshot, so it must outlive doc and not be moved meanwhile.
    doc.pCItem = &items;
    doc.pDItem = &figures;
    doc.pGroup = &groups;
    doc.pCIcnt = itemCount;
    doc.pDIcnt = figureCount;
    doc.settings = settings;
    doc.pGrid = grid;
    doc.printing = true;
    return doc;
}

} // namespace pinloft
