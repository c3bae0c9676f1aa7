#pragma once
// Which view a board pane shows (the sheet at full size, the whole sheet, the list of objects)
// and where the list view's separator bar stands. Plain values; BoardViews (boardviews.h) owns
// them and alone changes them, the other parts read them.
#include <QtGlobal>

namespace pinloft {

// ViewState::pMode.
enum BoardViewMode : qint64 { ViewNormal = 0, ViewWhole = 1, ViewList = 2 };

struct ViewState {
    qint64 pMode = ViewNormal;
    // The view-mode switch's segment (0 the board, 1 the list) and the view popup's row
    // (0 actual size, 1 whole view), which is usable only for a sheet of unbounded size.
    qint64 segment = 0;
    qint64 viewRow = 0;
    bool viewPopupEnabled = true;

    // The list view's separator bar.
    qint64 pSepY = 0;
    qint64 pSepH = 8;
    qint64 pSepYLimU = 120;
    qint64 pSepYLimL = 100;
};

} // namespace pinloft
