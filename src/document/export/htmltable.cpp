// The table mode of the page export: the grid written as one borderless table, a row of
// spacer pictures fixing the column widths, a cell per card, and the background between the
// cards as slices of the page picture.
#include "document/export/htmlpage.h"

#include "common/conversions.h"
#include "document/export/htmlsafe.h"

#include <QPainter>
#include <QScopeGuard>

namespace pinloft {

namespace {

// Pictures beyond this many pixels are not made (a card or slice of absurd size).
constexpr qint64 kMaxPicturePixels = qint64(16384) * 16384;

// The sides are tested before the product, which keeps the multiplication small whatever the
// caller passes. 20000 by 10000 passes with 200,000,000 pixels; 20000 by 20000 passes the side
// limit but not the pixel limit.
bool allowedPictureSize(qint64 width, qint64 height)
{
    return width > 0 && height > 0 && width <= 32767 && height <= 32767 && width * height <= kMaxPicturePixels;
}

QImage newPicture(qint64 width, qint64 height)
{
    // A refused size and a failed allocation both come back as a null image, so callers need just
    // one isNull test.
    if (!allowedPictureSize(width, height))
        return {};
    QImage picture(int(width), int(height), QImage::Format_RGB32);
    if (!picture.isNull())
        picture.fill(Qt::white);
    return picture;
}

// The part of the page picture at x, y, as drawn onto a white picture of that size. Where the
// part lies wholly on an opaque page picture it is the same pixels copied, without a painter.
QImage pagePart(const QImage &page, qint64 x, qint64 y, qint64 width, qint64 height)
{
    if (!allowedPictureSize(width, height))
        return {};
    // A part reaching past the page picture, or a page picture in another format, goes through the
    // painter, and what the page does not cover stays white.
    const bool inside = x >= 0 && y >= 0 && x + width <= page.width() && y + height <= page.height();
    if (inside && page.format() == QImage::Format_RGB32)
        return page.copy(int(x), int(y), int(width), int(height));
    QImage picture = newPicture(width, height);
    if (!picture.isNull()) {
        QPainter g(&picture);
        g.drawImage(QPointF(0, 0), page, QRectF(x, y, width, height));
    }
    return picture;
}

// The pending run of background cells in one grid row.
struct SliceRun {
    // Zero means that no run is open; left holds a meaningful value only once a first column has
    // been counted.
    qint64 columns = 0;
    qint64 left = 0;
    qint64 width = 0;
};

} // namespace

// Walks the grid row by row. Neighbouring background cells are gathered into a run and written as
// one slice, a card's top-left cell becomes a table cell with its spans, and covered cells write
// nothing. Picture files are asked for as their tags are written, so the markup and the file
// numbers stay in step.
void HTMLexport::Mode2(const QDir &scratch, QTextStream &out)
{
    const HtmlTableGrid grid = buildHtmlTableGrid(m_job.page.items, m_job.page.itemCount, m_job.pX, m_job.pY,
                                                  m_job.pWidth, m_job.pHeight, m_cancel);
    // Encoded for the URL first and escaped for the attribute second. This form is for the markup
    // only; the file names below use the plain folder name.
    const QString folder = htmlText(htmlFileLink(m_job.pImageF));
    out << "<TABLE border=\"0\" cellspacing=\"0\" cellpadding=\"0\" width=\"" << m_job.pWidth << "\">\n";
    out << "<TR>\n";
    // There is one more cut line than there are columns, so column k lies between cuts k-1 and k:
    // cuts 0, 40 and 100 give widths 40 and 60.
    for (qint64 k = 1; k <= grid.columns(); ++k)
        out << "<TD><IMG src=\"" << folder << "/bg0000.gif\" width=\"" << grid.cutX[k] - grid.cutX[k - 1]
            << "\" height=\"1\" border=\"0\"></TD>\n";
    out << "</TR>\n";

    OrderedWork<QByteArray> encoders;
    m_encoders = &encoders;
    // Declared after encoders, so it runs before they are destroyed and m_encoders does not
    // outlive what it points to, whichever way the method is left.
    const auto noEncoders = qScopeGuard([this] {
        m_encoders = nullptr;
        m_encodedPaths.clear();
    });
    // Counts on across rows, not per row, so that no two slices of the page share a file name.
    qint64 slice = 1;
    for (qint64 r = 1; r <= grid.rows() && !cancelled(); ++r) {
        const qint64 top = grid.cutY[r - 1];
        const qint64 bottom = grid.cutY[r];
        SliceRun run;
        // Closes the open run, if there is one. Three background columns 40, 60 and 20 wide become
        // one cell with colspan 3 and a slice 120 wide. The reset makes the next background cell
        // start a new run with its own left edge.
        auto sliceDone = [&] {
            if (run.columns == 0)
                return;
            out << (run.columns > 1 ? QStringLiteral("<TD colspan=\"%1\">").arg(run.columns) : QStringLiteral("<TD>"))
                << "<IMG src=\"" << folder << "/bg" << htmlNumber(slice) << ".jpg\" width=\"" << run.width
                << "\" height=\"" << bottom - top << "\" border=\"0\"></TD>\n";
            PutSpacerFile(scratch, slice, run.left, top, run.width, bottom - top);
            ++slice;
            run = {};
        };
        out << "<TR>\n";
        for (qint64 k = 1; k <= grid.columns(); ++k) {
            const HtmlGridCell &cell = grid.at(k, r);
            // The span of another cell already fills this place, so a run may not continue across
            // it: its colspan would push the rest of the row to the right.
            if (cell.covered) {
                sliceDone();
                continue;
            }
            if (cell.item == 0) {
                if (run.columns == 0)
                    run.left = grid.cutX[k - 1];
                ++run.columns;
                run.width += grid.cutX[k] - grid.cutX[k - 1];
                continue;
            }
            // The slice to the left must be written before the card, since cells take their
            // columns from their order in the row.
            sliceDone();
            QString head = QStringLiteral("<TD");
            if (cell.colspan > 1)
                head += QStringLiteral(" colspan=\"%1\"").arg(cell.colspan);
            if (cell.rowspan > 1)
                head += QStringLiteral(" rowspan=\"%1\"").arg(cell.rowspan);
            head += GetBkClr(cell.item);
            const ItemRecord &item = record(cell.item);
            const QString kind = item.kind.value_or(QString());
            const QString picture = QStringLiteral("><IMG src=\"") + folder + QStringLiteral("/pt") +
                                    htmlNumber(cell.item) + QStringLiteral(".jpg\" width=\"") +
                                    QString::number(item.w.value_or(0)) + QStringLiteral("\" height=\"") +
                                    QString::number(item.h.value_or(0)) + QStringLiteral("\" border=\"0\">");
            QString body;
            if (kind == QLatin1String("text")) {
                body = QStringLiteral(" valign=\"top\">") + GetTextString(cell.item, kind, m_job.pSyl != 0, m_job.pSyl);
            } else if (isHtmlTextKind(kind)) {
                body = QStringLiteral(" valign=\"top\">") + GetTextString(cell.item, kind, false, 0);
            } else {
                QString table;
                // Only a table shown at 100 percent is tried as HTML. An empty result leads to the
                // picture below, as does every other kind that is not text.
                if (kind == QLatin1String("tbloFile") && m_job.tablesAsHtml && item.scale.value_or(100) == 100)
                    table = GetTbloString(cell.item);
                if (table.isEmpty()) {
                    body = picture;
                    PutPictFile(scratch, cell.item);
                } else {
                    body = u'>' + table;
                }
            }
            out << head << body << "</TD>\n";
        }
        sliceDone();
        out << "</TR>\n";
    }
    out << "</TABLE>\n";
    // Called while m_encoders is still set; the guard clears it on return.
    takeEncoded(0);
}

void HTMLexport::PutSpacerFile(const QDir &scratch, qint64 number, qint64 x, qint64 y, qint64 width, qint64 height)
{
    const QString name = m_job.pImageF + QStringLiteral("/bg") + htmlNumber(number) + QStringLiteral(".jpg");
    // When planning, only the name is recorded and nothing is drawn or saved. Names come from the
    // same walk in both cases, so they agree.
    if (m_planning) {
        m_planned << name;
        return;
    }
    const QImage picture = pagePart(m_job.pOffScr, x, y, width, height);
    if (picture.isNull()) {
        CautionDlgTimer(cautionNoMemory());
        // Marked as reported too, because the message has just been shown here.
        m_failed = m_reported = true;
        return;
    }
    saveJpeg(scratch, name, picture);
}

void HTMLexport::PutPictFile(const QDir &scratch, qint64 n)
{
    const QString name = m_job.pImageF + QStringLiteral("/pt") + htmlNumber(n) + QStringLiteral(".jpg");
    if (m_planning) {
        m_planned << name;
        return;
    }
    // Either maker returns a null image on failure, and the name is settled before the choice, so
    // the markup does not depend on which one ran.
    const QImage picture = m_job.pPict ? PutPictFileOrg(n) : PutPictFileOffscr(n);
    if (picture.isNull()) { // told why by the maker
        m_failed = m_reported = true;
        return;
    }
    saveJpeg(scratch, name, picture);
}

QImage HTMLexport::PutPictFileOffscr(qint64 n)
{
    const ItemRecord &item = record(n);
    // Card positions are in document coordinates and the page picture starts at pX, pY: a card at
    // x 130 on a page starting at 100 is cut from x 30.
    const QImage picture = pagePart(m_job.pOffScr, item.x.value_or(0) - m_job.pX, item.y.value_or(0) - m_job.pY,
                                    item.w.value_or(0), item.h.value_or(0));
    if (picture.isNull())
        CautionDlgTimer(cautionNoMemory());
    return picture;
}

// Scales the card's own picture and then crops it to the card from the top left. A picture 300
// wide at 50 percent becomes 150: a card 100 wide loses the right 50, and a card 200 wide has 50
// left over for the background colour.
QImage HTMLexport::PutPictFileOrg(qint64 n)
{
    const ItemRecord &item = record(n);
    if (!item.pict() || item.pict()->isNull())
        return PutPictFileOffscr(n); // a card without a picture of its own shows as on the page
    const QImage own = item.pict()->image(); // whole, for this card alone
    const qint64 s = item.scale.value_or(100);
    const double sw = double(s * own.width()) / 100.0;
    const double sh = double(s * own.height()) / 100.0;
    const qint64 w = item.w.value_or(0), h = item.h.value_or(0);
    QImage scaled = newPicture(qint64(sw), qint64(sh));
    QImage picture = newPicture(w, h);
    // Only the card's picture must exist. The scaled one is also null when a side comes to less
    // than one pixel, and the card is then written without it.
    if (picture.isNull()) {
        CautionDlgTimer(cautionNoMemory());
        return {};
    }
    if (qint64(sw) < w || qint64(sh) < h) {
        const qint64 background = item.bkclr.value_or(-1);
        picture.fill(gClrItoC(background < 0 ? m_job.documentBackground : background));
    }
    if (!scaled.isNull()) {
        {
            // The inner block ends this painter before scaled is read as a source by the next one.
            QPainter g(&scaled);
            g.setRenderHint(QPainter::SmoothPixmapTransform);
            g.drawImage(QRectF(0, 0, sw, sh), own);
        }
        QPainter g(&picture);
        // The source is limited to the smaller of both sizes and drawn unscaled at the corner, so
        // nothing is stretched to fill the card.
        g.drawImage(QPointF(0, 0), scaled, QRectF(0, 0, std::min<qint64>(scaled.width(), w), std::min<qint64>(scaled.height(), h)));
    }
    return picture;
}

QString HTMLexport::GetBkClr(qint64 n) const
{
    const ItemRecord &item = record(n);
    qint64 c = item.bkclr.value_or(-1);
    // A missing or negative colour means the document's background. Tables take it as well, even
    // with a colour of their own, unless the job sets tableOwnBackground.
    if (c < 0 || (item.kind.value_or(QString()) == QLatin1String("tbloFile") && !m_job.tableOwnBackground))
        c = m_job.documentBackground;
    return QStringLiteral(" bgcolor=\"#") + gClrItoH(c) + u'"';
}

} // namespace pinloft
