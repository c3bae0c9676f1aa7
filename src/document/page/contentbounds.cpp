/*
 * Finds the rectangle a PDF page covers by growing an area point by point over cards and figures.
 * The page overload passes on the page's own records and counts, and pdfPageArea uses that result
 * only for an unbounded sheet. Sides that come out without length are then filled from the sheet
 * size.
 */
#include "document/page/contentbounds.h"

#include "common/docprefs.h"
#include "document/page/page.h"

namespace pinloft {

namespace {

bool isItemKind(const QString &kind)
{
    static const QStringList kinds{QStringLiteral("text"),     QStringLiteral("textFile"), QStringLiteral("pict"),
                                   QStringLiteral("pictFile"), QStringLiteral("tbloFile"), QStringLiteral("webFile"),
                                   QStringLiteral("mailFile"), QStringLiteral("child"),    QStringLiteral("binder")};
    // The match is exact and case-sensitive, so "del", an empty kind and a kind not listed are all
    // left out of the area.
    return kinds.contains(kind);
}

bool isFigureKind(const QString &kind)
{
    static const QStringList kinds{QStringLiteral("line"), QStringLiteral("lineTE"), QStringLiteral("lineTB"),
                                   QStringLiteral("rect"), QStringLiteral("oval")};
    return kinds.contains(kind);
}

// Each point is tested against all four edges, so the two corners of a box or ends of a line may
// come in either order.
void takeIn(DocArea &area, qint64 x, qint64 y)
{
    area.left = qMin(area.left, x);
    area.right = qMax(area.right, x);
    area.top = qMin(area.top, y);
    area.bottom = qMax(area.bottom, y);
}

} // namespace

DocArea SaveExportPDFNSX2(const ItemRecords &items, qint64 itemCount, const FigureRecords &figures,
                          qint64 figureCount)
{
    // The area starts as the single point 0,0, which keeps the origin inside: one card at 100,50
    // sized 30 by 20 gives 0,0 to 130,70.
    DocArea area;
    // Caps the count at the last index in the list; an empty list gives -1 and the loop does not
    // run.
    const qint64 lastItem = qMin<qint64>(itemCount, items.size() - 1);
    for (qint64 n = 1; n <= lastItem; ++n) {
        const ItemRecord &item = items[n];
        if (!isItemKind(item.kind.value_or(QString())))
            continue;
        const qint64 x = item.x.value_or(0);
        const qint64 y = item.y.value_or(0);
        takeIn(area, x, y);
        takeIn(area, x + item.w.value_or(0), y + item.h.value_or(0));
    }
    const qint64 lastFigure = qMin<qint64>(figureCount, figures.size() - 1);
    for (qint64 n = 1; n <= lastFigure; ++n) {
        const FigureRecord &f = figures[n];
        if (!isFigureKind(f.kind.value_or(QString())))
            continue;
        takeIn(area, f.x1.value_or(0), f.y1.value_or(0));
        takeIn(area, f.x2.value_or(0), f.y2.value_or(0));
    }
    return area;
}

DocArea SaveExportPDFNSX2(const Page &page)
{
    return SaveExportPDFNSX2(page.pCItem, page.pCIcnt, page.pDItem, page.pDIcnt);
}

DocArea pdfPageArea(const Page &page)
{
    const qint64 sheetWidth = qMax<qint64>(1, page.pPref[docpref::SheetWidth]);
    const qint64 sheetHeight = qMax<qint64>(1, page.pPref[docpref::SheetHeight]);
    DocArea area{0, 0, sheetWidth, sheetHeight};
    if (page.pPref[docpref::Paper] == docpref::PaperUnbounded)
        area = SaveExportPDFNSX2(page);
    // Each side is filled on its own: a lone line from 0,0 to 50,0 keeps its width of 50 and takes
    // only the sheet's height.
    if (area.width() < 1)
        area.right = area.left + sheetWidth;
    if (area.height() < 1)
        area.bottom = area.top + sheetHeight;
    return area;
}

} // namespace pinloft
