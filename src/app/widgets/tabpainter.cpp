/*
 * Paints a tab from the greys of the settings and the layout number. The close pictures have their
 * colours baked in, so InitCloseBtnPic() has to run before paintTab() is given one, and again when
 * the greys change.
 */
#include "app/widgets/tabpainter.h"

#include "common/appsettings.h"
#include "common/chromeshade.h"
#include "common/conversions.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace pinloft {

QColor tabGrey(int index)
{
    return chromeShade(gClrItoC(gAppSettings().gClrBG[index]));
}

void CloseButtonPictures::InitCloseBtnPic()
{
    // Entry 0 only fills the place, so that the index matches pic. Pictures 1 and 3 get greys 1
    // and 4, the same that paintTab() fills the current and the other tabs with.
    const int background[5] = {0, 1, 5, 4, 6};
    for (int i = 1; i <= 4; ++i) {
        QImage img(12, 12, QImage::Format_ARGB32);
        img.fill(tabGrey(background[i]));
        QPainter p(&img);
        p.setPen(QPen(tabGrey(7), 1));
        p.drawLine(2, 2, 9, 9);
        p.drawLine(2, 9, 9, 2);
        pic[i] = img;
    }
}

void paintTab(QPainter &p, qint64 x0, qint64 tw, const TabLook &look)
{
    const qint64 layout = gAppSettings().gPref2[pref2::TabLayout];
    const int x = int(x0);
    const int w = int(tw);
    p.save();
    p.setPen(tabGrey(3));
    p.setBrush(Qt::NoBrush);
    p.drawRect(x, 0, w - 1, 19);  // outline of (x0, 0, TW, 20)
    const QColor fill = look.current ? tabGrey(1) : (look.windowActive ? tabGrey(4) : tabGrey(9));
    // The 19 rows from 1 on cover row 19 too, so the outline's bottom line is painted over between
    // its ends.
    p.fillRect(x + 1, 1, w - 2, 19, fill);
    if (layout == 0 || layout == 2) {
        p.setOpacity(look.current ? 0.7 : 0.4);
        p.fillRect(x + 1, 1, 8, 19, gClrItoC(look.chip));
        p.setOpacity(1.0);
    }
    QFont font = p.font();
    font.setPixelSize(14);
    p.setFont(font);
    p.setPen(look.current ? tabGrey(8) : tabGrey(10));
    // Layout 0 has the chip at 1, the 12-pixel picture at 10 and the title at 23; layout 1 has no
    // chip; layout 2 has the picture at the right.
    const int titleX = layout == 1 ? 18 : (layout == 2 ? 12 : 23);
    // A title that does not fit ends in an ellipsis 2 pixels short of the outline, or of the
    // close button at the right, which would otherwise hide its end, ellipsis and all.
    const int titleEnd = layout == 2 ? w - 16 - 2 : w - 1 - 2;
    // A tab 120 wide in layout 0 leaves 117 - 23 = 94 pixels; a very narrow one would go below
    // zero, hence the max.
    const QString title = QFontMetrics(font).elidedText(look.title, Qt::ElideRight, std::max(0, titleEnd - titleX));
    p.drawText(x + titleX, 16, title);
    if (look.closePicture) {
        const int closeX = layout == 1 ? 4 : (layout == 2 ? w - 16 : 10);
        p.drawImage(x + closeX, 5, *look.closePicture);
    }
    p.restore();
}

} // namespace pinloft
