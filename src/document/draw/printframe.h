#pragma once
// The print-area overlay of the board: the red frame of what prints and the header and footer
// labels printing would put on the page (document/page/printarea.h says where they lie).
#include <QRectF>
#include <QString>

class QPainter;

namespace pinloft {

// The red frame of the printable area and the header and footer labels that printing would
// put on the page, in document coordinates.
struct PrintAreaOverlay {
    QRectF area;
    QString title;  // top left; empty: none
    QString date;   // top right; empty: none
    QString footer; // bottom centre; empty: none
    friend bool operator==(const PrintAreaOverlay &, const PrintAreaOverlay &) = default;
};

// Draws the overlay through a pass's offsets and scale (document point (x, y) at target pixel
// ((x - xOffset) * scale, ...)), leaving the painter as it found it.
void DrawCanvasPrintRect(const PrintAreaOverlay &overlay, QPainter &g, qint64 xOffset, qint64 yOffset, double scale);

} // namespace pinloft
