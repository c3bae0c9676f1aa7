#include "document/page/drawpage.h"

#include "common/appsettings.h"
#include "common/printdialog.h"
#include "document/draw/drawcanvas.h"
#include "document/page/page.h"
#include "document/page/printarea.h"

#include <QPaintDevice>
#include <QPainter>

namespace pinloft {

DrawDoc drawDocOf(const Page &page, KeptDrawing kept)
{
    DrawDoc doc;
    doc.pCItem = &page.pCItem.list();
    doc.pDItem = &page.pDItem.list();
    doc.itemChanges = &page.pCItem.changes();
    doc.figureChanges = &page.pDItem.changes();
    doc.pGroup = &page.pGroup;
    doc.pCIcnt = page.pCIcnt;
    doc.pDIcnt = page.pDIcnt;
    doc.settings = DrawSettings::fromPref(page.pPref, page.pPrefS);
    doc.pGrid = page.pGrid;
    doc.pParea = page.pParea;
    if (kept == KeptDrawing::Used)
        doc.cache = page.pDrawCache.get();
    // Read afresh at every paint: a changed page setup, setting or clock shows at once.
    if (page.pParea)
        doc.printArea = printAreaOverlay(page, gPrintDialog().printInfo, QDateTime::currentDateTime());
    // The grid and whole-view greys come from the colour table once start-up has filled it.
    const auto &gClr = gAppSettings().gClr;
    if (gClr[12] != 0 || gClr[13] != 0) {
        doc.settings.gridColour = gClr[12];
        doc.settings.wholeViewColour = gClr[13];
    }
    return doc;
}

void DrawCanvas2(const Page &page, QPainter &painter, const PageDrawArea &area, KeptDrawing kept)
{
    const QPaintDevice *device = painter.device();
    const qint64 width = device ? device->width() : 0;
    const qint64 height = device ? device->height() : 0;
    DrawDoc doc = drawDocOf(page, kept);
    doc.picturesAtShownSize = true; // the preview: a fifth of each picture is all it shows
    DrawCanvas2(doc, painter, area.grid, area.originX, area.originY, width, height, area.scale);
}

} // namespace pinloft
