/*
 * Moves palette settings and entry values into dialog field records and back again. A fill
 * function starts from initial() and loads the current values, the ItemInfo handlers change the
 * record as controls are used, and an apply function writes it back only when pReturn is set. For
 * the item dialog, ItemInfo_PushButton2 reads the edit fields and sets that flag. Many values
 * exist twice, as the state of a control and as a member such as pFrame, and the apply step reads
 * the member, so both have to change together.
 */
#include "parts/partsdlgfields.h"

#include "common/cautiondlg.h"
#include "parts/clipset.h"
#include "parts/partentry.h"

#include <QHash>

#include <cmath>

namespace pinloft {

namespace {

const QString kFonts = QStringLiteral("PopupMenu3");
const QString kSizes = QStringLiteral("PopupMenu4");
const QString kBackground = QStringLiteral("Canvas1");

const QString kScale = QStringLiteral("PopupMenu1");
const QString kFit = QStringLiteral("PushButton3");
const QString kFrameOn = QStringLiteral("RadioButton1");
const QString kFrameOff = QStringLiteral("RadioButton2");
const QString kLock = QStringLiteral("CheckBox1");
const QString kVertical = QStringLiteral("CheckBox2");
// The order here is the order of the popup rows: itemInfoScaleRows, itemInfoScale and the row
// search in GenItemDlgFill all depend on it.
constexpr qint64 kScales[] = {10, 20, 25, 50, 75, 100, 200};
// Index of 100 in kScales; it has to follow if rows are added or moved.
constexpr qint64 kFullScaleRow = 5;

QString kindLabel(const QString &kind)
{
    static const QHash<QString, QString> labels{
        {QStringLiteral("text"), QStringLiteral("テキスト")},
        {QStringLiteral("text2"), QStringLiteral("テキスト")},
        {QStringLiteral("pict"), QStringLiteral("画像")},
        {QStringLiteral("textFile"), QStringLiteral("リンク（テキスト）")},
        {QStringLiteral("pictFile"), QStringLiteral("リンク（画像）")},
        {QStringLiteral("tbloFile"), QStringLiteral("リンク（Tabulo）")},
        {QStringLiteral("child"), QStringLiteral("チャイルド")},
        {QStringLiteral("webFile"), QStringLiteral("リンク（webページ）")},
        {QStringLiteral("mailFile"), QStringLiteral("リンク（mailアドレス）")},
        {QStringLiteral("binder"), QStringLiteral("リンク（バインダ）")}};
    return labels.value(kind);
}

bool knownKind(const QString &kind)
{
    // A kind missing from the label table yields an empty string, so each label in the table must
    // be non-empty.
    return !kindLabel(kind).isEmpty();
}

} // namespace

PartsWinPrefFields PartsWinPrefFields::initial()
{
    PartsWinPrefFields d;
    d.f.popupRows[kFonts] = {};
    d.f.rows[kFonts] = -1;
    // These rows must match the sizes that PartsWinPref_SetFontSize maps to 0, 1 and 2, since
    // GenPartsDlgApply reads the size back from the row's text.
    d.f.popupRows[kSizes] = {QStringLiteral("9"), QStringLiteral("10"), QStringLiteral("12")};
    d.f.rows[kSizes] = 0;
    d.f.swatches[kBackground] = {};
    return d;
}

void PartsWinPref_SetFontName(PartsWinPrefFields &d, const QString &name, const QStringList &installed,
                              const QString &defaultFont)
{
    d.f.popupRows[kFonts] = installed;
    // If neither the wanted font nor the default is installed, indexOf leaves the row at -1,
    // meaning no choice.
    qint64 row = installed.indexOf(name);
    if (row < 0)
        row = installed.indexOf(defaultFont);
    d.f.rows[kFonts] = row;
}

void PartsWinPref_SetFontSize(PartsWinPrefFields &d, qint64 size, QObject *parent)
{
    const qint64 row = size == 9 ? 0 : size == 10 ? 1 : size == 12 ? 2 : -1;
    if (row < 0) {
        // A size without a row, such as 11, leaves the present row alone; straight after initial()
        // that is row 0, size 9.
        gCautionDlg1(parent, QStringLiteral("フォントサイズが未定義です。再設定して下さい。"), QString());
        return;
    }
    d.f.rows[kSizes] = row;
}

PartsWinPrefFields GenPartsDlgFill(const ClipSet &palette, const QStringList &installedFonts,
                                   const QString &defaultFont, QObject *parent)
{
    PartsWinPrefFields d = PartsWinPrefFields::initial();
    PartsWinPref_SetFontName(d, palette.pPrefS.value(partsprefS::CaptionFont), installedFonts, defaultFont);
    PartsWinPref_SetFontSize(d, palette.pPref[partspref::CaptionSize], parent);
    d.f.swatches[kBackground] = {palette.pPref[partspref::Background],
                                 QStringLiteral("ウィンドウの背景色を指定して下さい。")};
    return d;
}

void GenPartsDlgApply(const PartsWinPrefFields &d, ClipSet &palette)
{
    if (!d.pReturn)
        return;
    // No font row chosen (neither the stored nor the default font is installed): the empty
    // name, which draws with the system's font.
    const QStringList fonts = d.f.popupRows.count(kFonts) ? d.f.popupRows.at(kFonts) : QStringList();
    const qint64 fontRow = d.f.row(kFonts);
    // The stored list may be shorter than the index needs: an empty list grows to two elements
    // before the font name is assigned.
    while (palette.pPrefS.size() <= partsprefS::CaptionFont)
        palette.pPrefS.append(QString());
    palette.pPrefS[partsprefS::CaptionFont] = fontRow >= 0 && fontRow < fonts.size() ? fonts[fontRow] : QString();
    palette.pPref[partspref::CaptionSize] = leadingNumber(d.f.popupRows.at(kSizes).value(d.f.row(kSizes)));
    palette.pPref[partspref::Background] = d.f.swatches.at(kBackground).Clr;
}

ItemInfoDlgFields ItemInfoDlgFields::initial()
{
    ItemInfoDlgFields d;
    DialogFields &f = d.f;
    f.texts[QStringLiteral("StaticText1")] = QStringLiteral("ラベル:");
    f.texts[QStringLiteral("StaticText7")] = QStringLiteral("ラベル:");
    for (const char *field : {"EditField1", "EditField2", "EditField3", "EditField4"})
        f.texts[QString::fromLatin1(field)] = QString();
    f.popupRows[kScale] = itemInfoScaleRows();
    f.rows[kScale] = 0;
    f.checks[kFrameOn] = false;
    f.checks[kFrameOff] = false;
    f.checks[kLock] = false;
    f.checks[kVertical] = false;
    return d;
}

const QStringList &itemInfoScaleRows()
{
    // Built once, on the first call; later calls return a reference to the same list.
    static const QStringList rows = [] {
        QStringList r;
        for (qint64 s : kScales)
            r << QString::number(s) + u'%';
        return r;
    }();
    return rows;
}

qint64 itemInfoScale(qint64 row)
{
    // A row outside the table, including -1 for no choice, gives a scale of 0.
    return row >= 0 && row < qint64(std::size(kScales)) ? kScales[row] : 0;
}

void ItemInfo_RadioButton1(ItemInfoDlgFields &d)
{
    d.f.setRadio({"RadioButton1", "RadioButton2"}, kFrameOn);
    // GenItemDlgApply writes pFrame and never looks at the radio buttons, so the two are set
    // together here and in ItemInfo_RadioButton2.
    d.pFrame = 1;
}

void ItemInfo_RadioButton2(ItemInfoDlgFields &d)
{
    d.f.setRadio({"RadioButton1", "RadioButton2"}, kFrameOff);
    d.pFrame = 0;
}

void ItemInfo_CheckBox1(ItemInfoDlgFields &d, bool on)
{
    d.f.checks[kLock] = on;
    d.pLock = on;
}

void ItemInfo_CheckBox2(ItemInfoDlgFields &d, bool on)
{
    d.f.checks[kVertical] = on;
    d.pUflg = on ? 1 : 0;
}

void ItemInfo_PushButton3(ItemInfoDlgFields &d, QObject *dialog)
{
    // Takes the row now showing in the popup, because pIndex is not filled until
    // ItemInfo_PushButton2 runs. The size is multiplied before it is divided and the fraction is
    // cut: a 333 x 200 picture at 25% gives 83 x 50.
    const qint64 percent = itemInfoScale(d.f.row(kScale));
    const auto scaled = [percent](qint64 size) { return qint64(std::trunc(double(size * percent) / 100.0)); };
    const qint64 w = scaled(d.pWpict), h = scaled(d.pHpict);
    // Each side is raised to its own minimum separately, so the result can lose the picture's
    // proportions: with minimums of 100 and 40, 83 x 50 becomes 100 x 50.
    const bool raiseW = w < d.pMinX, raiseH = h < d.pMinY;
    d.pW = raiseW ? d.pMinX : w;
    d.pH = raiseH ? d.pMinY : h;
    if (raiseW || raiseH) {
        const QString message = raiseW && raiseH ? QStringLiteral("幅と高さが最小値以下だったので、最小値に合わせました。")
                                : raiseW         ? QStringLiteral("幅が最小値以下だったので、最小値に合わせました。")
                                                 : QStringLiteral("高さが最小値以下だったので、最小値に合わせました。");
        gCautionDlg1(dialog, message, QString());
    }
    // The edit fields must show the new size, because ItemInfo_PushButton2 reads pW and pH back
    // from them and would otherwise restore the old one.
    d.f.texts[QStringLiteral("EditField3")] = QString::number(d.pW);
    d.f.texts[QStringLiteral("EditField4")] = QString::number(d.pH);
}

bool ItemInfo_Canvas1(ItemInfoDlgFields &d, QObject *dialog)
{
    // The colour dialog works on a local copy, so pColor keeps its value when the dialog returns
    // false.
    qint64 colour = d.pColor;
    if (!gCardBackgroundDlg(dialog, colour, d.pKind == u"text"))
        return false;
    d.pColor = colour;
    return true;
}

void ItemInfo_PushButton2(ItemInfoDlgFields &d)
{
    d.pX = leadingNumber(d.f.text(QStringLiteral("EditField1")));
    d.pY = leadingNumber(d.f.text(QStringLiteral("EditField2")));
    d.pW = leadingNumber(d.f.text(QStringLiteral("EditField3")));
    d.pH = leadingNumber(d.f.text(QStringLiteral("EditField4")));
    // Keeps the row, not the percentage; GenItemDlgApply converts it. Frame, lock, colour and the
    // CheckBox2 value need no reading here, as their handlers have already stored them.
    d.pIndex = d.f.row(kScale);
    d.pReturn = true;
}

ItemInfoDlgFields GenItemDlgFill(const ClipSet &palette, const PartEntry &entry)
{
    ItemInfoDlgFields d = ItemInfoDlgFields::initial();
    const QString kind = partKind(entry);
    d.pKind = kind;
    d.f.texts[QStringLiteral("StaticText1")] = QStringLiteral("種別 : ") + kindLabel(kind);
    d.f.texts[QStringLiteral("StaticText7")] = QStringLiteral("アイテム番号 : ");
    d.f.texts[QStringLiteral("EditField1")] = partText(entry.x);
    d.f.texts[QStringLiteral("EditField2")] = partText(entry.y);
    d.f.texts[QStringLiteral("EditField3")] = partText(entry.w);
    d.f.texts[QStringLiteral("EditField4")] = partText(entry.h);
    if (partHasPicture(kind)) {
        // A picture that could not be read gives 0 x 0: the fit then raises it to the minimum.
        if (entry.pict && !entry.pict->isNull()) {
            d.pWpict = entry.pict->width();
            d.pHpict = entry.pict->height();
        }
        const qint64 scale = partInt(entry.scale);
        // A scale that is not in the table leaves the popup on row 0, as initial() set it.
        for (qint64 row = 0; row < qint64(std::size(kScales)); ++row) {
            if (kScales[row] == scale)
                d.f.rows[kScale] = row;
        }
    } else if (knownKind(kind)) {
        // Known kinds without a picture show a fixed 100% with the popup and the fit button
        // disabled, so confirming the dialog stores 100 as their scale.
        d.f.rows[kScale] = kFullScaleRow;
        d.f.enabled[kScale] = false;
        d.f.enabled[kFit] = false;
    }
    // Goes through the handlers so that the buttons and pFrame agree from the start; a frame value
    // other than 1 shows as off.
    if (partInt(entry.frame) == 1)
        ItemInfo_RadioButton1(d);
    else
        ItemInfo_RadioButton2(d);
    d.pColor = partInt(entry.bkclr);
    ItemInfo_CheckBox1(d, partBool(entry.locked));
    // The minimums come from the palette's settings and are used by ItemInfo_PushButton3 alone.
    d.pMinX = palette.pPref[partspref::FitMinWidth];
    d.pMinY = palette.pPref[partspref::FitMinHeight];
    // A uflg of 1 or more ticks the box, and the handler keeps it as 1, so a stored 2 is written
    // back as 1.
    if (partIsTextKind(kind) && partInt(entry.uflg) >= 1)
        ItemInfo_CheckBox2(d, true);
    return d;
}

void GenItemDlgApply(const ItemInfoDlgFields &d, PartEntry &entry)
{
    if (!d.pReturn)
        return;
    // Numbers and flags are stored as such from here on, even where the entry held text before;
    // partInt reads both forms.
    entry.x = d.pX;
    entry.y = d.pY;
    entry.w = d.pW;
    entry.h = d.pH;
    entry.frame = d.pFrame;
    entry.bkclr = d.pColor;
    entry.locked = d.pLock;
    entry.uflg = d.pUflg;
    // Locking an entry also ends its selection; unlocking does not select it again.
    if (d.pLock)
        entry.selected = false;
    entry.scale = itemInfoScale(d.pIndex);
}

} // namespace pinloft
