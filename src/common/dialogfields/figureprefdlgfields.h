#pragma once
// The figure settings dialog ("図形の設定") as plain values: its controls by name, its
// properties and its handlers. The board fills it from one figure and applies what it gives
// back; the window only mirrors the controls.
#include "common/dialogfields/dialogfields.h"

class QObject;

namespace pinloft {

struct FigurePrefDlgFields {
    DialogFields f;

    bool pReturn = false;
    QString pKname;
    qint64 pKind = 0;
    qint64 pX1 = 0, pY1 = 0, pX2 = 0, pY2 = 0;
    qint64 pPen = 0;
    qint64 pColorL = 0;
    qint64 pColorF = 0;
    qint64 pLimX = 0, pLimY = 0;
    qint64 pNo = 0;

    // As the dialog is created: the line-type and width popups on their first rows.
    static FigurePrefDlgFields initial();
    bool filled() const; // "rect" or "oval": the fill applies
};

const QStringList &figureKindRows();  // "直線", "矢印（終点）", "矢印（両端）"
// The width rows: "1 point" .. "5 point", and for filled figures a separator and "なし".
QStringList figurePenRows(bool filled);

// The change handlers, run also when code selects a row.
void FigurePref_PopupMenu1(FigurePrefDlgFields &d, qint64 row);
void FigurePref_PopupMenu2(FigurePrefDlgFields &d, qint64 row);
// The swatches: the colour chooser with the dialog as parent; true when a colour was chosen.
bool FigurePref_Canvas1(FigurePrefDlgFields &d, QObject *dialog);
bool FigurePref_Canvas2(FigurePrefDlgFields &d, QObject *dialog);
// "設定": reads the fields; the refusal's message, or empty when accepted (pReturn true).
QString FigurePref_PushButton2(FigurePrefDlgFields &d);

} // namespace pinloft
