/*
 * Fills the application's settings arrays with start values, puts loaded values that are out of
 * range back to usable ones, and carries custom chip colours across runs. Everything works on
 * plain integer and string arrays addressed by fixed indices. The colour and size tables come
 * first, because the preference filler copies from them. After a load, the repair takes a second
 * settings object as its source of defaults, and the kept chip colours are then unpacked from
 * gPref2 into gClrChip. There is no locking around the shared object.
 */
#include "common/appsettings.h"

#include "common/globals.h"

#include <algorithm>
#include <initializer_list>

namespace pinloft {

AppSettings &gAppSettings()
{
    // Built on the first call, so it is usable even from another file's static initialiser. Its
    // numbers are all 0 and its strings empty until the fillers run.
    static AppSettings settings;
    return settings;
}

namespace {

constexpr qint64 rgb(int r, int g, int b)
{
    // Packs red into the highest byte: rgb(255, 200, 200) gives 16711680 + 51200 + 200 = 16763080,
    // or 0xFFC8C8. Components are not clamped, so one above 255 would carry into its neighbour.
    return qint64(r) * 65536 + qint64(g) * 256 + b;
}

constexpr qint64 grey(int g)
{
    return rgb(g, g, g);
}

} // namespace

void InitColor()
{
    // Element 0 is left alone. Entries 20 to 28 serve as the default backgrounds that InitPrefOf
    // copies, so changing one here changes a preference default too.
    auto &c = gAppSettings().gClr;
    c[1] = rgb(0, 0, 0);
    c[2] = rgb(255, 255, 255);
    c[3] = rgb(255, 0, 0);
    c[4] = rgb(0, 255, 0);
    c[5] = rgb(0, 0, 255);
    c[6] = rgb(0, 255, 255);
    c[7] = rgb(255, 0, 255);
    c[8] = rgb(255, 255, 0);
    c[9] = rgb(0, 0, 0);
    c[10] = grey(127);
    c[11] = grey(154);
    c[12] = grey(191);
    c[13] = grey(221);
    c[14] = rgb(0, 0, 0);
    c[15] = rgb(0, 0, 0);
    c[16] = rgb(255, 200, 200);
    c[17] = rgb(200, 255, 200);
    c[18] = rgb(255, 255, 245);
    c[19] = rgb(235, 235, 55);
    c[20] = rgb(255, 255, 204);
    c[21] = grey(221);
    c[22] = rgb(255, 255, 255);
    c[23] = rgb(153, 255, 153);
    c[24] = rgb(255, 153, 204);
    c[25] = rgb(153, 204, 255);
    c[26] = rgb(255, 204, 102);
    c[27] = rgb(102, 204, 204);
    c[28] = rgb(255, 255, 192);
    c[29] = rgb(0, 0, 0);
    c[30] = rgb(0, 0, 0);
}

void InitColorTxt()
{
    auto &c = gAppSettings().gClrTxt;
    c[0] = rgb(0, 0, 0);
    c[1] = rgb(255, 100, 2);
    c[2] = rgb(221, 8, 6);
    c[3] = rgb(242, 8, 132);
    c[4] = rgb(2, 171, 234);
    c[5] = rgb(0, 0, 212);
    c[6] = rgb(0, 100, 17);
    c[7] = rgb(86, 44, 5);
    for (size_t i = 8; i <= 16; ++i)
        c[i] = rgb(255, 255, 255);
}

void InitColorBG()
{
    auto &c = gAppSettings().gClrBG;
    c[0] = grey(191);
    c[1] = grey(231);
    c[2] = grey(191);
    c[3] = grey(171);
    c[5] = grey(191);
    c[4] = grey(200);
    c[6] = grey(171);
    c[7] = grey(90);
    c[8] = grey(85);
    // Copies the value just set, grey 231, so it has to come after the assignment to c[1].
    c[9] = c[1];
    c[10] = grey(141);
}

void InitColorChip()
{
    auto &c = gAppSettings().gClrChip;
    c[0] = rgb(0, 0, 0);
    c[1] = rgb(252, 77, 77);
    c[2] = rgb(253, 155, 46);
    c[3] = rgb(254, 207, 46);
    c[4] = rgb(118, 223, 82);
    c[5] = rgb(67, 175, 247);
    c[6] = rgb(202, 120, 225);
    c[7] = rgb(148, 148, 151);
    // Slots 10 to 12 are the ones KeepChipColour and RestoreChipColours write. Running this after
    // a restore would turn the custom colours grey again.
    for (size_t i = 10; i <= 15; ++i)
        c[i] = grey(128);
}

void InitDefaults()
{
    // Positions matter, since InitPrefOf reads them by number: 1 to 10 are the paper pairs, 11 to
    // 14 the new item's position and size (200, 100, 100 by 64), 15 and 16 the minimum size, 17
    // and 18 the steps.
    static constexpr std::array<qint64, 21> values = {0,   595, 842, 516, 729, 640, 480,
                                                       800, 600, 1024, 768, 200, 100, 100,
                                                       64,  20,  20,  10,  10,  1,   1};
    gAppSettings().gDef = values;
}

void InitPref()
{
    InitPrefOf(gAppSettings());
}

void InitPrefOf(AppSettings &s)
{
    // Sizes and colours come from the same object that is being filled, not from the shared one.
    // With its tables still at zero, the minimum sizes and paper sides would become 0 and the
    // backgrounds black.
    auto &p = s.gPref;
    const auto &d = s.gDef;
    const auto &c = s.gClr;
    // Clears elements 0 to 88 only; 89 to 99 keep whatever they held.
    std::fill(p.begin(), p.begin() + pref::OwnerColour + 1, 0);
    p[kPrefBound] = 0;
    p[pref::Bound] = kPrefBound;
    p[pref::Beep] = 1;
    p[pref::StepX] = d[17];
    p[pref::StepY] = d[18];
    p[pref::MinWidth] = d[15];
    p[pref::MinHeight] = d[16];
    p[pref::FontSize] = 12;
    p[pref::ShowPalette] = 1;
    p[pref::NewItemFrame] = d[0];
    // Width and height alternate: i = 0 puts 595 into element 20 and i = 1 puts 842 into element
    // 21, which together make the first pair.
    for (int i = 0; i < 10; ++i)
        p[size_t(pref::PaperFirst + i)] = d[size_t(1 + i)];
    p[pref::NewItemX] = d[11];
    p[pref::NewItemY] = d[12];
    p[pref::NewItemWidth] = d[13];
    p[pref::NewItemHeight] = d[14];
    p[pref::EditorBackground] = c[20];
    p[pref::WindowBackground] = c[21];
    p[pref::DocumentBackground] = c[22];
    p[pref::TextItemBackground] = c[23];
    p[pref::PictureItemBackground] = c[24];
    p[pref::LinkItemBackground] = c[25];
    p[pref::ChildItemBackground] = c[26];
    p[pref::BinderItemBackground] = c[27];
    p[pref::BinderBackground] = c[28];
    p[pref::BinderFontSize] = 12;
    p[pref::GridPitchX] = 20;
    p[pref::GridPitchY] = 20;
    p[pref::GridMultiplierX] = 1;
    p[pref::GridMultiplierY] = 1;

    auto &t = s.gPrefS;
    // Empties the stored paths and the owner name as well, so calling this on settings in use
    // discards them.
    std::fill(t.begin(), t.end(), QString());
    t[prefS::Bound] = QString::number(kPrefSBound);
    t[prefS::DefaultFont] = gDefFont;
    t[prefS::CreatorCode] = QStringLiteral("ttxt");
    t[prefS::BinderHidePrefix] = QStringLiteral("_");
    t[prefS::BinderFont] = gDefFont;
    t[prefS::OsakaSubstitute] = QStringLiteral("ヒラギノ角ゴ ProN W3");
}

void InitPref2()
{
    InitPref2Of(gAppSettings());
}

void InitPref2Of(AppSettings &settings)
{
    auto &p = settings.gPref2;
    std::fill(p.begin(), p.end(), 0); // also: no chip colour kept from an earlier run
    p[pref2::Bound] = kPref2Bound;
    p[pref2::ChipDocument] = 5;
    p[pref2::ChipBinder] = 4;
    p[pref2::ChipFind] = 6;
    p[pref2::Unread13] = 1;
    p[pref2::Unread14] = 2;
}

namespace {

// Both ends are inclusive, and the index addresses the same element in the loaded and the default
// array.
struct Range {
    int index;
    qint64 min;
    qint64 max;
};

// Packed decimal settings: every digit within its own limit.
bool digitsWithin(qint64 n, std::initializer_list<int> limits)
{
    // The remainder of a negative number is never positive, so without this test -5 would pass
    // every digit limit.
    if (n < 0)
        return false;
    // Runs from the last limit to the first because n % 10 yields the units digit first. With
    // limits {1, 2, 1}, 121 passes, while 130 fails at its middle digit.
    for (auto it = std::rbegin(limits); it != std::rend(limits); ++it) {
        if (n % 10 > *it)
            return false;
        n /= 10;
    }
    // Something is left over when the number has more digits than there are limits, as with 1000
    // against three limits.
    return n == 0;
}

// Replaces just the offending element and leaves its neighbours alone. The default is copied
// unchecked, so it must itself lie within the range.
template <size_t N>
void keepWithin(std::array<qint64, N> &loaded, const std::array<qint64, N> &defaults,
                std::initializer_list<Range> ranges)
{
    for (const Range &r : ranges) {
        qint64 &v = loaded[size_t(r.index)];
        if (v < r.min || v > r.max)
            v = defaults[size_t(r.index)];
    }
}

} // namespace

void RepairLoadedSettings(AppSettings &loaded, const AppSettings &defaults)
{
    // Expects defaults that InitPrefOf and InitPref2Of have already filled; a merely constructed
    // object would supply zeros, even for the grid pitch.
    auto &p = loaded.gPref;
    const auto &pd = defaults.gPref;
    constexpr qint64 field = 999999; // the six digits of the dialog's number fields
    constexpr qint64 colour = 0xFFFFFF;
    keepWithin(p, pd,
               {{pref::StepX, 0, field}, {pref::StepY, 0, field},
                {pref::MinWidth, 1, field}, {pref::MinHeight, 1, field},
                {pref::FontSize, 1, 999}, {pref::BinderFontSize, 1, 999},
                {pref::StartupAction, 0, 4}, {pref::SizeMode, 0, 1},
                {pref::NewItemX, 0, field}, {pref::NewItemY, 0, field},
                {pref::NewItemWidth, 1, field}, {pref::NewItemHeight, 1, field},
                {pref::EditorBackground, 0, colour}, {pref::WindowBackground, 0, colour},
                {pref::DocumentBackground, 0, colour}, {pref::TextItemBackground, 0, colour},
                {pref::PictureItemBackground, 0, colour}, {pref::LinkItemBackground, 0, colour},
                {pref::ChildItemBackground, 0, colour}, {pref::BinderItemBackground, 0, colour},
                {pref::BinderBackground, 0, colour}, {pref::OwnerColour, 0, colour},
                {pref::BinderOutput, 0, 2}, {pref::GridUse, 0, 2},
                {pref::GridPitchX, 1, field}, {pref::GridPitchY, 1, field},
                {pref::HtmlMode, 0, 1}, {pref::TextEncodingIn, 0, 6},
                {pref::TextEncodingOut, 0, 6}, {pref::TextExtras, 0, 3},
                {pref::OwnerDisplay, 0, 2}});
    // Each side is judged alone: a first pair loaded as 0 by 700 becomes 595 by 700.
    for (int i = pref::PaperFirst; i <= pref::PaperLast; ++i)
        keepWithin(p, pd, {{i, 1, field}});
    // PaperUnbounded is 999, far outside 0 to 4, so the range check would wrongly reset it.
    if (p[pref::Paper] != pref::PaperUnbounded)
        keepWithin(p, pd, {{pref::Paper, 0, 4}});
    // The multipliers have gaps, so a plain range from 1 to 20 would let a value such as 7
    // through.
    for (const int i : {pref::GridMultiplierX, pref::GridMultiplierY}) {
        static constexpr qint64 multipliers[] = {1, 2, 3, 4, 5, 10, 20};
        if (std::find(std::begin(multipliers), std::end(multipliers), p[size_t(i)]) == std::end(multipliers))
            p[size_t(i)] = pd[size_t(i)];
    }
    if (!digitsWithin(p[pref::HeaderFooter], {1, 2, 1}))
        p[pref::HeaderFooter] = pd[pref::HeaderFooter];
    if (!digitsWithin(p[pref::BinderHeader], {1, 2, 1}))
        p[pref::BinderHeader] = pd[pref::BinderHeader];
    // Six digits, each 0 or 1: 101101 is kept, 200000 goes back to the default.
    if (!digitsWithin(p[pref::HtmlStyleParts], {1, 1, 1, 1, 1, 1}))
        p[pref::HtmlStyleParts] = pd[pref::HtmlStyleParts];
    p[pref::Bound] = kPrefBound;

    auto &q = loaded.gPref2;
    // Left and top may be negative, whereas width and height start at 0.
    constexpr qint64 screen = 100000;
    keepWithin(q, defaults.gPref2,
               {{pref2::WindowLeft, -screen, screen}, {pref2::WindowTop, -screen, screen},
                {pref2::WindowWidth, 0, screen}, {pref2::WindowHeight, 0, screen},
                {pref2::PrefPage, 0, 5}, {pref2::TabLayout, 0, 2},
                {pref2::ChipDocument, 1, 8}, {pref2::ChipBinder, 1, 8},
                {pref2::ChipFind, 1, 8}, {pref2::FindInWindow, 0, 1}});
    for (const int i : {pref2::KeptChipDocument, pref2::KeptChipBinder, pref2::KeptChipFind}) {
        const qint64 kept = q[size_t(i)];
        // Accepts 0 or 0x1000000 to 0x1FFFFFF. A bare 0xFF0000 lacks the marker bit and becomes 0,
        // meaning no colour was chosen.
        if (kept != 0 && (kept < pref2::kChipKept || kept > (pref2::kChipKept | 0xFFFFFF)))
            q[size_t(i)] = 0;
    }
    q[pref2::Bound] = kPref2Bound;

    loaded.gPrefS[prefS::Bound] = QString::number(kPrefSBound);
}

void KeepChipColour(AppSettings &settings, int kind, qint64 colour)
{
    if (kind < 0 || kind > 2)
        return;
    settings.gClrChip[size_t(10 + kind)] = colour;
    // The marker bit tells a chosen black, stored as 0x1000000, from no choice at all, stored as
    // 0.
    settings.gPref2[size_t(pref2::KeptChipDocument + kind)] = pref2::kChipKept | (colour & 0xFFFFFF);
}

void RestoreChipColours(AppSettings &settings)
{
    for (int kind = 0; kind < 3; ++kind) {
        const qint64 kept = settings.gPref2[size_t(pref2::KeptChipDocument + kind)];
        // Only the marker bit is tested, so RepairLoadedSettings should run first: 0x3000000 would
        // pass here and read as black. Slots without the bit keep their present colour.
        if (kept & pref2::kChipKept)
            settings.gClrChip[size_t(10 + kind)] = kept & 0xFFFFFF;
    }
}

} // namespace pinloft
