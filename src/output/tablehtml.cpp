// The table as an HTML fragment: one TABLE with a heading row of TH cells and one row of TD
// cells per table row, sized like the table picture.
#include "output/tablefile.h"

#include "common/globals.h"
#include "common/conversions.h"

namespace pinloft {

namespace {

QString lineEnd()
{
    return gCR;
}

// Table texts are plain text: markup characters in them are shown, never obeyed.
QString htmlText(const QByteArray &stored)
{
    return tabuloText(stored).toHtmlEscaped();
}

} // namespace

// Needs LoadFileRowInfo after a successful load, because the column lists are indexed here without
// a size check.
QString Tabulo::HTMLList() const
{
    const QString cr = lineEnd();
    qint64 rowHeight = 0;
    qint64 descent = 0;
    // Only the row height is used; the descent is filled because the function returns both.
    GenFontDescent(cellFontName(), pref(50), rowHeight, descent);

    QString html = cr;
    // The height adds up all rows, the heading and one pixel: 10 rows of 16 with a heading of 20
    // give 181, while each TH cell below is 19 high.
    html += QStringLiteral("<TABLE border=\"1\" cellspacing=\"0\" cellpadding=\"0\" width=\"")
            + QString::number(pTotWidth) + QStringLiteral("\" height=\"")
            + QString::number(rows() * rowHeight + pHeadH + 1) + QStringLiteral("\">") + cr;
    html += QStringLiteral("<TR>") + cr;
    for (qint64 j = 0; j < columns(); ++j) {
        html += QStringLiteral("<TH width=\"") + QString::number(pColumnWidth[j]) + QStringLiteral("\"  height=\"")
                + QString::number(pHeadH - 1) + QStringLiteral("\">") + htmlText(pHeading[j])
                + QStringLiteral("</TH>") + cr;
    }
    html += QStringLiteral("</TR>") + cr;
    for (qint64 r = 0; r < rows(); ++r) {
        html += QStringLiteral("<TR>") + cr;
        for (qint64 j = 0; j < columns(); ++j)
            html += HTMLListCell(r, j) + QStringLiteral("</TD>") + cr;
        html += QStringLiteral("</TR>") + cr;
    }
    html += QStringLiteral("</TABLE>") + cr;
    return html;
}

QString Tabulo::HTMLListCell(qint64 row, qint64 column) const
{
    // Indexed by pTalign. Value 3, which the picture lines up on the decimal point, becomes plain
    // left here.
    static const QString kAlign[] = {QStringLiteral("left"), QStringLiteral("center"), QStringLiteral("right"),
                                     QStringLiteral("left")};
    qint64 rowHeight = 0;
    qint64 descent = 0;
    // The same font and size as in HTMLList, so the cell heights agree with the table height
    // computed there.
    GenFontDescent(cellFontName(), pref(50), rowHeight, descent);
    const qint64 align = pTalign[column];

    QString cell = QStringLiteral("<TD height=\"") + QString::number(rowHeight) + QStringLiteral("\" align=\"")
                   + kAlign[align >= 0 && align <= 3 ? align : 0] + QStringLiteral("\">");
    // The style tags open as B, I, U and close below in reverse, which keeps them properly nested
    // for every combination.
    if (pBold[column])
        cell += QStringLiteral("<B>");
    if (pItalic[column])
        cell += QStringLiteral("<I>");
    if (pUnderline[column])
        cell += QStringLiteral("<U>");
    const QByteArray &stored = pCell[row][column];
    // An empty cell gets a full-width space, so it still holds a character in the cell's font.
    cell += QStringLiteral("<font color=\"#") + gClrItoH(pTcolor[column]) + QStringLiteral("\">")
            + (stored.isEmpty() ? QStringLiteral("　") : htmlText(stored)) + QStringLiteral("</FONT>");
    if (pUnderline[column])
        cell += QStringLiteral("</U>");
    if (pItalic[column])
        cell += QStringLiteral("</I>");
    if (pBold[column])
        cell += QStringLiteral("</B>");
    return cell;
}

} // namespace pinloft
