#pragma once
// The main window's saved place and size: applied at start-up, stored at quit.
#include <QRect>
#include <QSize>

namespace pinloft {

struct AppSettings;

// InitWinPos: gPref2(1..4) are left, top, width, height; 0 or less means not saved. A saved
// size below the minimum gives the minimum; an unsaved height gives the minimum height.
QRect InitWinPos(const QRect &designed, const QSize &minimum, const AppSettings &settings);
// The part of App.SavePref that stores the window's place.
void storeWindowGeometry(const QRect &geometry, AppSettings &settings);

} // namespace pinloft
