/*
 * Works out which rectangle of the paper prints and which document point lies at its corner. The
 * page's paper and size settings choose a mode, and the mode with the page layout gives the
 * placement. The overlay takes its frame from that same placement and adds the header and footer
 * texts.
 */
#include "document/page/printarea.h"

#include "common/docprefs.h"
#include "document/page/headerfooter.h"
#include "document/page/page.h"


namespace pinloft {

SheetSizeMode sheetSizeMode(qint64 paper, qint64 sizeMode)
{
    if (paper == docpref::PaperUnbounded)
        return SheetSizeMode::Unbounded;
    return sizeMode == 0 ? SheetSizeMode::PageSetupFirst : SheetSizeMode::OwnSize;
}

PrintPlacement printPlacement(SheetSizeMode mode, qint64 sheetWidth, qint64 sheetHeight, const QPageLayout &layout)
{
    const QRectF paper = layout.fullRectPoints();
    const QMarginsF m = layout.margins(QPageLayout::Point);
    PrintPlacement p;
    if (mode == SheetSizeMode::PageSetupFirst) {
        // The stored sheet size is used as it is, not cut to the space within the margins.
        p.viewOnPaper = QRectF(m.left(), m.top(), double(sheetWidth), double(sheetHeight));
        p.documentAtView = QPointF(0, 0);
    } else {
        p.viewOnPaper = QRectF(m.left(), m.top(), paper.width() - m.left() - m.right(),
                               paper.height() - m.top() - m.bottom());
        // With margins of 36 on 595 x 842 paper, the view is 523 x 770 and starts at document
        // point (36, 36).
        p.documentAtView = p.viewOnPaper.topLeft();
    }
    return p;
}

PrintPlacement printPlacement(const Page &page, const QPageLayout &layout)
{
    return printPlacement(sheetSizeMode(page.pPref[docpref::Paper], page.pPref[docpref::SizeMode]),
                          page.pPref[docpref::SheetWidth], page.pPref[docpref::SheetHeight], layout);
}

PrintAreaOverlay printAreaOverlay(const Page &page, const QPageLayout &layout, const QDateTime &now)
{
    const HeaderFooterTexts texts = headerFooterTexts(page, printTitle(page), now);
    return {printPlacement(page, layout).documentArea(), texts.left, texts.right, texts.footer};
}

} // namespace pinloft
