// Painting the binder grid: only the entries that reach into the canvas are drawn, each from
// its thumbnail (read when first shown), so a paint costs what is visible.
#include "binder/binderview.h"

#include "common/conversions.h"
#include "document/draw/fontface.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace pinloft {

namespace {

QFont captionFont(const BinderSettings &s)
{
    QFont font;
    if (!s.pFname.isEmpty() && s.pFname != QLatin1String("System"))
        setFontName(font, s.pFname);
    font.setPointSizeF(double(std::clamp<qint64>(s.pFsize, 1, 512))); // the size is in points
    return font;
}

// Baselines below a box's top: its caption 12 pixels under the box.
constexpr qint64 kCaptionBaseline = 12;

} // namespace

void BinderView::DrawCanvas(QPainter &g, const QColor &highlight)
{
    const QSize canvas = m_host.canvasSize();
    const BinderModel &m = contents.model;
    g.save();
    g.fillRect(QRect(QPoint(0, 0), canvas), gClrItoC(contents.settings.pBkClr));
    const QFont font = captionFont(contents.settings);
    g.setFont(font);
    const QFontMetrics metrics(font);
    const QList<qint64> shown =
        gBinderVisible(m, pScrY, pScrY + canvas.height(), kCaptionBaseline + metrics.descent() + 1);
    const QPoint offset(int(-pScrX), int(-pScrY));
    const qint64 row = contents.settings.captionRow;
    for (qint64 k : shown) {
        const BinderEntry &e = m.at(k);
        if (e.kind != u"doc")
            continue;
        const QPoint at = QPoint(int(e.x), int(e.y)) + offset;
        const QImage pict = thumbnails.get(m.pCId[k], e);
        g.setPen(Qt::black);
        if (!pict.isNull())
            g.drawImage(at, pict);
        else
            g.drawText(QPointF(at.x() + 8, at.y() + double(e.h) / 2.0), QStringLiteral("No Thumbnail"));
        g.drawRect(QRect(at, QSize(int(e.w), int(e.h))));
        const QString caption = row == 0 ? e.name : row == 1 ? e.item : QString();
        // One line, neither wrapped nor shortened: a long caption runs on into the gap.
        const QString line = caption.section(QLatin1Char('\n'), 0, 0);
        g.drawText(QPoint(at.x() + 4, at.y() + int(e.h + kCaptionBaseline)), line);
    }
    // The rings come last, so no neighbour's thumbnail covers them.
    g.setPen(QPen(highlight, 2));
    g.setBrush(Qt::NoBrush);
    for (qint64 k : shown) {
        const BinderEntry &e = m.at(k);
        if (e.selected)
            g.drawRect(QRect(int(e.x - 2), int(e.y - 2), int(e.w + 4), int(e.h + 4)).translated(offset));
    }
    if (const std::optional<QRect> drag = outline()) {
        g.setPen(QPen(Qt::black, 1));
        g.drawRect(*drag);
    }
    g.restore();
}

} // namespace pinloft
