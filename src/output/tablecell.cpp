// The body cells of the table picture: text on one line, cut to its column, in four
// alignments, or a check box. A text too wide for a column aligned to the right keeps its end.
#include "output/tablefile.h"
#include "output/tablepaint.h"

#include "common/bundleimages.h"
#include "common/conversions.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

namespace pinloft {

using namespace tablepaint;

namespace {

struct CellPlace {
    qint64 row = 0;
    qint64 column = 0;
    qint64 left = 0;     // L: the column's left edge
    qint64 top = 0;      // t: the row's position, heading not included
    qint64 rowHeight = 0;
    qint64 descent = 0;
};

} // namespace

void Tabulo::DrawCell(QPainter &g, QSize picture, qint64 rowHeight, qint64 descent) const
{
    const QString fontName = cellFontName();
    const qint64 s = pixelSize(pref(50));
    const qint64 m = pHmargin;

    const auto drawOne = [&](const CellPlace &p) {
        const qint64 j = p.column;
        const qint64 cw = pColumnWidth[j];
        QFont f = font(fontName, pref(50));
        f.setBold(pBold[j]);
        f.setItalic(pItalic[j]);
        f.setUnderline(pUnderline[j]);
        const QFontMetricsF metrics(f);
        const double h = metrics.lineSpacing();
        if (cw <= 0)
            return;
        // The fixed 25 puts the baseline 3 pixels below the row's bottom edge plus the descent
        // offset; a column style with another text height moves it by the difference.
        const qint64 yb = qint64(std::trunc(h + double(p.top) + double(p.descent) + 25.0));
        const QByteArray &stored = pCell[p.row][j];

        if (pCellKind[j] == 1) {
            const QImage box = stored.compare("true", Qt::CaseInsensitive) == 0 ? _x_check1::check1()
                                                                                : _x_check0::check0();
            g.drawImage(QPoint(int(j == 0 ? 5 : p.left + 2), int(yb - 14)), box);
            return;
        }

        const QString full = tabuloText(stored);
        const qint64 e = qint64(std::trunc(metrics.horizontalAdvance(full) + 1));
        const qint64 L = p.left;
        const qint64 v = cw - 2 * m;
        // A text too wide for a column aligned to the right shows its end: whole characters
        // after an ellipsis, so that a cut number cannot pass for another number.
        const bool endShown = (pTalign[j] == 2 || pTalign[j] == 3) && e + 2 * m >= cw;
        const QString text = endShown ? metrics.elidedText(full, Qt::ElideLeft, double(v)) : full;
        QImage area = scratch(cw, p.rowHeight);
        {
            QPainter a(&area);
            a.setFont(f);
            a.setPen(gClrItoC(pTcolor[j]));
            a.drawText(QPointF(0, double(s)), text);
        }
        const qint64 top = yb - s;
        qint64 height = p.rowHeight - 3;
        qint64 destX = L + m;
        qint64 width = v;
        qint64 sourceX = 0;
        if (endShown) {
            // Its end at the column's right margin, where a text that fits ends.
            const qint64 shown = qint64(std::trunc(metrics.horizontalAdvance(text) + 1));
            destX = std::max(L + m, L + cw - m - shown);
            width = shown + 2;
        } else switch (pTalign[j]) {
        case 1:
            if (e < cw) {
                destX = L + (cw - e) / 2;
                width = e + 2;
            } else {
                sourceX = (e - v) / 2;
            }
            break;
        case 2:
            destX = L + cw - m - e;
            width = e + 2;
            break;
        case 3: {
            const qsizetype point = stored.indexOf('.');
            const QString integerPart = tabuloText(point < 0 ? stored : stored.left(point));
            const qint64 wi = qint64(std::trunc(metrics.horizontalAdvance(integerPart)));
            destX = L + cw - 2 * m - pTalignOff[j] * (s - 2) - wi;
            if (destX < L + m)
                destX = L + m;
            width = cw;
            height = p.rowHeight;
            break;
        }
        default:
            if (e + m < cw) {
                destX = L + 4;
                width = e;
            } else {
                width = cw - 10;
            }
            break;
        }
        copyArea(g, area, QRect(int(sourceX), 0, int(width), int(height)), QPoint(int(destX), int(top)));
    };

    qint64 t = 0;
    for (qint64 r = 0; r < rows(); ++r) {
        if (t + rowHeight > 0 && t <= picture.height()) {
            qint64 left = 0;
            for (qint64 j = 0; j < columns(); ++j) {
                const qint64 cw = pColumnWidth[j];
                if (left + cw > 0 && left <= picture.width())
                    drawOne({r, j, left, t, rowHeight, descent});
                left += cw;
            }
        }
        t += rowHeight;
    }
}

} // namespace pinloft
