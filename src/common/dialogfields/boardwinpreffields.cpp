/*
 * Carries a preferences dialog's values between its named controls and flat arrays of integers and
 * strings. Tables tie control names to array indexes, and one set of helpers reads and writes
 * through them; settings packed into one number are split and joined by hand. loadBoardWinPref
 * fills the fields from a document, SetDefault1 lays the application settings over them, and
 * storeBoardWinPref writes them back to the document's arrays. The action functions only switch
 * controls on and off, and they read checks, radio buttons and pStyl, so those must be set before
 * an action runs.
 */
#include "common/dialogfields/boardwinpreffields.h"

#include "common/appsettings.h"
#include "common/conversions.h"
#include "common/docprefs.h"

#include <algorithm>
#include <array>
#include <type_traits>

namespace pinloft {

namespace {

QString name(const char *control)
{
    return QString::fromLatin1(control);
}

// The position here is the row in PopupMenu4, so the order must match that popup's list in
// boardWinPrefRows.
const std::array<qint64, 8> kFontSizes = {9, 10, 12, 14, 18, 24, 36, 48};
// The rows of PopupMenu1 and PopupMenu2, in the same order as their lists in boardWinPrefRows.
const std::array<qint64, 7> kMultipliers = {1, 2, 3, 4, 5, 10, 20};
const char *const kStyleParts[] = {"CheckBox17", "CheckBox18", "CheckBox19", "CheckBox20", "CheckBox21", "CheckBox22"};
// Runs parallel to kStyleParts: each check box owns one decimal digit of the packed style number,
// CheckBox17 the highest and CheckBox22 the lowest.
const qint64 kStyleWeights[] = {100000, 10000, 1000, 100, 10, 1};

// The settings that one numeric field, check box or swatch carries, in the document and in the
// application settings (-1: the defaults leave the control alone).
struct Link {
    const char *control;
    int doc;
    int app;
};

// Must stay negative: the loops that read application settings skip a link by testing for an index
// below 0.
constexpr int kNone = -1;

// Numeric fields; the sizes, minimum sizes and pitches may not be 0.
struct NumberLink : Link {
    // Applied when storing only; loading shows the stored number as it is, even a 0.
    bool atLeastOne;
};
const NumberLink kNumbers[] = {
    {{"EditField1", docpref::NewItemWidth, pref::NewItemWidth}, true},
    {{"EditField2", docpref::NewItemHeight, pref::NewItemHeight}, true},
    {{"EditField3", docpref::NewItemX, pref::NewItemX}, false},
    {{"EditField4", docpref::NewItemY, pref::NewItemY}, false},
    {{"EditField7", docpref::NewItemStepX, kNone}, false},
    {{"EditField8", docpref::NewItemStepY, kNone}, false},
    {{"EditField5", docpref::MinObjectWidth, kNone}, true},
    {{"EditField6", docpref::MinObjectHeight, kNone}, true},
    {{"EditField9", docpref::GridPitchX, kNone}, true},
    {{"EditField10", docpref::GridPitchY, kNone}, true},
};

// Flags; inverted ones are on when the setting is 0 or less.
struct FlagLink : Link {
    bool inverted;
};
const FlagLink kFlagsObjects[] = {
    {{"CheckBox1", docpref::NewItemFrame, pref::NewItemFrame}, false},
    {{"CheckBox9", docpref::GridShown, kNone}, false},
};
const FlagLink kFlagsColours[] = {
    {{"CheckBox2", docpref::FollowWindow, pref::DocumentFollowsWindow}, false},
    {{"CheckBox3", docpref::TextItemFollowsDocument, pref::TextItemFollowsDocument}, false},
    {{"CheckBox4", docpref::PictureItemFollowsDocument, pref::PictureItemFollowsDocument}, false},
    {{"CheckBox5", docpref::LinkItemFollowsDocument, pref::LinkItemFollowsDocument}, false},
    {{"CheckBox8", docpref::ChildItemFollowsDocument, kNone}, false},
    {{"CheckBox10", docpref::BinderItemFollowsDocument, kNone}, false},
};
const FlagLink kFlagsHtml[] = {
    {{"CheckBox14", docpref::HtmlTextPageOff, pref::HtmlTextPageOff}, true},
    {{"CheckBox16", docpref::HtmlOwnPictures, pref::HtmlOwnPictures}, false},
    {{"CheckBox23", docpref::HtmlTitleOff, pref::HtmlTitleOff}, true},
    {{"CheckBox24", docpref::HtmlDocumentBackground, pref::HtmlDocumentBackground}, false},
    {{"CheckBox11", docpref::HtmlTables, pref::HtmlTables}, false},
    {{"CheckBox12", docpref::HtmlTableBackground, pref::HtmlTableBackground}, false},
};

struct SwatchLink : Link {
    const char16_t *prompt;
};
const SwatchLink kSwatches[] = {
    {{"Canvas6", docpref::EditorBackground, pref::EditorBackground}, u"編集領域の背景色を指定して下さい。"},
    {{"Canvas1", docpref::WindowBackground, pref::WindowBackground}, u"ウィンドウの背景色を指定して下さい。"},
    {{"Canvas2", docpref::DocumentBackground, pref::DocumentBackground}, u"書類の背景色を指定して下さい。"},
    {{"Canvas3", docpref::TextItemBackground, pref::TextItemBackground}, u"テキストの背景色を指定して下さい。"},
    {{"Canvas4", docpref::PictureItemBackground, pref::PictureItemBackground}, u"画像の背景色を指定して下さい。"},
    {{"Canvas5", docpref::LinkItemBackground, pref::LinkItemBackground}, u"リンクの背景色を指定して下さい。"},
    {{"Canvas7", docpref::ChildItemBackground, kNone}, u"チャイルドの背景色を指定して下さい。"},
    {{"Canvas8", docpref::BinderItemBackground, kNone}, u"バインダの背景色を指定して下さい。"},
};

// An index outside the array reads as 0, so a settings array shorter than expected loads as zeros
// instead of reading past its end.
qint64 at(std::span<const qint64> values, int index)
{
    return index >= 0 && size_t(index) < values.size() ? values[size_t(index)] : 0;
}

QString textAt(std::span<const QString> values, int index)
{
    return index >= 0 && size_t(index) < values.size() ? values[size_t(index)] : QString();
}

// T is taken from the span alone; type_identity_t keeps value out of the deduction, so a plain int
// can be put into a span of qint64. An index outside the array is dropped, and the array never
// grows.
template<class T>
void put(std::span<T> values, int index, const std::type_identity_t<T> &value)
{
    if (index >= 0 && size_t(index) < values.size())
        values[size_t(index)] = value;
}

// Sets the boxes through setBoardWinPrefCheck, so a change to CheckBox11 also updates the enabled
// state of CheckBox12.
void loadFlags(BoardWinPrefFields &d, std::span<const qint64> values, std::span<const FlagLink> links, bool fromApp)
{
    for (const FlagLink &l : links) {
        const int index = fromApp ? l.app : l.doc;
        if (index >= 0)
            setBoardWinPrefCheck(d, name(l.control), gConvIB(at(values, index), !l.inverted));
    }
}

// The reverse of loadFlags for the document's array. An inverted link stores 1 for a box that is
// off and 0 for one that is on.
void storeFlags(const BoardWinPrefFields &d, std::span<qint64> pPref, std::span<const FlagLink> links)
{
    for (const FlagLink &l : links)
        put(pPref, l.doc, gConvBI(d.f.on(name(l.control)), !l.inverted));
}

void setSize(BoardWinPrefFields &d, qint64 paper, qint64 mode)
{
    const char *group[] = {"RadioButton1", "RadioButton2", "RadioButton6"};
    const auto radio = [&d, &group](const char *button) {
        d.f.setRadio({group[0], group[1], group[2]}, name(button));
    };
    if (paper == docpref::PaperUnbounded) {
        radio("RadioButton6");
        // PaperUnbounded is not a row of the popup, so the list rests on its first row. Any other
        // paper value is itself the row number.
        d.f.rows[name("PopupMenu5")] = 0;
    } else {
        radio(mode == 0 ? "RadioButton1" : "RadioButton2");
        d.f.rows[name("PopupMenu5")] = paper;
    }
}

// The code holds three choices as decimal digits: 121 gives text 1, date (121 - 100) / 10 = 2 and
// a remaining 1 for PopupMenu6.
void setHeaderFooter(BoardWinPrefFields &d, qint64 code)
{
    const qint64 text = code / 100;
    const qint64 date = (code - 100 * text) / 10;
    d.f.rows[name("PopupMenu6")] = code - 100 * text - 10 * date;
    d.f.rows[name("PopupMenu7")] = date;
    d.f.rows[name("PopupMenu8")] = text;
}

// Two switches in one number: 1 is CheckBox13 alone, 2 is CheckBox25 alone and 3 is both. Other
// values clear both boxes.
void setExtras(BoardWinPrefFields &d, qint64 extras)
{
    d.f.checks[name("CheckBox13")] = extras == 1 || extras == 3;
    d.f.checks[name("CheckBox25")] = extras == 2 || extras == 3;
}

void setHtmlForm(BoardWinPrefFields &d, qint64 form)
{
    // The radio button is set before the action runs, because each action returns at once unless
    // its own button is on.
    d.f.setRadio({"RadioButton10", "RadioButton11"}, form == 1 ? name("RadioButton11") : name("RadioButton10"));
    if (form == 1)
        RadioButton11_Action(d);
    else
        RadioButton10_Action(d);
}

} // namespace

// The list for a popup, or an empty list for an unknown name. Both are static, so the reference
// stays valid. The "-" entries take up rows of their own, which is why the encoding tables below
// skip rows 1 and 5.
const QStringList &boardWinPrefRows(const QString &popup)
{
    static const std::map<QString, QStringList> rows = {
        {name("PopupMenu4"), {"9", "10", "12", "14", "18", "24", "36", "48"}},
        {name("PopupMenu5"), {"A4", "B5", "ユーザ設定１", "ユーザ設定２", "ユーザ設定３"}},
        {name("PopupMenu1"), {"1", "2", "3", "4", "5", "10", "20"}},
        {name("PopupMenu2"), {"1", "2", "3", "4", "5", "10", "20"}},
        {name("PopupMenu6"), {"なし", "ファイル名"}},
        {name("PopupMenu7"), {"なし", "日付", "日付＋時刻"}},
        {name("PopupMenu8"), {"なし", "文字列"}},
        {name("PopupMenu10"), {"デフォルト", "-", "Shift-JIS", "UTF-8", "UTF-16", "-", "JIS", "EUC"}},
    };
    static const QStringList none;
    const auto it = rows.find(popup);
    return it == rows.end() ? none : it->second;
}

// Gives every control an entry before anything is loaded. storeBoardWinPref fetches the swatches
// with at(), which needs their entries to be there.
BoardWinPrefFields BoardWinPrefFields::initial()
{
    BoardWinPrefFields d;
    DialogFields &f = d.f;
    for (int n = 1; n <= 25; ++n)
        f.checks[QStringLiteral("CheckBox%1").arg(n)] = false;
    for (int n : {1, 2, 3, 4, 5, 6, 8, 9, 10, 11})
        f.checks[QStringLiteral("RadioButton%1").arg(n)] = false;
    for (int n : {1, 2, 4, 5, 6, 7, 8, 10})
        f.rows[QStringLiteral("PopupMenu%1").arg(n)] = 0;
    for (int n = 1; n <= 11; ++n)
        f.texts[QStringLiteral("EditField%1").arg(n)] = QString();
    f.texts[name("TextField1")] = QString();
    for (int n = 1; n <= 8; ++n)
        f.swatches[QStringLiteral("Canvas%1").arg(n)] = {0, QStringLiteral("色を指定して下さい。")};
    return d;
}

// The six style boxes are enabled only when CheckBox15 is both usable and on; their checks are not
// touched.
void CheckStyle(BoardWinPrefFields &d, bool enabled, bool checked)
{
    for (const char *part : kStyleParts)
        d.f.enabled[name(part)] = enabled && checked;
}

// Greys out what belongs to the other form but leaves the checks alone, so switching back to
// RadioButton11 finds them as they were.
void RadioButton10_Action(BoardWinPrefFields &d)
{
    if (!d.f.on(name("RadioButton10")))
        return;
    d.f.enabled[name("CheckBox14")] = true;
    d.f.enabled[name("CheckBox15")] = false;
    CheckStyle(d, false, d.f.on(name("CheckBox15")));
    d.f.enabled[name("CheckBox16")] = false;
    d.f.enabled[name("CheckBox11")] = false;
    d.f.enabled[name("CheckBox12")] = false;
}

void RadioButton11_Action(BoardWinPrefFields &d)
{
    if (!d.f.on(name("RadioButton11")))
        return;
    d.f.enabled[name("CheckBox14")] = false;
    // Depends on the document's styled state kept in pStyl, which loadBoardWinPref must have set
    // before this runs.
    d.f.enabled[name("CheckBox15")] = d.pStyl;
    CheckStyle(d, d.pStyl, d.f.on(name("CheckBox15")));
    d.f.enabled[name("CheckBox16")] = true;
    d.f.enabled[name("CheckBox11")] = true;
    if (d.f.on(name("CheckBox11")))
        d.f.enabled[name("CheckBox12")] = true;
}

void CheckBox15_Action(BoardWinPrefFields &d)
{
    CheckStyle(d, d.f.isEnabled(name("CheckBox15")), d.f.on(name("CheckBox15")));
}

void CheckBox11_Action(BoardWinPrefFields &d)
{
    d.f.enabled[name("CheckBox12")] = d.f.on(name("CheckBox11"));
}

// Sets a check box as a click would: the follow-up action runs only if the value changed. Setting
// a box to the value it already has therefore leaves the enabled states of its dependants alone.
void setBoardWinPrefCheck(BoardWinPrefFields &d, const QString &control, bool on)
{
    const bool changed = d.f.on(control) != on;
    // Written before the actions below, because they read the new value from the fields.
    d.f.checks[control] = on;
    if (!changed)
        return;
    if (control == QLatin1String("CheckBox15"))
        CheckBox15_Action(d);
    else if (control == QLatin1String("CheckBox11"))
        CheckBox11_Action(d);
}

// Size 14 selects row 3. A size not in the list, such as 11, leaves the row alone and returns
// false, so the caller can tell the user.
bool SetFontSize(BoardWinPrefFields &d, qint64 size)
{
    const auto it = std::find(kFontSizes.begin(), kFontSizes.end(), size);
    if (it == kFontSizes.end())
        return false;
    d.f.rows[name("PopupMenu4")] = it - kFontSizes.begin();
    return true;
}

// The reverse of SetFontSize; 0 stands for a row outside the list, and storeBoardWinPref then
// keeps the old size.
qint64 fontSizeOfRow(qint64 row)
{
    return row >= 0 && size_t(row) < kFontSizes.size() ? kFontSizes[size_t(row)] : 0;
}

QString undefinedFontSizeMessage()
{
    return QStringLiteral("フォントサイズが未定義です。再設定して下さい。");
}

// Takes each digit apart by its weight: for 101010 the test at weight 1000 is (101010 % 10000) /
// 1000 = 1, so CheckBox19 is on. Any non-zero digit counts as on, and 0 or a negative number
// clears all six.
void SetStyleParam(BoardWinPrefFields &d, qint64 n)
{
    for (size_t i = 0; i < 6; ++i) {
        bool on = false;
        if (n > 0)
            on = i == 0 ? n / 100000 >= 1 : (n % (10 * kStyleWeights[i])) / kStyleWeights[i] != 0;
        d.f.checks[name(kStyleParts[i])] = on;
    }
}

// Adds up the weights of the boxes that are on, so each digit comes back as 0 or 1: a stored 203
// loads as on and is written as 101.
qint64 GetStyleParam(const BoardWinPrefFields &d)
{
    qint64 n = 0;
    for (size_t i = 0; i < 6; ++i)
        if (d.f.on(name(kStyleParts[i])))
            n += kStyleWeights[i];
    return n;
}

// Code 1 belongs to RadioButton8 and needs no row; all other codes select RadioButton9 and a row
// of PopupMenu10.
void SetTextEncOut(BoardWinPrefFields &d, qint64 code)
{
    if (code == 1) {
        d.f.setRadio({"RadioButton8", "RadioButton9"}, name("RadioButton8"));
        d.f.rows[name("PopupMenu10")] = 0;
        return;
    }
    d.f.setRadio({"RadioButton8", "RadioButton9"}, name("RadioButton9"));
    // Codes and rows part after 4, because row 5 is a separator: code 5 is row 6 and code 6 is row
    // 7. An unknown code falls back to row 0.
    static const std::map<qint64, qint64> rows = {{0, 0}, {2, 2}, {3, 3}, {4, 4}, {5, 6}, {6, 7}};
    const auto it = rows.find(code);
    d.f.rows[name("PopupMenu10")] = it == rows.end() ? 0 : it->second;
}

qint64 GetTextEncOut(const BoardWinPrefFields &d)
{
    if (d.f.on(name("RadioButton8")))
        return 1;
    // The reverse table. Row 0 and the separator rows are missing from it and give code 0.
    static const std::map<qint64, qint64> codes = {{2, 2}, {3, 3}, {4, 4}, {6, 5}, {7, 6}};
    const auto it = codes.find(d.f.row(name("PopupMenu10")));
    return it == codes.end() ? 0 : it->second;
}

// Fills the fields from the document's arrays and returns false when the font size is not in the
// list; everything else is loaded all the same.
bool loadBoardWinPref(BoardWinPrefFields &d, std::span<const qint64> pPref, std::span<const QString> pPrefS)
{
    DialogFields &f = d.f;
    setSize(d, at(pPref, docpref::Paper), at(pPref, docpref::SizeMode));
    const bool sizeKnown = SetFontSize(d, at(pPref, docpref::FontSize));
    f.texts[name("TextField1")] = textAt(pPrefS, docprefS::FontName);
    f.checks[name("CheckBox6")] = gConvIB(at(pPref, docpref::Styled), true);
    for (const NumberLink &l : kNumbers)
        f.texts[name(l.control)] = QString::number(at(pPref, l.doc));
    loadFlags(d, pPref, kFlagsObjects, false);
    // Any value other than 0 or 1 selects RadioButton5, which is stored again as 2.
    const qint64 grid = at(pPref, docpref::GridUse);
    f.setRadio({"RadioButton3", "RadioButton4", "RadioButton5"},
               grid == 0 ? name("RadioButton3") : grid == 1 ? name("RadioButton4") : name("RadioButton5"));
    for (const auto &[popup, index] : {std::pair{"PopupMenu1", docpref::GridMultiplierX}, std::pair{"PopupMenu2", docpref::GridMultiplierY}}) {
        const auto it = std::find(kMultipliers.begin(), kMultipliers.end(), at(pPref, index));
        // A multiplier outside the list leaves the popup on its current row, and storing then
        // writes the multiplier of that row.
        if (it != kMultipliers.end())
            f.rows[name(popup)] = it - kMultipliers.begin();
    }
    for (const SwatchLink &l : kSwatches)
        f.swatches[name(l.control)] = {at(pPref, l.doc), QString::fromUtf16(l.prompt)};
    loadFlags(d, pPref, kFlagsColours, false);
    setHeaderFooter(d, at(pPref, docpref::HeaderFooter));
    f.checks[name("CheckBox7")] = gConvIB(at(pPref, docpref::PrintWithoutBackground), true);
    f.texts[name("EditField11")] = textAt(pPrefS, docprefS::HeaderFooterText);
    // Set ahead of setHtmlForm, whose action for RadioButton11 reads it.
    d.pStyl = at(pPref, docpref::Styled) >= 1;
    loadFlags(d, pPref, kFlagsHtml, false);
    if (at(pPref, docpref::Styled) == 1) {
        // Enabled before its check is set, since CheckBox15_Action looks at this state to decide
        // on the style boxes.
        f.enabled[name("CheckBox15")] = true;
        setBoardWinPrefCheck(d, name("CheckBox15"), gConvIB(at(pPref, docpref::HtmlApplyStyles), true));
    } else {
        f.enabled[name("CheckBox15")] = false;
    }
    SetStyleParam(d, at(pPref, docpref::HtmlStyleParts));
    // Runs after the HTML flags and CheckBox15 are loaded, because the actions work out the
    // enabled states from those checks.
    setHtmlForm(d, at(pPref, docpref::HtmlMode));
    SetTextEncOut(d, at(pPref, docpref::TextExportEncoding));
    setExtras(d, at(pPref, docpref::TextExportExtras));
    return sizeKnown;
}

// Reads the paper, the size mode and the styled box, which storeBoardWinPref does not write. With
// RadioButton6 on, both paper and mode are PaperUnbounded; otherwise mode is 1 only for
// RadioButton2.
SizeChoice readSizeChoice(const BoardWinPrefFields &d)
{
    SizeChoice c;
    if (d.f.on(name("RadioButton6"))) {
        c.paper = docpref::PaperUnbounded;
        c.mode = docpref::PaperUnbounded;
    } else {
        c.paper = d.f.row(name("PopupMenu5"));
        c.mode = d.f.on(name("RadioButton2")) && !d.f.on(name("RadioButton1")) ? 1 : 0;
    }
    c.styled = d.f.on(name("CheckBox6"));
    return c;
}

// Writes the fields back to the document's arrays. The Styled entry is read here but not changed,
// so the caller must not put a new value there before this call.
void storeBoardWinPref(const BoardWinPrefFields &d, std::span<qint64> pPref, std::span<QString> pPrefS)
{
    const DialogFields &f = d.f;
    if (const qint64 size = fontSizeOfRow(f.row(name("PopupMenu4"))); size > 0)
        put(pPref, docpref::FontSize, size);
    put(pPrefS, docprefS::FontName, f.text(name("TextField1")));
    for (const NumberLink &l : kNumbers) {
        const qint64 value = leadingNumber(f.text(name(l.control)));
        // For sizes and pitches a 0 or a negative number becomes 1; positions and steps keep what
        // was typed.
        put(pPref, l.doc, l.atLeastOne ? std::max<qint64>(1, value) : value);
    }
    storeFlags(d, pPref, kFlagsObjects);
    put(pPref, docpref::GridUse, f.on(name("RadioButton3")) ? 0 : f.on(name("RadioButton4")) ? 1 : 2);
    for (const auto &[popup, index] : {std::pair{"PopupMenu1", docpref::GridMultiplierX}, std::pair{"PopupMenu2", docpref::GridMultiplierY}}) {
        const qint64 row = f.row(name(popup));
        if (row >= 0 && size_t(row) < kMultipliers.size())
            put(pPref, index, kMultipliers[size_t(row)]);
    }
    for (const SwatchLink &l : kSwatches)
        put(pPref, l.doc, f.swatches.at(name(l.control)).Clr);
    storeFlags(d, pPref, kFlagsColours);
    // Packs the rows as setHeaderFooter takes them apart: rows 1, 2 and 0 of PopupMenu8,
    // PopupMenu7 and PopupMenu6 give 120. Each of the lower two must stay below 10.
    put(pPref, docpref::HeaderFooter, 100 * f.row(name("PopupMenu8")) + 10 * f.row(name("PopupMenu7")) + f.row(name("PopupMenu6")));
    put(pPref, docpref::PrintWithoutBackground, gConvBI(f.on(name("CheckBox7")), true));
    put(pPrefS, docprefS::HeaderFooterText, f.text(name("EditField11")));
    put(pPref, docpref::HtmlMode, f.on(name("RadioButton11")) ? 1 : 0);
    // "スタイルを適用する" is kept only for a document that had styled text before the dialog.
    if (at(pPref, docpref::Styled) == 1)
        put(pPref, docpref::HtmlApplyStyles, gConvBI(f.on(name("CheckBox15")), true));
    put(pPref, docpref::HtmlStyleParts, GetStyleParam(d));
    storeFlags(d, pPref, kFlagsHtml);
    put(pPref, docpref::TextExportEncoding, GetTextEncOut(d));
    const bool bom = f.on(name("CheckBox13"));
    const bool xml = f.on(name("CheckBox25"));
    put(pPref, docpref::TextExportExtras, bom && xml ? 3 : bom ? 1 : xml ? 2 : 0);
}

// Lays the application settings over the fields already loaded. Controls linked to kNone, the grid
// choice and the multipliers keep their values, and pStyl still describes the document. The result
// tells whether the font size was in the list, as in loadBoardWinPref.
bool SetDefault1(BoardWinPrefFields &d, std::span<const qint64> gPref, std::span<const QString> gPrefS)
{
    DialogFields &f = d.f;
    setSize(d, at(gPref, pref::Paper), at(gPref, pref::SizeMode));
    const bool sizeKnown = SetFontSize(d, at(gPref, pref::FontSize));
    f.texts[name("TextField1")] = textAt(gPrefS, prefS::DefaultFont);
    f.checks[name("CheckBox6")] = gConvIB(at(gPref, pref::Styled), true);
    for (const NumberLink &l : kNumbers)
        if (l.app >= 0)
            f.texts[name(l.control)] = QString::number(at(gPref, l.app));
    loadFlags(d, gPref, kFlagsObjects, true);
    // Only the colour is replaced; the prompt set by loadBoardWinPref stays.
    for (const SwatchLink &l : kSwatches)
        if (l.app >= 0)
            f.swatches[name(l.control)].Clr = at(gPref, l.app);
    loadFlags(d, gPref, kFlagsColours, true);
    const qint64 header = at(gPref, pref::HeaderFooter);
    // Splits the same three digits as setHeaderFooter: 121 gives 1, 21 / 10 = 2 and 1.
    f.rows[name("PopupMenu6")] = header % 10;
    f.rows[name("PopupMenu7")] = (header % 100) / 10;
    f.rows[name("PopupMenu8")] = header / 100;
    f.checks[name("CheckBox7")] = gConvIB(at(gPref, pref::PrintWithoutBackground), true);
    f.texts[name("EditField11")] = textAt(gPrefS, prefS::HeaderText);
    f.setRadio({"RadioButton10", "RadioButton11"}, at(gPref, pref::HtmlMode) == 1 ? name("RadioButton11") : name("RadioButton10"));
    if (at(gPref, pref::HtmlMode) == 1)
        RadioButton11_Action(d);
    else
        RadioButton10_Action(d);
    setBoardWinPrefCheck(d, name("CheckBox14"), gConvIB(at(gPref, pref::HtmlTextPageOff), false));
    setBoardWinPrefCheck(d, name("CheckBox15"), gConvIB(at(gPref, pref::HtmlApplyStyles), true));
    SetStyleParam(d, at(gPref, pref::HtmlStyleParts));
    loadFlags(d, gPref, kFlagsHtml, true);
    SetTextEncOut(d, at(gPref, pref::TextEncodingOut));
    setExtras(d, at(gPref, pref::TextExtras));
    return sizeKnown;
}

} // namespace pinloft
