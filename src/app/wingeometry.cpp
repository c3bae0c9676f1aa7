/*
 * Works out where the main window opens and keeps its geometry in the settings. InitWinPos lays
 * saved values over the designed rectangle, fitToScreen pulls a rectangle into a screen area, and
 * storeWindowGeometry writes the four values that InitWinPos reads.
 */
#include "app/wingeometry.h"

#include "common/appsettings.h"

#include <algorithm>

namespace pinloft {

QRect InitWinPos(const QRect &designed, const QSize &minimum, const AppSettings &settings)
{
    QRect r = designed;
    const qint64 left = settings.gPref2[pref2::WindowLeft];
    const qint64 top = settings.gPref2[pref2::WindowTop];
    const qint64 width = settings.gPref2[pref2::WindowWidth];
    const qint64 height = settings.gPref2[pref2::WindowHeight];
    if (left > 0)
        r.moveLeft(int(left));
    if (top > 0)
        r.moveTop(int(top));
    if (width > 0)
        r.setWidth(minimum.width() < width ? int(width) : minimum.width());
    if (height > 0)
        r.setHeight(minimum.height() < height ? int(height) : minimum.height());
    else
        r.setHeight(minimum.height());
    return r;
}

QRect fitToScreen(const QRect &window, const QRect &available)
{
    if (available.isEmpty())
        return window;
    QRect r(window.topLeft(), window.size().boundedTo(available.size()));
    // QRect::right() is left + width - 1, hence the + 1. On an area from 0 to 1919, a window 400
    // wide at 1800 moves to 1920 - 400 = 1520. The size was bounded first, so the upper limit
    // cannot fall below the lower one, which std::clamp requires.
    r.moveLeft(std::clamp(r.left(), available.left(), available.right() + 1 - r.width()));
    r.moveTop(std::clamp(r.top(), available.top(), available.bottom() + 1 - r.height()));
    return r;
}

void storeWindowGeometry(const QRect &geometry, AppSettings &settings)
{
    settings.gPref2[pref2::WindowLeft] = geometry.left();
    settings.gPref2[pref2::WindowTop] = geometry.top();
    settings.gPref2[pref2::WindowWidth] = geometry.width();
    settings.gPref2[pref2::WindowHeight] = geometry.height();
}

} // namespace pinloft
