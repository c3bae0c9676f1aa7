#pragma once
// The document extent a board pane shows and where its view starts, in document pixels. Plain
// values; BoardSheet (sheet/boardsheet.h) owns them and alone changes them, the other parts
// read them.
#include <QtGlobal>

namespace pinloft {

struct SheetState {
    qint64 pOSXmin = 0, pOSYmin = 0, pOSXmax = 0, pOSYmax = 0;
    qint64 pOSWidth = 0, pOSHeight = 0;
    qint64 pOSXoff = 0, pOSYoff = 0;
};

} // namespace pinloft
