#pragma once
// Small helpers that each wrap one platform facility: the printable area of the page setup,
// the check marks of the Window menu, bitmaps of drawn pictures and scroll bar knobs.
#include <QImage>
#include <QPageLayout>
#include <QPicture>
#include <QtGlobal>

#include <algorithm>
#include <cmath>

class QAction;

namespace pinloft {

// The printable width and height of the page setup in points, truncated. Always true.
bool gGetPaperSize(const QPageLayout &printInfo, qint64 &width, qint64 &height);

// The Window menu's entries for the main window and the find-in-files window, registered by
// whoever builds the menu; null until then and after their actions are destroyed.
QAction *WinWindow1();
QAction *WinFindF();
void gSetWindowMenuItems(QAction *winWindow1, QAction *winFindF);

// Checks the entry of the main window (1) or the find-in-files window (2) and unchecks the
// other; any other value unchecks both.
void gWinMenuCheck(qint64 which);

// Turns the entry on, marked with a diamond for a minimized window or the ordinary check mark
// otherwise. A null item is left alone.
void gSetMenuOnStateImage(QAction *item, bool minimized);

// A picture that has pixels comes back as it is (sharing its data); a null one stays null.
QImage gEvaluatePicFormat(const QImage &picture);
// A recorded drawing has no pixels: it is drawn at (0, 0) into a new bitmap of its size and
// resolution. A null drawing gives a null image.
QImage gEvaluatePicFormat(const QPicture &picture);

// Sizes the knob of a scroll bar to proportion (visible extent / whole extent, 0.0 to 1.0) of
// its track and moves it to the start. The scroll bar keeps its range; only its page step and
// value change. Any slider with Qt's QAbstractSlider interface will do.
template <class Slider>
void gScrollKnobProportion(Slider *scroller, double proportion)
{
    if (!scroller)
        return;
    // Qt draws the knob pageStep / (range + pageStep) of the track long.
    constexpr double kLargestStep = 1 << 30;
    const double range = double(scroller->maximum()) - scroller->minimum();
    const double p = std::clamp(proportion, 0.0, 1.0);
    const double step = p >= 1.0 ? kLargestStep : std::min(kLargestStep, range * p / (1.0 - p));
    scroller->setPageStep(std::max(1, int(std::lround(step))));
    scroller->setValue(scroller->minimum());
}

} // namespace pinloft
