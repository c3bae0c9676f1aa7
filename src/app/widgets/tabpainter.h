#pragma once
// Drawing of the self-drawn tab strip: the close-button pictures and one tab, shared by the
// strip canvas and the small canvases that carry the tabs during a drag.
#include <QColor>
#include <QImage>
#include <QString>

class QPainter;

namespace pinloft {

// The grey of element i of gClrBG, as that shade of the desktop's colours.
QColor tabGrey(int index);

// The four close-button pictures: 1 current or dragged tab, 2 current tab under the pointer,
// 3 other tabs, 4 another tab under the pointer.
struct CloseButtonPictures {
    QImage pic[5];  // 1..4
    void InitCloseBtnPic();
};

struct TabLook {
    bool current = false;       // the current or the dragged tab
    bool windowActive = true;   // only the strip canvas distinguishes the inactive look
    qint64 chip = 0;            // colour integer of the chip
    QString title;
    const QImage *closePicture = nullptr;
};

// Draws one tab whose left edge is x0, in the layout of gPref2(9).
void paintTab(QPainter &p, qint64 x0, qint64 tabWidth, const TabLook &look);

} // namespace pinloft
