// The table picture: its size, the heading row, the cells and the frame and grid lines.
#include "output/tablefile.h"
#include "output/tablepaint.h"

#include "common/globals.h"
#include "common/styledtext.h"
#include "common/trace.h"

#include <QFontMetricsF>

#include <cmath>

namespace pinloft {

using namespace tablepaint;

QString Tabulo::cellFontName() const
{
    return gStyleSetFnameCocoa(prefS(0));
}

void Tabulo::GenFontDescent(const QString &fontName, qint64 fontSize, qint64 &rowHeight, qint64 &descent)
{
    const QFontMetricsF metrics(font(fontName, fontSize));
    // An ascent of 11.6 and a line spacing of 14.5 give a row of 16 and a descent of -5, the
    // ascent less the row height.
    rowHeight = qint64(std::trunc(metrics.lineSpacing())) + 2;
    descent = qint64(std::trunc(metrics.ascent())) - rowHeight;
}

QImage Tabulo::DrawList() const
{
    qint64 rowHeight = 0;
    qint64 descent = 0;
    GenFontDescent(cellFontName(), pref(50), rowHeight, descent);
    const qint64 w = pTotWidth + 1;
    // The extra pixel holds the closing line: 3 rows of 16 under a heading of 20 give h = 69, with
    // the bottom line at y = 68.
    const qint64 h = rows() * rowHeight + pHeadH + 1;
    // The sides are checked before the product, so w * h is formed only from bounded values; a
    // failed check returns a null image.
    if (w < 1 || h < 1 || w > kMaxPictureSide || h > kMaxPictureSide || w * h > kMaxPicturePixels) {
        TRACE(QStringLiteral("Tabulo: table picture too large"));
        return QImage();
    }
    QImage picture = scratch(w, h);
    QPainter g(&picture);
    DrawHead(g, picture.size(), pHeadH);
    DrawCell(g, picture.size(), rowHeight, descent);

    // Lines come after the heading, whose opaque copies would otherwise paint over them.
    const QColor black(0, 0, 0);
    line(g, 0, 0, w, 0, black);
    line(g, 0, 0, 0, h, black);
    line(g, w - 1, 0, w - 1, h - 1, black);
    line(g, 0, h - 1, w - 1, h - 1, black);
    line(g, 0, pHeadH, w, pHeadH, black);
    qint64 x = 0;
    for (qint64 i = 0; i < columns(); ++i) {
        // x becomes the column's right edge: widths 50 and 30 give 50, then 80.
        x += pColumnWidth[i];
        line(g, x, 2, x, pHeadH - 2, black);
        DrawBreakLine(g, picture.size(), x, pHeadH);
    }
    for (qint64 r = 0; r < rows(); ++r)
        DrawBreakLine(g, picture.size(), 0, pHeadH + r * rowHeight);
    return picture;
}

// Draws dashes of two pixels with a one-pixel gap, as line() includes both ends and k steps by 3.
// An x of 0 selects a horizontal line across the full width; other values give a vertical one from
// y down, clipped at the picture's edge.
void Tabulo::DrawBreakLine(QPainter &g, QSize picture, qint64 x, qint64 y)
{
    const QColor black(0, 0, 0);
    if (x == 0) {
        for (qint64 k = 0; k <= picture.width(); k += 3)
            line(g, k, y, k + 1, y, black);
    } else {
        for (qint64 k = 0; k <= picture.height(); k += 3)
            line(g, x, y + k, x, y + k + 1, black);
    }
}

void Tabulo::DrawHead(QPainter &g, QSize picture, qint64 headingHeight) const
{
    const QFont headingFont = font(gDefFont, 12);
    const QFontMetricsF metrics(headingFont);
    const qint64 m = pHmargin;
    qint64 x0 = 0;
    for (qint64 i = 0; i < columns(); ++i) {
        const qint64 cw = pColumnWidth[i];
        const QString text = tabuloText(pHeading[i]);
        // The stored bytes carry no encoding; their converted text is what is drawn.
        const qint64 w = qint64(std::trunc(metrics.horizontalAdvance(text)));
        QRect from;
        QPoint to;
        // A heading that fits is centred, the margin cancelling out: x0 = 100, cw = 80, w = 30 and
        // m = 4 copy to x = 125.
        if (w + 2 * m < cw) {
            from = QRect(0, 0, int(w), int(headingHeight));
            to = QPoint(int(std::trunc(double(x0 + m) + cw / 2.0 - w / 2.0 - double(m))), 0);
        } else {
            // A wider heading loses both ends equally: cw = 40, m = 4 and w = 60 show 32 pixels
            // taken from x = 14.
            const qint64 v = cw - 2 * m;
            from = QRect(int(std::trunc((w - v) / 2.0)), 0, int(v), int(headingHeight));
            to = QPoint(int(x0 + m), 0);
        }
        // An empty heading, or a column no wider than its two margins, leaves no valid rectangle
        // and draws nothing.
        if (from.isValid()) {
            // As wide as the table picture, or as far as the copied part reaches if less.
            QImage area = scratch(qMin<qint64>(picture.width(), qMax(0, from.right()) + 1), headingHeight);
            {
                QPainter a(&area);
                a.setFont(headingFont);
                a.setPen(QColor(0, 0, 0));
                a.drawText(QPointF(0, double(headingHeight - 5)), text);
            }
            copyArea(g, area, from, to);
        }
        x0 += cw;
    }
}

} // namespace pinloft
