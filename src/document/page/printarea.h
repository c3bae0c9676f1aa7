#pragma once
// Where a document meets the paper of the page setup. One rule serves printing and the
// print-area overlay on the board, so the red frame shows exactly what prints:
// - an unbounded sheet, or a sheet of its own size ("ユーザ定義"): document point (x, y) lies on
//   paper point (x, y), and the printable area of the paper is what prints;
// - a sheet that took the printable area ("用紙設定を優先する"): the sheet's corner lies on
//   the corner of the printable area, and the sheet's size is what prints.
// Page-setup values are points; a document pixel counts as one point.
#include "document/draw/printframe.h"

#include <QDateTime>
#include <QPageLayout>
#include <QPointF>
#include <QRectF>
#include <QString>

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

PrintAreaOverlay printAreaOverlay(const Page &page, const QPageLayout &layout, const QDateTime &now);

} // namespace pinloft
