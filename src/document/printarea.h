#pragma once
// Where a document meets the paper of the page setup. One rule serves printing and the
// print-area overlay on the board, so the red frame shows exactly what prints:
// - an unbounded sheet, or a sheet of its own size ("ユーザ定義"): document point (x, y) lies on
//   paper point (x, y), and the printable area of the paper is what prints;
// - a sheet that took the printable area ("用紙設定を優先する"): the sheet's corner lies on
//   the corner of the printable area, and the sheet's size is what prints.
// Page-setup values are points; a document pixel counts as one point.
#include <QDateTime>
#include <QPageLayout>
#include <QPointF>
#include <QRectF>
#include <QString>

class QPainter;

namespace pinloft {

class Page;

enum class SheetSizeMode { Unbounded, OwnSize, PageSetupFirst };
// The paper setting 999 is tested first, then the size mode 0.
SheetSizeMode sheetSizeMode(qint64 paper, qint64 sizeMode);

struct PrintPlacement {
    QRectF viewOnPaper;      // the printed rectangle, in paper points from the paper's corner
    QPointF documentAtView;  // the document point at the printed rectangle's top-left corner

    // The printed rectangle in document coordinates.
    QRectF documentArea() const { return QRectF(documentAtView, viewOnPaper.size()); }
};

PrintPlacement printPlacement(SheetSizeMode mode, qint64 sheetWidth, qint64 sheetHeight, const QPageLayout &layout);
PrintPlacement printPlacement(const Page &page, const QPageLayout &layout);

// The red frame of the printable area and the header and footer labels that printing would
// put on the page, in document coordinates.
struct PrintAreaOverlay {
    QRectF area;
    QString title;  // top left; empty: none
    QString date;   // top right; empty: none
    QString footer; // bottom centre; empty: none
    friend bool operator==(const PrintAreaOverlay &, const PrintAreaOverlay &) = default;
};

PrintAreaOverlay printAreaOverlay(const Page &page, const QPageLayout &layout, const QDateTime &now);

// Draws the overlay through a pass's offsets and scale (document point (x, y) at target pixel
// ((x - xOffset) * scale, ...)), leaving the painter as it found it.
void DrawCanvasPrintRect(const PrintAreaOverlay &overlay, QPainter &g, qint64 xOffset, qint64 yOffset, double scale);

} // namespace pinloft
