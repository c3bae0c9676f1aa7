#pragma once
// The main window's saved place and size: applied at start-up, stored at quit.
#include <QRect>
#include <QSize>

namespace pinloft {

struct AppSettings;

// InitWinPos: gPref2(1..4) are left, top, width, height; 0 or less means not saved. A saved
// size below the minimum gives the minimum; an unsaved height gives the minimum height.
QRect InitWinPos(const QRect &designed, const QSize &minimum, const AppSettings &settings);
// A window's place inside the screen's available area: its size no larger than the area, and
// moved in where it would stand out (a small screen, or one at twice the density). An empty
// area leaves the place as it is.
QRect fitToScreen(const QRect &window, const QRect &available);
// The part of App.SavePref that stores the window's place.
void storeWindowGeometry(const QRect &geometry, AppSettings &settings);

} // namespace pinloft
