/*
 * Works out which rectangle of a document lands on the paper and draws it as a red frame with its
 * labels. The paper setting and size mode choose a mode, the mode and the page layout give a
 * placement, and the placement's document area joins the header and footer texts in an overlay.
 * Drawing needs nothing but that overlay, so page and layout may change between the two steps.
 */
#include "document/printarea.h"

#include "common/docprefs.h"
#include "document/drawgeom.h"
#include "document/drawitem.h"
#include "document/headerfooter.h"
#include "document/page.h"

#include <QFontMetricsF>
#include <QPainter>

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
    // With margins of 36 and a sheet of 500 x 700, the view is (36, 36, 500, 700) and the document
    // area is (0, 0, 500, 700): the margins move the sheet on the paper but take nothing from it.
    if (mode == SheetSizeMode::PageSetupFirst) {
        p.viewOnPaper = QRectF(m.left(), m.top(), double(sheetWidth), double(sheetHeight));
        p.documentAtView = QPointF(0, 0);
    } else {
        // On paper of 595 x 842 with margins of 36, the view is 523 x 770 at (36, 36). The
        // document area starts at (36, 36) too, so whatever lies within the margins is not
        // printed.
        p.viewOnPaper = QRectF(m.left(), m.top(), paper.width() - m.left() - m.right(),
                               paper.height() - m.top() - m.bottom());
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

void DrawCanvasPrintRect(const PrintAreaOverlay &overlay, QPainter &g, qint64 xOffset, qint64 yOffset, double scale)
{
    const QRectF &a = overlay.area;
    const double x = (a.x() - double(xOffset)) * scale;
    const double y = (a.y() - double(yOffset)) * scale;
    const double width = a.width() * scale;
    const double height = a.height() * scale;
    const QColor red(255, 0, 0);
    g.save();
    g.setPen(red);
    drawInnerFrame(g, QRect(int(gTruncPixel(x)), int(gTruncPixel(y)), int(gTruncPixel(width)), int(gTruncPixel(height))));

    // Neither the font size nor the label offsets are multiplied by scale, so the labels keep
    // their size in target pixels while the frame grows and shrinks.
    QFont font(QStringLiteral("Osaka"));
    font.setPixelSize(10);
    g.setFont(font);
    const QFontMetricsF metrics(font);
    if (!overlay.title.isEmpty())
        g.drawText(QPointF(x + 8, y + 13), overlay.title);
    if (!overlay.date.isEmpty())
        g.drawText(QPointF(x + width - metrics.horizontalAdvance(overlay.date) - 4, y + 13), overlay.date);
    if (!overlay.footer.isEmpty())
        g.drawText(QPointF(x + width / 2 - metrics.horizontalAdvance(overlay.footer) / 2 + 1, y + height - 5),
                   overlay.footer);
    g.restore();
}

} // namespace pinloft
