/*
 * Paints documents onto a paged device through one QPainter, opened by the first page and kept
 * until finish().
 */
#include "document/export/printjob.h"

#include <QPagedPaintDevice>
#include <QPainter>

namespace pinloft {

PrintJob::PrintJob(QPagedPaintDevice &device, const QPageLayout &layout, bool keepText)
    : m_device(device), m_layout(layout)
{
    if (keepText)
        m_watch.emplace(&device, m_drawn);
}

// Ends a job that was not finished, so the device must still exist here. The result is lost: call
// finish() first to learn of a failure.
PrintJob::~PrintJob()
{
    finish();
}

bool PrintJob::printDocument(const Page &page, const HeaderFooterTexts &texts)
{
    return printSnapshot(PageSnapshot::of(page), printPlacement(page, m_layout), texts);
}

bool PrintJob::printSnapshot(const PageSnapshot &doc, const PrintPlacement &placement, const HeaderFooterTexts &texts)
{
    // Beginning to paint already opens the first page, so newPage() is for later ones; calling it
    // here too would leave a blank sheet.
    if (!m_painter) {
        m_painter = std::make_unique<QPainter>();
        if (!m_painter->begin(&m_device)) {
            m_painter.reset();
            return false;
        }
    } else if (!m_device.newPage()) {
        return false;
    }
    ++m_pages;
    if (m_watch)
        m_drawn.beginPage();
    QPainter &g = *m_painter;
    // The scale and shift must not carry over to the next page, which shares this painter. At 144
    // dpi the scale is 144 / 72 = 2 device units per point, and the shift after it is in points.
    g.save();
    // One painter unit per point, from the paper's corner.
    g.scale(double(m_device.logicalDpiX()) / 72.0, double(m_device.logicalDpiY()) / 72.0);
    g.translate(placement.viewOnPaper.topLeft());
    DrawRect(g, doc, PageViewFrame{placement.documentAtView, placement.viewOnPaper.size()}, texts, &m_font);
    g.restore();
    return true;
}

bool PrintJob::finish()
{
    if (!m_painter)
        return true;
    const bool ended = m_painter->end();
    // Without a painter, a second call, such as the destructor's, returns true and does nothing.
    m_painter.reset();
    return ended;
}

} // namespace pinloft
