#pragma once
// The item settings dialog ("アイテムの設定") as plain values: its controls by name, its input
// and result properties, and its handlers. The board fills it from one item and applies what
// it gives back; the window only mirrors the controls.
#include "common/dialogfields/dialogfields.h"

#include <QImage>

#include <optional>

class QObject;

namespace pinloft {

struct ItemPrefDlgFields {
    DialogFields f;
    qint64 page = 0; // 1 text card, 2 picture, 3 link

    bool pReturn = false;
    qint64 pW = 0, pH = 0, pX = 0, pY = 0;
    qint64 pWpict = 0, pHpict = 0;
    qint64 pColor = 0;
    qint64 pFrame = 0;
    qint64 pMinX = 0, pMinY = 0;
    qint64 pIndex = 0;
    bool pLock = false;
    QString pKind;
    qint64 pUflg = 0;
    qint64 pNo = 0;
    QString pPath;
    QString pIdxPath;
    std::optional<QImage> pPic;
    qint64 pEnc = 0;

    // As the dialog is created: captions' values empty, every popup on its first row, the
    // full-width box hidden.
    static ItemPrefDlgFields initial();
};

// The rows shared by the dialog and its driver.
const QStringList &itemScaleRows();    // "10%" .. "200%"
const QList<qint64> &itemScaleValues(); // 10 .. 200
const QStringList &itemEncodingRows(); // "自動", "Shift-JIS", .. "EUC" with a separator
// The item's "enco" value of an encoding row ("auto" for row 0), empty without one.
QString itemEncodingOfRow(qint64 row);
qint64 itemEncodingRow(const QString &enco);
// The label after "種別 : " for an item kind; empty for an unknown kind.
QString itemKindLabel(const QString &kind);

// Handlers, each as a click on its control runs it (setting a box from code runs it too).
void ItemPref_RadioButton(ItemPrefDlgFields &d, bool frameShown); // RadioButton1 / RadioButton2
void ItemPref_CheckBox1(ItemPrefDlgFields &d, bool locked);
void ItemPref_CheckBox2(ItemPrefDlgFields &d, bool vertical);
void ItemPref_CheckBox3(ItemPrefDlgFields &d, bool fullWidth);
// The background swatch: the colour chooser with the dialog as parent; true when a colour
// was chosen.
bool ItemPref_Canvas1(ItemPrefDlgFields &d, QObject *dialog);
// "サイズを画像に合わせる": the size fields from the picture at the chosen scale, raised to the
// minimum; the caution when a value was raised (empty otherwise).
QString ItemPref_PushButton3(ItemPrefDlgFields &d);
// "設定": the result properties from the controls.
void ItemPref_PushButton2(ItemPrefDlgFields &d);
// "変更...": a new link target through the file chooser.
void ItemPref_FileOpen(ItemPrefDlgFields &d, QObject *dialog);
// The file types the chooser offers for an item kind ("" for a kind without a chooser).
QString itemLinkFilter(const QString &kind);

} // namespace pinloft
