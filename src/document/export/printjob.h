#pragma once
// One print job: documents printed one after the other onto one paged device (a printer, or
// a PDF writer standing in for one), each on a page of its own, placed by the rule of
// printarea.h on the paper of the job's page layout.
#include "common/drawntext.h"
#include "document/draw/cardfont.h"
#include "document/page/headerfooter.h"
#include "document/export/pageview.h"
#include "document/page/printarea.h"

#include <QPageLayout>

#include <memory>
#include <optional>

class QPagedPaintDevice;
class QPainter;

namespace pinloft {

class Page;

class PrintJob
{
public:
    // The device's painter must have its origin at the paper's corner (a printer in full-page
    // mode, a writer without margins); layout gives the paper and the margins that place the
    // documents. With keepText the text drawn is kept for a PDF's text layer (pdftextlayer.h),
    // which the PDF must then be given: upright characters set off their place in vertical
    // columns are drawn in their place, for that layer's fonts to set them off.
    PrintJob(QPagedPaintDevice &device, const QPageLayout &layout, bool keepText = false);
    ~PrintJob();
    PrintJob(const PrintJob &) = delete;
    PrintJob &operator=(const PrintJob &) = delete;

    // Prints the document on the next page; false when the device could not take it.
    bool printDocument(const Page &page, const HeaderFooterTexts &texts);
    bool printSnapshot(const PageSnapshot &doc, const PrintPlacement &placement, const HeaderFooterTexts &texts);
    // Ends the job; false when the device reported a failure. A job without pages prints
    // nothing.
    bool finish();
    int pageCount() const { return m_pages; }
    // The text drawn on the job's pages, for the text layer of a PDF made of them.
    const DrawnText &drawnText() const { return m_drawn; }

private:
    QPagedPaintDevice &m_device;
    DrawnText m_drawn;
    std::optional<DrawnTextScope> m_watch;
    QPageLayout m_layout;
    std::unique_ptr<QPainter> m_painter;
    // The cards' document font, made once for the pages of documents that share it.
    KeptCardFont m_font;
    int m_pages = 0;
};

} // namespace pinloft
