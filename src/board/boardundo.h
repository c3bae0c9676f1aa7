#pragma once
// What the item and figure settings dialogs hand to the board's undo records when they are
// confirmed: the values chosen, before the driver writes them into the object.
#include <QImage>
#include <QString>

namespace pinloft {

struct ItemPrefChoice {
    qint64 groupIndex = 0; // row of the chosen group in the document's group list
    qint64 x = 0, y = 0, w = 0, h = 0;
    qint64 frame = 0;
    qint64 bkclr = 0;
    bool locked = false;
    qint64 uflg = 0;
    QString path;
    QImage picture;        // null: the dialog has none
    qint64 scale = 0;      // 10, 20, 25, 50, 75, 100 or 200; 0 none chosen
    QString enco;          // "auto", "Shift-JIS", "UTF-8", "UTF-16", "JIS", "EUC"; empty none
};

struct FigurePrefChoice {
    qint64 groupIndex = 0;
    qint64 x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    qint64 colorF = -1;    // fill, -1 none
    qint64 colorL = 0;     // line colour
    qint64 pen = 1;
    qint64 kindCode = 0;   // 1 line, 2 arrowhead at the end, 3 at both ends; else unchanged
};

} // namespace pinloft
