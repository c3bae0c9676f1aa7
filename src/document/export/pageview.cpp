#include "document/export/pageview.h"

#include "common/drawntext.h"

#include "document/draw/drawcanvas.h"

#include <QPainter>

#include <cmath>

namespace pinloft {

void ImageDraw(QPainter &g, const PageSnapshot &doc, const PageViewFrame &frame, KeptCardFont *font)
{
    if (frame.size.isEmpty())
        return;
    g.save();
    g.setClipRect(QRectF(QPointF(0, 0), frame.size), Qt::IntersectClip);
    // What the pass draws sets a pen of its own where it strokes; a PDF page writes the
    // painter's pen with every change of its state, and one like the text's (cosmetic) is
    // then not written again for each card's text.
    g.setPen(QPen(Qt::black, 0));
    // The pass works in whole document pixels; a fraction of the view's corner (margins in
    // points) is taken up by the painter.
    const double ox = std::floor(frame.documentAtView.x());
    const double oy = std::floor(frame.documentAtView.y());
    g.translate(ox - frame.documentAtView.x(), oy - frame.documentAtView.y());
    const qint64 width = qint64(std::ceil(frame.size.width())) + 1;
    const qint64 height = qint64(std::ceil(frame.size.height())) + 1;
    DrawDoc view = doc.drawDoc();
    view.font = font;
    DrawCanvas2(view, g, view.pGrid, qint64(ox), qint64(oy), width, height, 1.0);
    g.restore();
}

void HeadFootDraw(QPainter &g, const HeaderFooterTexts &texts, const QSizeF &viewSize)
{
    if (texts.empty())
        return;
    const double w = viewSize.width();
    const double h = viewSize.height();
    QFont font;
    font.setPixelSize(9);
    // No ligatures: the texts of a PDF page read back as they were written.
    font.setStyleStrategy(QFont::PreferNoShaping);
    g.save();
    g.setFont(font);
    g.setPen(QColor(0, 0, 0));
    const QRectF header(10, 3, w - 20, 22);
    const QRectF footer(0, h - 18, w, 22);
    const auto draw = [&g](const QRectF &box, int flags, const QString &text) {
        if (text.isEmpty())
            return;
        noteDrawnText(&g, text);
        g.drawText(box, flags | Qt::AlignTop | Qt::TextWordWrap, text);
    };
    draw(header, Qt::AlignLeft, texts.left);
    draw(header, Qt::AlignRight, texts.right);
    draw(footer, Qt::AlignHCenter, texts.footer);
    g.restore();
}

void DrawRect(QPainter &g, const PageSnapshot &doc, const PageViewFrame &frame, const HeaderFooterTexts &texts,
              KeptCardFont *font)
{
    ImageDraw(g, doc, frame, font);
    HeadFootDraw(g, texts, frame.size);
}

} // namespace pinloft
