/*
 * Converts between what the settings store and what the dialog's controls hold, all kept in maps
 * from control name to value. PrefDialogFields::initial seeds the maps, the Set functions turn a
 * stored number or path into rows and switched boxes, and the Get functions read the same controls
 * back. Lookups accept a name that has no entry. Popup rows are positions in fixed lists, so the
 * size list and the two encoding maps must stay in step with the rows the popups show.
 */
#include "prefs/prefdialogfields.h"

#include "common/cautiondlg.h"

#include <algorithm>
#include <vector>

namespace pinloft {

namespace {

const QString kDefaultCaption = QStringLiteral("色を指定して下さい。");
// A size's position is its popup row: 14 is row 3. setFontSizeOf writes that position and
// fontSizeOfRow reads it back, so reordering the list changes what a row means to both.
constexpr std::array<qint64, 8> kFontSizes = {9, 10, 12, 14, 18, 24, 36, 48};

QString rb(int n)
{
    return controlName("RadioButton", n);
}

// The radio buttons that share a group box, by number.
const std::vector<std::vector<int>> &radioGroups()
{
    // A number belongs to one group only. setRadio clears the button's group from this table, so a
    // button left out would stay on beside its neighbours.
    static const std::vector<std::vector<int>> groups = {
        {3, 4, 5, 20, 6}, {1, 2, 19}, {7, 8, 9},    {10, 11},   {12, 13, 14},
        {15, 16},         {17, 18},   {21, 22, 23}, {24, 25},   {26, 27, 28}};
    return groups;
}

void setDocPopUp(PrefDialogFields &f, const QString &popup, const QString &path)
{
    // Stored paths are POSIX paths: one row per folder, innermost first.
    QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    std::reverse(parts.begin(), parts.end());
    f.popupRows[popup] = parts;
    // "/home/a/Docs" gives the rows Docs, a, home with Docs selected. An empty path or "/" alone
    // has no parts, hence no row.
    f.rows[popup] = parts.isEmpty() ? -1 : 0;
}

void setFontSizeOf(PrefDialogFields &f, const QString &popup, qint64 size)
{
    const auto it = std::find(kFontSizes.begin(), kFontSizes.end(), size);
    if (it == kFontSizes.end()) {
        // The popup keeps its previous row when the size is not in the list.
        gCautionDlg1(nullptr, QStringLiteral("フォントサイズが未定義です。再設定して下さい。"), QString());
        return;
    }
    f.rows[popup] = it - kFontSizes.begin();
}

// Popup rows of the encodings: "デフォルト", "-", "Shift-JIS", "UTF-8", "UTF-16", "-", "JIS", "EUC".
void setTextEnc(PrefDialogFields &f, const QString &ask, const QString &fixed, const QString &popup, qint64 n)
{
    if (n == 1) {
        setRadio(f, ask);
        f.rows[popup] = 0;
        return;
    }
    setRadio(f, fixed);
    // Rows 1 and 5 are separators, so value 5 is row 6 (JIS) and value 6 is row 7 (EUC). Any other
    // value, 0 included, falls back to row 0.
    static const std::map<qint64, qint64> rowOfValue = {{2, 2}, {3, 3}, {4, 4}, {5, 6}, {6, 7}};
    const auto it = rowOfValue.find(n);
    f.rows[popup] = it == rowOfValue.end() ? 0 : it->second;
}

qint64 getTextEnc(const PrefDialogFields &f, const QString &ask, const QString &popup)
{
    if (isOn(f, ask))
        return 1;
    // The inverse of rowOfValue in setTextEnc; change both together or a value will not survive a
    // fill and a save. Row 0, a separator or no row gives 0.
    static const std::map<qint64, qint64> valueOfRow = {{2, 2}, {3, 3}, {4, 4}, {6, 5}, {7, 6}};
    const auto it = valueOfRow.find(rowOf(f, popup));
    return it == valueOfRow.end() ? 0 : it->second;
}

} // namespace

QString controlName(const char *prefix, int number)
{
    return QLatin1String(prefix) + QString::number(number);
}

bool isOn(const PrefDialogFields &f, const QString &control)
{
    const auto it = f.checks.find(control);
    return it != f.checks.end() && it->second;
}

qint64 rowOf(const PrefDialogFields &f, const QString &popup)
{
    const auto it = f.rows.find(popup);
    return it == f.rows.end() ? -1 : it->second;
}

QString textOf(const PrefDialogFields &f, const QString &field)
{
    const auto it = f.texts.find(field);
    return it == f.texts.end() ? QString() : it->second;
}

// Unlike isOn, a missing entry counts as true, so only controls that PrefDlgEnabling or others
// have listed can be disabled.
bool isEnabled(const PrefDialogFields &f, const QString &control)
{
    const auto it = f.enabled.find(control);
    return it == f.enabled.end() || it->second;
}

PrefDialogFields PrefDialogFields::initial()
{
    PrefDialogFields f;
    f.checks[QStringLiteral("CheckFolder")] = false;
    f.checks[QStringLiteral("ShowPalt")] = false;
    for (int i = 1; i <= 35; ++i)
        f.checks[controlName("CheckBox", i)] = false;
    // With 15 and 17 on, GetTextEncIn and GetTextEncOut both return 1 on fresh fields.
    for (int i = 1; i <= 28; ++i)
        f.checks[rb(i)] = i == 15 || i == 17;
    for (const int i : {4, 5, 6, 7, 9, 10, 11, 12, 13, 14, 15, 16, 17})
        f.rows[controlName("PopupMenu", i)] = 0;
    for (const int i : {1, 2}) {
        f.rows[controlName("PopupMenu", i)] = -1;
        f.popupRows[controlName("PopupMenu", i)] = {};
    }
    for (const int i : {18, 19, 20})
        f.chips[controlName("PopupMenu", i)] = {};
    for (int i = 1; i <= 24; ++i)
        f.texts[controlName("EditField", i)] = QString();
    f.texts[QStringLiteral("TextField1")] = QString();
    f.texts[QStringLiteral("TextField2")] = QString();
    for (int i = 1; i <= 10; ++i)
        f.swatches[controlName("Canvas", i)] = {0, kDefaultCaption};
    return f;
}

void setRadio(PrefDialogFields &f, const QString &button)
{
    for (const auto &group : radioGroups()) {
        const bool inGroup = std::any_of(group.begin(), group.end(), [&](int n) { return rb(n) == button; });
        if (!inGroup)
            continue;
        for (const int n : group)
            f.checks[rb(n)] = false;
    }
    f.checks[button] = true;
}

void SetDocPopUp1(PrefDialogFields &f, const QString &path)
{
    // The full path is kept as well, since the rows are reversed and have lost the leading slash.
    f.pRpath = path;
    setDocPopUp(f, QStringLiteral("PopupMenu1"), path);
}

void SetDocPopUp2(PrefDialogFields &f, const QString &path)
{
    f.pDpath = path;
    setDocPopUp(f, QStringLiteral("PopupMenu2"), path);
}

void SetFontSize(PrefDialogFields &f, qint64 size)
{
    setFontSizeOf(f, QStringLiteral("PopupMenu4"), size);
}

void SetFontSizeB(PrefDialogFields &f, qint64 size)
{
    setFontSizeOf(f, QStringLiteral("PopupMenu9"), size);
}

qint64 fontSizeOfRow(const PrefDialogFields &f, const QString &popup)
{
    const qint64 r = rowOf(f, popup);
    return r >= 0 && r < qint64(kFontSizes.size()) ? kFontSizes[size_t(r)] : 0;
}

void SetStyleParam(PrefDialogFields &f, qint64 n)
{
    // The first box takes everything above its digit too.
    qint64 unit = 100000;
    // Each box is one decimal digit, box 17 the highest: 101000 turns on 17 and 19. A digit above
    // 1 also counts as on, so 200000 reads back from GetStyleParam as 100000. Zero or a negative
    // number turns all six off.
    for (int box = 17; box <= 22; ++box, unit /= 10) {
        const qint64 digit = box == 17 ? n / unit : (n % (unit * 10)) / unit;
        f.checks[controlName("CheckBox", box)] = n > 0 && digit >= 1;
    }
}

qint64 GetStyleParam(const PrefDialogFields &f)
{
    qint64 n = 0;
    for (int box = 17; box <= 22; ++box)
        n = n * 10 + (isOn(f, controlName("CheckBox", box)) ? 1 : 0);
    return n;
}

void SetTextEncIn(PrefDialogFields &f, qint64 n)
{
    setTextEnc(f, rb(15), rb(16), QStringLiteral("PopupMenu16"), n);
}

void SetTextEncOut(PrefDialogFields &f, qint64 n)
{
    setTextEnc(f, rb(17), rb(18), QStringLiteral("PopupMenu17"), n);
}

qint64 GetTextEncIn(const PrefDialogFields &f)
{
    return getTextEnc(f, rb(15), QStringLiteral("PopupMenu16"));
}

qint64 GetTextEncOut(const PrefDialogFields &f)
{
    return getTextEnc(f, rb(17), QStringLiteral("PopupMenu17"));
}

void InitPopup(PrefDialogFields &f, const QString &popup, const std::array<qint64, 7> &palette)
{
    PrefDialogFields::ChipPopup &chip = f.chips[popup];
    // The palette has seven colours and clrArray eight places, so the last place, the custom
    // colour, is not overwritten.
    std::copy(palette.begin(), palette.end(), chip.clrArray.begin());
    chip.row = 0;
}

} // namespace pinloft
