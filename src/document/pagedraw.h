#pragma once
// The drawing of a document onto any painter, as a replaceable hook: saving draws the bundle's
// preview through it. The installed default paints the background and the cards' frames and
// pictures; the board's full drawing pass replaces it.
#include <QtGlobal>

#include <functional>

class QPainter;

namespace pinloft {

class Page;

// What to draw: document point (x, y) lands on painter pixel trunc((x - originX) * scale).
struct PageDrawArea {
    qint64 originX = 0;
    qint64 originY = 0;
    double scale = 1.0;
    bool grid = false;
};

using PageDrawer = std::function<void(const Page &, QPainter &, const PageDrawArea &)>;

// Installs the drawer; an empty function restores the default.
void setPageDrawer(PageDrawer drawer);
const PageDrawer &pageDrawer();

} // namespace pinloft
