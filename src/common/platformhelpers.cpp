/*
 * Turns page setups into printable points, marks Window menu entries and draws recorded pictures
 * into bitmaps. The two menu entries live in function-local pointers that gSetWindowMenuItems
 * fills and WinWindow1 and WinFindF read. Both marking functions go through setChecked, which
 * skips a null entry, so gWinMenuCheck may run before the menu is built. The paper and picture
 * conversions keep no state.
 */
#include "common/platformhelpers.h"

#include <QAction>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QPolygonF>

namespace pinloft {

namespace {

QPointer<QAction> &winWindow1Item()
{
    // QPointer turns null by itself when the action is destroyed, so a menu that is gone leaves no
    // dangling entry.
    static QPointer<QAction> item;
    return item;
}

QPointer<QAction> &winFindFItem()
{
    static QPointer<QAction> item;
    return item;
}

void setChecked(QAction *item, bool checked)
{
    if (!item)
        return;
    // An action shows a check only while it is checkable.
    item->setCheckable(true);
    item->setChecked(checked);
}

QIcon diamondIcon()
{
    constexpr int kSide = 16;
    QImage image(kSide, kSide, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    // On the 16-pixel square the centre is 8 and the reach 4, so the corners are (8, 4), (12, 8),
    // (8, 12) and (4, 8).
    const double mid = kSide / 2.0;
    const double r = kSide / 4.0;
    painter.drawPolygon(QPolygonF{{mid, mid - r}, {mid + r, mid}, {mid, mid + r}, {mid - r, mid}});
    painter.end();
    return QIcon(QPixmap::fromImage(image));
}

// Qt converts page sizes to whole points; the page setup keeps fractions (595.2 x 841.8), so
// sizes and margins are converted from the units they were given in.
double pointsPer(QPageLayout::Unit unit)
{
    switch (unit) {
    case QPageLayout::Millimeter: return 72.0 / 25.4;
    case QPageLayout::Point: return 1.0;
    case QPageLayout::Inch: return 72.0;
    case QPageLayout::Pica: return 12.0;
    case QPageLayout::Didot: return 1.07;
    case QPageLayout::Cicero: return 12.84;
    }
    return 1.0;
}

} // namespace

bool gGetPaperSize(const QPageLayout &printInfo, qint64 &width, qint64 &height)
{
    const QPageSize page = printInfo.pageSize();
    QSizeF paper = page.definitionSize()
        * pointsPer(QPageLayout::Unit(page.definitionUnits()));
    if (printInfo.orientation() == QPageLayout::Landscape)
        paper.transpose();
    // Margins belong to the turned page, so they come off after the swap: portrait A4 with 10 mm
    // on every side gives 538 x 785, landscape 785 x 538.
    const QMarginsF margins = printInfo.margins() * pointsPer(printInfo.units());
    width = qint64(paper.width() - margins.left() - margins.right());
    height = qint64(paper.height() - margins.top() - margins.bottom());
    return true;
}

QAction *WinWindow1() { return winWindow1Item(); }
QAction *WinFindF() { return winFindFItem(); }

void gSetWindowMenuItems(QAction *winWindow1, QAction *winFindF)
{
    winWindow1Item() = winWindow1;
    winFindFItem() = winFindF;
}

void gWinMenuCheck(qint64 which)
{
    setChecked(WinWindow1(), which == 1);
    setChecked(WinFindF(), which == 2);
}

void gSetMenuOnStateImage(QAction *item, bool minimized)
{
    if (!item)
        return;
    // An empty icon removes an earlier diamond, so the ordinary check mark shows again.
    item->setIcon(minimized ? diamondIcon() : QIcon());
    setChecked(item, true);
}

QImage gEvaluatePicFormat(const QImage &picture)
{
    return picture;
}

QImage gEvaluatePicFormat(const QPicture &picture)
{
    if (picture.isNull())
        return {};
    const QRect bounds = picture.boundingRect();
    QImage image(bounds.size(), QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return {};
    // A new QImage starts with uninitialised pixels, and the drawing may not cover them all.
    image.fill(Qt::transparent);
    constexpr double kInchesPerMetre = 1 / 0.0254;
    // For example, 72 dots per inch become 2835 per metre.
    image.setDotsPerMeterX(qRound(picture.logicalDpiX() * kInchesPerMetre));
    image.setDotsPerMeterY(qRound(picture.logicalDpiY() * kInchesPerMetre));
    QPainter painter(&image);
    // Its drawing may start anywhere; its top left lands at (0, 0).
    painter.drawPicture(-bounds.topLeft(), picture);
    return image;
}

} // namespace pinloft
