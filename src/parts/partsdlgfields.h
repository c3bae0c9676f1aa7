#pragma once
// The palette's two sheets as plain values: its settings ("設定": caption font, caption size,
// background) and the settings of one entry ("アイテムの設定"). The palette fills them from
// its state, the windows only mirror the controls, and the results reach the palette or the
// entry only on confirm. Everything but the painting runs without a window.
#include "common/dialogfields/dialogfields.h"
#include "document/model/records.h"
#include "parts/clipsetprefs.h"

#include <QStringList>

class QObject;

namespace pinloft {

class ClipSet;

// PartsWinPref: PopupMenu3 the fonts, PopupMenu4 the sizes ("9", "10", "12"), Canvas1 the
// background swatch.
struct PartsWinPrefFields {
    DialogFields f;
    bool pReturn = false;

    static PartsWinPrefFields initial();
};

// Fills the font popup with the installed fonts in the order given and selects name, else the
// default font, else no row.
void PartsWinPref_SetFontName(PartsWinPrefFields &d, const QString &name, const QStringList &installed,
                              const QString &defaultFont);
// 9, 10 and 12 select their rows; any other size says so and keeps the row.
void PartsWinPref_SetFontSize(PartsWinPrefFields &d, qint64 size, QObject *parent);

// The window as the palette opens it (a size it does not know is said here, before the window).
PartsWinPrefFields GenPartsDlgFill(const ClipSet &palette, const QStringList &installedFonts,
                                   const QString &defaultFont, QObject *parent);
// "保存": the three settings into the palette. Not a change of the entries: pChanged stays.
void GenPartsDlgApply(const PartsWinPrefFields &d, ClipSet &palette);

// ItemInfoDlg: EditField1..4 x, y, width, height; PopupMenu1 the scale; PushButton3 the fit;
// RadioButton1/2 frame on/off; CheckBox1 lock; CheckBox2 vertical writing; Canvas1 the swatch.
struct ItemInfoDlgFields {
    DialogFields f;

    bool pReturn = false;
    qint64 pX = 0, pY = 0, pW = 0, pH = 0;
    qint64 pWpict = 0, pHpict = 0;
    qint64 pMinX = 0, pMinY = 0;
    qint64 pColor = 0;
    qint64 pFrame = 0;
    qint64 pIndex = 0;
    bool pLock = false;
    QString pKind;
    qint64 pUflg = 0;

    static ItemInfoDlgFields initial();
};

const QStringList &itemInfoScaleRows(); // "10%" .. "200%"
// The percentage of a scale row; 0 for a row outside the table.
qint64 itemInfoScale(qint64 row);

// The handlers; setting a button from code runs its handler as a click does.
void ItemInfo_RadioButton1(ItemInfoDlgFields &d); // "あり"
void ItemInfo_RadioButton2(ItemInfoDlgFields &d); // "なし"
void ItemInfo_CheckBox1(ItemInfoDlgFields &d, bool on);
void ItemInfo_CheckBox2(ItemInfoDlgFields &d, bool on);
// "サイズを画像に合わせる": the picture at the chosen scale, raised to the minimum size (said
// once over the dialog), into the width and height fields.
void ItemInfo_PushButton3(ItemInfoDlgFields &d, QObject *dialog);
// The swatch: the colour chooser (transparency only for "text"); true when one was chosen.
bool ItemInfo_Canvas1(ItemInfoDlgFields &d, QObject *dialog);
// "設定": the fields and the scale row as results; pReturn true.
void ItemInfo_PushButton2(ItemInfoDlgFields &d);

// The dialog for an entry of the palette.
ItemInfoDlgFields GenItemDlgFill(const ClipSet &palette, const PartEntry &entry);
// The confirmed results into the entry, as numbers and Booleans.
void GenItemDlgApply(const ItemInfoDlgFields &d, PartEntry &entry);

} // namespace pinloft
