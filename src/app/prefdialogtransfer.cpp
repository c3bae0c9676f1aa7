/*
 * Ties settings to dialog controls through a table of rows, each holding one closure that fills
 * the controls and one that reads them back. Both directions walk the same table, so a setting is
 * added in one place. GenPrefDlg runs the whole cycle: it fills a set of fields, lets the host
 * show them, and copies them back only when pReturn is set. The closures refer directly to the
 * settings object given to mapping, so a table is built for each pass and dropped after it.
 */
#include "app/prefdialogtransfer.h"

#include "app/preffileformat.h"
#include "common/appsettings.h"
#include "common/globals.h"
#include "common/conversions.h"
#include "common/userinteraction.h"

#include <algorithm>

#include <vector>

namespace pinloft {

namespace {

// The position in this list is the popup row, so row 5 means a multiplier of 10. Changing the
// order changes what each row stores.
constexpr std::array<qint64, 7> kMultipliers = {1, 2, 3, 4, 5, 10, 20};

QString name(const char *prefix, int n)
{
    return controlName(prefix, n);
}

QString rb(int n)
{
    return name("RadioButton", n);
}

// One row of the mapping: how a setting goes into its controls and back.
struct Row {
    // Both closures hold references into an AppSettings, so a Row must not outlive the settings it
    // was built from.
    std::function<void(PrefDialogFields &)> fill;
    std::function<void(const PrefDialogFields &)> back;
};

// The one sense value goes to both conversions, which keeps filling and reading back each other's
// inverse for a box that is shown the other way round.
Row boolRow(const QString &box, qint64 &n, bool sense = true)
{
    return {[&n, box, sense](PrefDialogFields &f) { f.checks[box] = gConvIB(n, sense); },
            [&n, box, sense](const PrefDialogFields &f) { n = gConvBI(isOn(f, box), sense); }};
}

// The number travels as decimal text, and the text read back replaces the setting even when the
// user left the field alone.
Row numberRow(const QString &field, qint64 &n)
{
    return {[&n, field](PrefDialogFields &f) { f.texts[field] = QString::number(n); },
            [&n, field](const PrefDialogFields &f) { n = numberOfText(textOf(f, field).toUtf8()); }};
}

Row textRow(const QString &field, QString &s)
{
    return {[&s, field](PrefDialogFields &f) { f.texts[field] = s; },
            [&s, field](const PrefDialogFields &f) { s = textOf(f, field); }};
}

// The colour lives in the swatch's Clr. An empty prompt leaves the Caption that the swatch already
// has.
Row colourRow(int canvas, qint64 &n, const QString &prompt)
{
    const QString swatch = name("Canvas", canvas);
    return {[&n, swatch, prompt](PrefDialogFields &f) {
                f.swatches[swatch].Clr = n;
                if (!prompt.isEmpty())
                    f.swatches[swatch].Caption = prompt;
            },
            [&n, swatch](const PrefDialogFields &f) {
                const auto it = f.swatches.find(swatch);
                // A swatch that is not among the fields stores 0 and does not keep the former
                // colour.
                n = it == f.swatches.end() ? 0 : it->second.Clr;
            }};
}

// Buttons with their values, tested in order; the last button and value stand for the rest.
Row radioRow(qint64 &n, std::vector<std::pair<int, qint64>> buttons, int otherButton, qint64 otherValue)
{
    // With the start-up row, a setting of 2 turns on RadioButton4. A setting of 9 matches no pair,
    // so it turns on RadioButton6, and reading that back stores 0: an unknown value is normalised
    // on a confirm.
    return {[&n, buttons, otherButton](PrefDialogFields &f) {
                for (const auto &[button, value] : buttons) {
                    if (n == value) {
                        setRadio(f, rb(button));
                        // Returning here keeps the fallback button below from replacing the match.
                        return;
                    }
                }
                setRadio(f, rb(otherButton));
            },
            [&n, buttons, otherValue](const PrefDialogFields &f) {
                for (const auto &[button, value] : buttons) {
                    if (isOn(f, rb(button))) {
                        n = value;
                        return;
                    }
                }
                // Reached when none of the listed buttons is on, whether or not the fallback
                // button itself is.
                n = otherValue;
            }};
}

Row multiplierRow(const QString &popup, qint64 &n)
{
    return {[&n, popup](PrefDialogFields &f) {
                // A stored value outside the list, such as 7, leaves the popup at the row the
                // fields already had.
                const auto it = std::find(kMultipliers.begin(), kMultipliers.end(), n);
                if (it != kMultipliers.end())
                    f.rows[popup] = it - kMultipliers.begin();
            },
            [&n, popup](const PrefDialogFields &f) {
                const qint64 r = rowOf(f, popup);
                // The range check guards the array index; with a row outside 0 to 6 the setting
                // keeps its value.
                if (r >= 0 && r < qint64(kMultipliers.size()))
                    n = kMultipliers[size_t(r)];
            }};
}

// Takes entries 1 to 7 of gClrChip as the fixed colours. Entry 0 is passed over, and the custom
// colours of the three chip popups are read separately from entries 10 to 12.
std::array<qint64, 7> palette(const AppSettings &s)
{
    std::array<qint64, 7> colours{};
    std::copy(s.gClrChip.begin() + 1, s.gClrChip.begin() + 8, colours.begin());
    return colours;
}

// A code of three decimal digits, units first, one popup row each.
void unpackCode(PrefDialogFields &f, qint64 code, std::array<const char *, 3> popups)
{
    // For the code 213, hundreds is 2, tens is (213 - 200) / 10 = 1, and the units are 213 - 200 -
    // 10 = 3, so the three popups get the rows 3, 1 and 2.
    const qint64 hundreds = code / 100;
    const qint64 tens = (code - 100 * hundreds) / 10;
    f.rows[QLatin1String(popups[0])] = code - 100 * hundreds - 10 * tens;
    f.rows[QLatin1String(popups[1])] = tens;
    f.rows[QLatin1String(popups[2])] = hundreds;
}

// The inverse of unpackCode: rows 3, 1 and 2 give 3 + 10 + 200 = 213. The popups must be named in
// the same order in both calls, and a row above 9 would spill into the next digit.
qint64 packedCode(const PrefDialogFields &f, std::array<const char *, 3> popups)
{
    return rowOf(f, QLatin1String(popups[0])) + 10 * rowOf(f, QLatin1String(popups[1]))
           + 100 * rowOf(f, QLatin1String(popups[2]));
}

// Builds the full table for one settings object. Rows run in the order they are pushed, and a row
// with several controls handles them together when their values depend on each other.
std::vector<Row> mapping(AppSettings &s)
{
    // These are aliases for members of s, so the closures that capture them stay valid after this
    // function returns, for as long as s exists.
    auto &p = s.gPref;
    auto &q = s.gPref2;
    auto &t = s.gPrefS;
    std::vector<Row> rows;
    // The setting is read back from pRpath and not from a popup row, because a row number alone
    // does not give the folder.
    rows.push_back({[&t](PrefDialogFields &f) { SetDocPopUp1(f, t[prefS::DocumentFolder]); },
                    [&t](const PrefDialogFields &f) { t[prefS::DocumentFolder] = f.pRpath; }});
    rows.push_back(radioRow(p[pref::StartupAction], {{3, 1}, {4, 2}, {5, 3}, {20, 4}}, 6, 0));
    rows.push_back(boolRow(QStringLiteral("CheckFolder"), p[pref::NewInFolder]));
    rows.push_back({[&t](PrefDialogFields &f) { SetDocPopUp2(f, t[prefS::StartupDocument]); },
                    [&t](const PrefDialogFields &f) { t[prefS::StartupDocument] = f.pDpath; }});
    rows.push_back(boolRow(QStringLiteral("ShowPalt"), p[pref::ShowPalette]));
    rows.push_back(radioRow(q[pref2::TabLayout], {{26, 1}, {28, 2}}, 27, 0));
    // The chip popups: custom colour, rows, selection, and only then the picker.
    rows.push_back({[&q, &s](PrefDialogFields &f) {
                        // Slot 7 follows the seven fixed colours in slots 0 to 6 and holds the
                        // popup's own custom colour.
                        for (int i = 0; i < 3; ++i)
                            f.chips[name("PopupMenu", 18 + i)].clrArray[7] = s.gClrChip[size_t(10 + i)];
                        for (int i = 0; i < 3; ++i)
                            InitPopup(f, name("PopupMenu", 18 + i), palette(s));
                        // The setting counts from 1 and the row from 0: a setting of 3 selects row
                        // 2, and 8 selects row 7, the custom colour.
                        for (int i = 0; i < 3; ++i)
                            f.chips[name("PopupMenu", 18 + i)].row = q[size_t(pref2::ChipDocument + i)] - 1;
                        for (int i = 0; i < 3; ++i)
                            f.chips[name("PopupMenu", 18 + i)].effective = true;
                    },
                    [&q, &s](const PrefDialogFields &f) {
                        for (int i = 0; i < 3; ++i) {
                            // A popup that is not among the fields is read as a default-built
                            // ChipPopup.
                            const auto it = f.chips.find(name("PopupMenu", 18 + i));
                            const PrefDialogFields::ChipPopup chip =
                                it == f.chips.end() ? PrefDialogFields::ChipPopup{} : it->second;
                            q[size_t(pref2::ChipDocument + i)] = chip.row + 1;
                            // The custom colour is handed on only when it is the one selected, so
                            // choosing a fixed colour does not pass on slot 7.
                            if (chip.row == 7)
                                KeepChipColour(s, i, chip.clrArray[7]);
                        }
                    }});
    rows.push_back(radioRow(q[pref2::FindInWindow], {{24, 0}}, 25, 1));
    rows.push_back({[&p](PrefDialogFields &f) {
                        // Unbounded paper is a special value of the Paper setting, not a size
                        // mode, yet it shares one choice of three buttons with the two modes. The
                        // early return keeps a mode button from being turned on instead of
                        // RadioButton19.
                        if (p[pref::Paper] == pref::PaperUnbounded) {
                            setRadio(f, rb(19));
                            f.rows[QStringLiteral("PopupMenu5")] = 0;
                            return;
                        }
                        setRadio(f, rb(p[pref::SizeMode] != 0 ? 2 : 1));
                        f.rows[QStringLiteral("PopupMenu5")] = p[pref::Paper];
                    },
                    [&p](const PrefDialogFields &f) {
                        // The popup row is stored first and the unbounded value may then replace
                        // it. In the other order the row would wipe out the unbounded choice. With
                        // RadioButton19 on, SizeMode keeps its former value.
                        p[pref::Paper] = rowOf(f, QStringLiteral("PopupMenu5"));
                        if (isOn(f, rb(1)))
                            p[pref::SizeMode] = 0;
                        else if (isOn(f, rb(2)))
                            p[pref::SizeMode] = 1;
                        else if (isOn(f, rb(19)))
                            p[pref::Paper] = pref::PaperUnbounded;
                    }});
    rows.push_back(textRow(QStringLiteral("TextField1"), t[prefS::DefaultFont]));
    rows.push_back({[&p](PrefDialogFields &f) { SetFontSize(f, p[pref::FontSize]); },
                    [&p](const PrefDialogFields &f) { p[pref::FontSize] = fontSizeOfRow(f, QStringLiteral("PopupMenu4")); }});
    rows.push_back(boolRow(QStringLiteral("CheckBox6"), p[pref::Styled]));
    rows.push_back(boolRow(QStringLiteral("CheckBox34"), p[pref::AddExtension]));
    // Pairs of EditField number and gPref index. Each row binds to the settings element itself, so
    // it does not depend on this temporary list.
    for (const auto &[field, index] : std::vector<std::pair<int, int>>{
             {12, pref::NewItemWidth}, {13, pref::NewItemHeight}, {14, pref::NewItemX}, {15, pref::NewItemY},
             {18, pref::StepX}, {19, pref::StepY}})
        rows.push_back(numberRow(name("EditField", field), p[size_t(index)]));
    rows.push_back(boolRow(QStringLiteral("CheckBox1"), p[pref::NewItemFrame]));
    rows.push_back(numberRow(QStringLiteral("EditField16"), p[pref::MinWidth]));
    rows.push_back(numberRow(QStringLiteral("EditField17"), p[pref::MinHeight]));
    // RadioButton7, 8 and 9 stand for 0, 1 and 2; any other stored value also shows as
    // RadioButton9.
    rows.push_back(radioRow(p[pref::GridUse], {{7, 0}, {8, 1}}, 9, 2));
    rows.push_back(boolRow(QStringLiteral("CheckBox10"), p[pref::GridShown]));
    rows.push_back(numberRow(QStringLiteral("EditField20"), p[pref::GridPitchX]));
    rows.push_back(numberRow(QStringLiteral("EditField21"), p[pref::GridPitchY]));
    rows.push_back(multiplierRow(QStringLiteral("PopupMenu6"), p[pref::GridMultiplierX]));
    rows.push_back(multiplierRow(QStringLiteral("PopupMenu7"), p[pref::GridMultiplierY]));
    // The Japanese prompts ask the user to choose the background colour of the window, document or
    // kind of item in question. The canvas number must belong to the same setting as the prompt.
    rows.push_back(colourRow(1, p[pref::WindowBackground], QStringLiteral("ウィンドウの背景色を指定して下さい。")));
    rows.push_back(colourRow(2, p[pref::DocumentBackground], QStringLiteral("書類の背景色を指定して下さい。")));
    rows.push_back(colourRow(3, p[pref::TextItemBackground], QStringLiteral("テキストの背景色を指定して下さい。")));
    rows.push_back(colourRow(4, p[pref::PictureItemBackground], QStringLiteral("画像の背景色を指定して下さい。")));
    rows.push_back(colourRow(5, p[pref::LinkItemBackground], QStringLiteral("リンクの背景色を指定して下さい。")));
    rows.push_back(colourRow(7, p[pref::ChildItemBackground], QStringLiteral("チャイルドの背景色を指定して下さい。")));
    rows.push_back(colourRow(8, p[pref::BinderItemBackground], QStringLiteral("バインダの背景色を指定して下さい。")));
    for (const auto &[box, index] : std::vector<std::pair<int, int>>{
             {2, pref::DocumentFollowsWindow},
             {3, pref::TextItemFollowsDocument},
             {4, pref::PictureItemFollowsDocument},
             {5, pref::LinkItemFollowsDocument},
             {8, pref::ChildItemFollowsDocument},
             {11, pref::BinderItemFollowsDocument}})
        rows.push_back(boolRow(name("CheckBox", box), p[size_t(index)]));
    rows.push_back(colourRow(6, p[pref::EditorBackground], QStringLiteral("編集領域の背景色を指定して下さい。")));
    // Consecutive fields from EditField2 on match the settings from PaperFirst on. EditField12
    // already belongs to NewItemWidth, so this range can hold at most ten settings.
    for (int i = 0; i <= pref::PaperLast - pref::PaperFirst; ++i)
        rows.push_back(numberRow(name("EditField", 2 + i), p[size_t(pref::PaperFirst + i)]));
    // PopupMenu10 carries the units, PopupMenu11 the tens and PopupMenu12 the hundreds of the
    // code.
    rows.push_back({[&p](PrefDialogFields &f) { unpackCode(f, p[pref::HeaderFooter], {"PopupMenu10", "PopupMenu11", "PopupMenu12"}); },
                    [&p](const PrefDialogFields &f) {
                        p[pref::HeaderFooter] = packedCode(f, {"PopupMenu10", "PopupMenu11", "PopupMenu12"});
                    }});
    rows.push_back(boolRow(QStringLiteral("CheckBox7"), p[pref::PrintWithoutBackground]));
    rows.push_back(textRow(QStringLiteral("EditField23"), t[prefS::HeaderText]));
    rows.push_back(radioRow(p[pref::HtmlMode], {{11, 1}}, 10, 0));
    // The false reverses the sense for this box compared with its neighbours; the same is done for
    // CheckBox23 and CheckBox25.
    rows.push_back(boolRow(QStringLiteral("CheckBox14"), p[pref::HtmlTextPageOff], false));
    rows.push_back(boolRow(QStringLiteral("CheckBox15"), p[pref::HtmlApplyStyles]));
    rows.push_back({[&p](PrefDialogFields &f) { SetStyleParam(f, p[pref::HtmlStyleParts]); },
                    [&p](const PrefDialogFields &f) { p[pref::HtmlStyleParts] = GetStyleParam(f); }});
    rows.push_back(boolRow(QStringLiteral("CheckBox16"), p[pref::HtmlOwnPictures]));
    rows.push_back(boolRow(QStringLiteral("CheckBox23"), p[pref::HtmlTitleOff], false));
    rows.push_back(boolRow(QStringLiteral("CheckBox24"), p[pref::HtmlDocumentBackground]));
    rows.push_back(boolRow(QStringLiteral("CheckBox26"), p[pref::HtmlTables]));
    rows.push_back(boolRow(QStringLiteral("CheckBox27"), p[pref::HtmlTableBackground]));
    rows.push_back({[&p](PrefDialogFields &f) { SetTextEncIn(f, p[pref::TextEncodingIn]); },
                    [&p](const PrefDialogFields &f) { p[pref::TextEncodingIn] = GetTextEncIn(f); }});
    rows.push_back({[&p](PrefDialogFields &f) { SetTextEncOut(f, p[pref::TextEncodingOut]); },
                    [&p](const PrefDialogFields &f) { p[pref::TextEncodingOut] = GetTextEncOut(f); }});
    rows.push_back({[&p](PrefDialogFields &f) {
                        // The setting is a sum of 1 for CheckBox30 and 2 for CheckBox31, so 3
                        // ticks both. A value outside 0 to 3 ticks neither, and reads back as 0.
                        f.checks[QStringLiteral("CheckBox30")] = p[pref::TextExtras] == 1 || p[pref::TextExtras] == 3;
                        f.checks[QStringLiteral("CheckBox31")] = p[pref::TextExtras] == 2 || p[pref::TextExtras] == 3;
                    },
                    [&p](const PrefDialogFields &f) {
                        p[pref::TextExtras] = (isOn(f, QStringLiteral("CheckBox30")) ? 1 : 0) + (isOn(f, QStringLiteral("CheckBox31")) ? 2 : 0);
                    }});
    rows.push_back(textRow(QStringLiteral("EditField22"), t[prefS::BinderHidePrefix]));
    rows.push_back(textRow(QStringLiteral("TextField2"), t[prefS::BinderFont]));
    // The binder's font size has its own popup, PopupMenu9, where the general font size uses
    // PopupMenu4. The fill and read-back sides must name the same one.
    rows.push_back({[&p](PrefDialogFields &f) { SetFontSizeB(f, p[pref::BinderFontSize]); },
                    [&p](const PrefDialogFields &f) { p[pref::BinderFontSize] = fontSizeOfRow(f, QStringLiteral("PopupMenu9")); }});
    rows.push_back(colourRow(9, p[pref::BinderBackground], QStringLiteral("ウィンドウの背景色を指定して下さい。")));
    // The binder's print header code and footer template: starting values of every binder.
    rows.push_back({[&p](PrefDialogFields &f) {
                        unpackCode(f, p[pref::BinderHeader], {"PopupMenu13", "PopupMenu14", "PopupMenu15"});
                    },
                    [&p](const PrefDialogFields &f) {
                        p[pref::BinderHeader] = packedCode(f, {"PopupMenu13", "PopupMenu14", "PopupMenu15"});
                    }});
    rows.push_back(textRow(QStringLiteral("EditField24"), t[prefS::BinderFooter]));
    rows.push_back(radioRow(p[pref::BinderOutput], {{14, 2}, {13, 1}}, 12, 0));
    rows.push_back(boolRow(QStringLiteral("CheckBox25"), p[pref::BinderTitle], false));
    for (const auto &[box, index] : std::vector<std::pair<int, int>>{
             {9, pref::ChildDropFront},
             {12, pref::CopyToParts},
             {13, pref::FigureToolOnce},
             {28, pref::Beep},
             {29, pref::WheelOnScrollBarOnly}})
        rows.push_back(boolRow(name("CheckBox", box), p[size_t(index)]));
    rows.push_back(boolRow(QStringLiteral("CheckBox35"), q[pref2::NoFontCache]));
    rows.push_back(textRow(QStringLiteral("EditField1"), t[prefS::OwnerName]));
    // The stored values are the modes that ownerNameDisplay tests: 0 for no display, 1 for the
    // labels and 2 for the title.
    rows.push_back(radioRow(p[pref::OwnerDisplay], {{21, 0}, {22, 1}}, 23, 2));
    // No prompt is given, so this swatch keeps the caption it started with.
    rows.push_back(colourRow(10, p[pref::OwnerColour], QString()));
    return rows;
}

} // namespace

// The settings are not const because the same rows also carry the closures that write them, though
// only the fill side runs here.
void FillPrefDialog(PrefDialogFields &f, AppSettings &settings)
{
    for (const Row &r : mapping(settings))
        r.fill(f);
}

void FillPrefDialog(PrefDialogFields &f)
{
    FillPrefDialog(f, gAppSettings());
}

// Writes straight into the given settings, row by row, so call it only once the dialog has been
// confirmed.
void ReadBackPrefDialog(const PrefDialogFields &f, AppSettings &settings)
{
    for (const Row &r : mapping(settings))
        r.back(f);
}

void ReadBackPrefDialog(const PrefDialogFields &f)
{
    ReadBackPrefDialog(f, gAppSettings());
}

PrefDialogFields FirstStartPrefDialog()
{
    // The resets work on a copy, so the running settings stay as they are. The result holds plain
    // values and does not refer to the copy, which ends with this function.
    AppSettings firstStart = gAppSettings();
    InitPrefOf(firstStart);
    InitPref2Of(firstStart);
    PrefDialogFields f = PrefDialogFields::initial();
    FillPrefDialog(f, firstStart);
    return f;
}

void GenPrefDlg(const PrefDialogHost &host)
{
    // The dialog edits this separate set of values, which is why a cancel needs no undoing.
    PrefDialogFields f = PrefDialogFields::initial();
    FillPrefDialog(f);
    PrefDlgContext context;
    context.firstStart = FirstStartPrefDialog();
    context.documentFilters = host.documentFilters;
    context.documentBundleExtensions = host.documentBundleExtensions;
    context.largeIcons = gBigSur;
    {
        // The inner block ends this object's life as soon as the dialog returns, before the
        // settings are read back and the window is redrawn.
        AppMenuDisabler modal;
        const qint64 page = gAppSettings().gPref2[pref2::PrefPage];
        // A stored page outside 0 to 5 leaves PagePanel1 at its initial value.
        if (page >= 0 && page <= 5)
            f.PagePanel1 = page;
        if (host.run)
            host.run(f, context, page);
    }
    if (f.pReturn) {
        // This comes before the two host callbacks, since what they display depends on the
        // settings just stored.
        ReadBackPrefDialog(f);
        if (host.setOwnerName)
            host.setOwnerName();
        if (host.redrawTabBar)
            host.redrawTabBar();
    }
    // No row of the table carries the page, so it is stored here, outside the confirm branch.
    gAppSettings().gPref2[pref2::PrefPage] = f.PagePanel1;
}

} // namespace pinloft
