#include "document/draw/pdfcardclip.h"

#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>

namespace pinloft {

namespace {

// Whether r lies within page with a unit to spare on every side: the page's edge, where a
// renderer's clip may cover a pixel in part, then touches nothing r holds.
bool within(const QRectF &page, const QRect &r)
{
    return !r.isEmpty() && page.adjusted(1, 1, -1, -1).contains(QRectF(r));
}

} // namespace

PdfCardClip::PdfCardClip(QPainter &g) : m_g(g), m_pen(g.pen())
{
    const QPaintEngine *engine = g.paintEngine();
    if (!engine || engine->type() != QPaintEngine::Pdf || !g.hasClipping())
        return;
    const QRectF clip = g.clipBoundingRect();
    QPainterPath sole;
    sole.addRect(clip);
    if (g.clipPath() == sole)
        m_page = clip;
}

PdfCardClip::~PdfCardClip()
{
    restore();
}

void PdfCardClip::beginCard(const QRect &box)
{
    m_cardWithin = m_page && within(*m_page, box);
    if (!m_cardWithin)
        restore();
}

bool PdfCardClip::clipText(const QRect &inner)
{
    if (!m_page || !within(*m_page, inner)) {
        restore();
        return false;
    }
    // Within the page's clip the card's clip alone cuts what the two cut. The pen the text
    // is drawn with goes into the same change of the page's state.
    if (m_cardWithin)
        m_g.setPen(QPen(Qt::black, 0));
    m_g.setClipRect(inner, Qt::ReplaceClip);
    return true;
}

void PdfCardClip::endText()
{
    if (m_cardWithin) {
        // The card's frame and the next card's background are fills: no pen, set with the
        // clip in one change of the page's state.
        m_g.setPen(Qt::NoPen);
        m_g.setClipping(false);
        m_off = true;
    } else {
        m_g.setClipRect(*m_page, Qt::ReplaceClip);
    }
}

void PdfCardClip::restore()
{
    if (!m_off)
        return;
    m_g.setPen(m_pen);
    m_g.setClipRect(*m_page, Qt::ReplaceClip);
    m_off = false;
}

} // namespace pinloft
