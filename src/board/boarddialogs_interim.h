#pragma once
// Stand-ins until the board's own builders of the settings dialogs' undo records and its
// sheet-size operation are in place: the same records and the same effect.
#include "document/page.h"

#include <QImage>

#include <optional>

namespace pinloft {

class Board;

// The item settings record of item n, the after values being the dialog's; handed to the
// journal as one step. False when the step could not be written.
struct ItemPrefAfter {
    qint64 groupIndex = 0, x = 0, y = 0, w = 0, h = 0, frame = 0, bkclr = 0;
    bool locked = false;
    qint64 uflg = 0;
    QString path;
    std::optional<QImage> pict;
    qint64 scale = 0;
    QString enco;
};
bool ItemPrefUndo(Page &page, qint64 n, const ItemPrefAfter &after);

struct FigurePrefAfter {
    qint64 groupIndex = 0, x1 = 0, y1 = 0, x2 = 0, y2 = 0, colorF = 0, color = 0, pen = 0, kindCode = 0;
};
bool FigurePrefUndo(Page &page, qint64 n, const FigurePrefAfter &after);

// The sheet size that the settings window chose (paper 0..4 or 999, mode 0, 1 or 999).
void GenPrefDlg2(Board &board, qint64 paper, qint64 mode);

} // namespace pinloft
