/*
 * Runs the data path of the preferences dialog without a window: FillPrefDialog copies the
 * settings into a PrefDialogFields, a scripted user edits it, and ReadBackPrefDialog turns the
 * controls into settings again. GenPrefDlg joins these steps and reaches the dialog and the main
 * window through the callbacks of a PrefDialogHost. Controls are found by name in maps, so a test
 * must use the exact string. The settings are global, so tests that compare before and after take
 * a copy first.
 */
#include "app/prefdialogtransfer.h"
#include "prefstestutil.h"

#include <gtest/gtest.h>

using namespace pinloft;
using test::PrefsFixture;

namespace {

// Plays both the user and the main window for GenPrefDlg and counts what it is asked to do. The
// callbacks made by host() capture this, so the object must outlive them and stay where it is.
struct Dialog {
    // Gets the filled fields and decides with pReturn whether the dialog is confirmed (true) or
    // cancelled (false).
    std::function<void(PrefDialogFields &)> user;
    int shown = 0;
    int ownerNameCalls = 0;
    int redraws = 0;
    bool menuDisabledWhileShown = false;
    qint64 pageAsked = -1;

    PrefDialogHost host()
    {
        PrefDialogHost host;
        host.run = [this](PrefDialogFields &f, const PrefDlgContext &, qint64 page) {
            ++shown;
            pageAsked = page;
            // Has to be sampled during the run, because the flag is down again when GenPrefDlg
            // returns.
            menuDisabledWhileShown = gAppMenuDsbl();
            if (user)
                user(f);
        };
        host.setOwnerName = [this] { ++ownerNameCalls; };
        host.redrawTabBar = [this] { ++redraws; };
        return host;
    }
};

// Reads the global settings at the moment of the call, so a test must assign its values before
// calling this.
PrefDialogFields filled()
{
    PrefDialogFields f = PrefDialogFields::initial();
    FillPrefDialog(f);
    return f;
}

} // namespace

TEST_F(PrefsFixture, CancelKeepsEverythingButThePage)
{
    AppSettings &s = gAppSettings();
    s.gPref2[7] = 3;
    const AppSettings before = s;
    Dialog d;
    // Every check and text is changed, so any value that slipped through a cancel would show in
    // the comparison.
    d.user = [](PrefDialogFields &f) {
        for (auto &[name, value] : f.checks)
            value = !value;
        for (auto &[name, text] : f.texts)
            text = QStringLiteral("77");
        f.PagePanel1 = 4;
        f.pReturn = false;
    };
    GenPrefDlg(d.host());
    EXPECT_EQ(d.pageAsked, 3);
    EXPECT_TRUE(d.menuDisabledWhileShown);
    EXPECT_FALSE(gAppMenuDsbl());
    EXPECT_EQ(s.gPref2[7], 4);
    // The page is stored even on cancel; putting the old one back lets the whole arrays be
    // compared.
    s.gPref2[7] = 3;
    EXPECT_EQ(s.gPref, before.gPref);
    EXPECT_EQ(s.gPref2, before.gPref2);
    EXPECT_EQ(s.gPrefS, before.gPrefS);
    EXPECT_EQ(d.ownerNameCalls + d.redraws, 0);
}

TEST_F(PrefsFixture, ConfirmWithoutChangesNormalises)
{
    AppSettings &s = gAppSettings();
    // A value goes through the controls and back without any edit, so one that no control can show
    // is replaced: 9 in gPref[61] becomes 2 and -3 in gPref[2] becomes 0. Values that fit, such as
    // 111 in gPref[66], survive.
    const struct {
        bool second; // gPref2
        int index;
        qint64 value;
        qint64 stored;
    } cases[] = {
        {false, 1, 5, 1},   {false, 2, -3, 0},  {false, 12, 7, 0},  {false, 61, 9, 2},
        {false, 87, 5, 2},  {false, 70, 4, 0},  {false, 57, 3, 0},  {false, 83, 4, 0},
        {false, 64, 7, 1},  {false, 65, 10, 10}, {false, 11, 3, 1}, {false, 86, 0, 0},
        {false, 71, 0, 0},  {false, 75, 5, 1},  {false, 58, -1, 0}, {false, 66, 111, 111},
        {false, 73, 100101, 100101}, {false, 80, 5, 5}, {false, 82, 1, 1}, {false, 40, 0xFFFFCC, 0xFFFFCC},
        {false, 62, 12, 12}, {false, 55, 36, 36},
        {true, 9, 7, 0},    {true, 15, 3, 1},   {true, 10, 8, 8},   {true, 8, 2, 1},
    };
    // Each case has its own slot, so all of them are loaded together and checked after a single
    // confirm.
    for (const auto &c : cases)
        (c.second ? s.gPref2 : s.gPref)[size_t(c.index)] = c.value;
    s.gPrefS[2] = QStringLiteral("所有者");
    s.gPrefS[19] = QStringLiteral("/home/u/書類");
    Dialog d;
    d.user = [](PrefDialogFields &f) { f.pReturn = true; };
    GenPrefDlg(d.host());
    for (const auto &c : cases)
        EXPECT_EQ((c.second ? s.gPref2 : s.gPref)[size_t(c.index)], c.stored)
            << (c.second ? "gPref2 " : "gPref ") << c.index << " = " << c.value;
    EXPECT_EQ(s.gPrefS[2], QStringLiteral("所有者"));
    EXPECT_EQ(s.gPrefS[19], QStringLiteral("/home/u/書類"));
    // A confirm refreshes the owner name and the tab bar once each, even if the user edited
    // nothing.
    EXPECT_EQ(d.ownerNameCalls, 1);
    EXPECT_EQ(d.redraws, 1);
}

TEST_F(PrefsFixture, FillShowsTheSettings)
{
    AppSettings &s = gAppSettings();
    s.gPref[66] = 10;
    s.gPref[73] = 100101;
    s.gPref[71] = 0;
    s.gPref[80] = 5;
    s.gPref[82] = 1;
    s.gPref[83] = 3;
    s.gPrefS[19] = QStringLiteral("/home/u/書類");
    const PrefDialogFields f = filled();
    // One setting feeds three popups, a decimal digit each: 10 is taken as 010 and gives rows 0, 1
    // and 0.
    EXPECT_EQ(f.rows.at("PopupMenu10"), 0);
    EXPECT_EQ(f.rows.at("PopupMenu11"), 1);
    EXPECT_EQ(f.rows.at("PopupMenu12"), 0);
    // Six digits for CheckBox17 to CheckBox22, the highest first: in 100101 the first, fourth and
    // sixth are 1, so 17, 20 and 22 are on and 18 is off.
    EXPECT_EQ((std::array{f.checks.at("CheckBox17"), f.checks.at("CheckBox18"), f.checks.at("CheckBox20"),
                          f.checks.at("CheckBox22")}),
              (std::array{true, false, true, true}));
    EXPECT_TRUE(f.checks.at("CheckBox14")); // inverted: 0 is on
    EXPECT_TRUE(f.checks.at("RadioButton16"));
    EXPECT_FALSE(f.checks.at("RadioButton15"));
    EXPECT_EQ(f.rows.at("PopupMenu16"), 6); // JIS
    EXPECT_TRUE(f.checks.at("RadioButton17"));
    EXPECT_TRUE(f.checks.at("CheckBox30") && f.checks.at("CheckBox31"));
    // The popup lists the folders from the innermost outwards, while pRpath keeps the whole path.
    EXPECT_EQ(f.popupRows.at("PopupMenu1"), (QStringList{"書類", "u", "home"}));
    EXPECT_EQ(f.pRpath, QStringLiteral("/home/u/書類"));
    EXPECT_EQ(f.swatches.at("Canvas1").Caption, QStringLiteral("ウィンドウの背景色を指定して下さい。"));
    EXPECT_EQ(f.swatches.at("Canvas10").Caption, QStringLiteral("色を指定して下さい。"));
    EXPECT_EQ(f.swatches.at("Canvas6").Clr, 0xFFFFCC);
    EXPECT_EQ(f.texts.at("EditField12"), QStringLiteral("100"));
    EXPECT_TRUE(f.checks.at("RadioButton1"));
}

TEST_F(PrefsFixture, PaperChoices)
{
    AppSettings &s = gAppSettings();
    s.gPref[30] = 999;
    s.gPref[31] = 0;
    PrefDialogFields f = filled();
    // 999 is shown by a radio button of its own and not by a popup row, and it must survive the
    // read-back as 999.
    EXPECT_TRUE(f.checks.at("RadioButton19"));
    EXPECT_EQ(f.rows.at("PopupMenu5"), 0);
    ReadBackPrefDialog(f);
    EXPECT_EQ(s.gPref[30], 999);
    EXPECT_EQ(s.gPref[31], 0);

    // setRadio also switches RadioButton19 off, so the read-back no longer gives 999.
    setRadio(f, QStringLiteral("RadioButton2"));
    f.rows["PopupMenu5"] = 1;
    EXPECT_FALSE(f.checks.at("RadioButton19"));
    ReadBackPrefDialog(f);
    EXPECT_EQ(s.gPref[30], 1);
    EXPECT_EQ(s.gPref[31], 1);
}

TEST_F(PrefsFixture, ColourChipsAndTheirCustomColour)
{
    AppSettings &s = gAppSettings();
    // The setting counts from 1 and the rows from 0, so 8 is row 7, the last one, whose colour
    // comes from gClrChip[10].
    s.gPref2[10] = 8;
    s.gClrChip[10] = 0x102030;
    PrefDialogFields f = filled();
    const auto &chip = f.chips.at("PopupMenu18");
    EXPECT_EQ(chip.row, 7);
    EXPECT_EQ(chip.clrArray[7], 0x102030);
    EXPECT_EQ(chip.clrArray[0], s.gClrChip[1]);
    EXPECT_TRUE(chip.effective);

    f.chips["PopupMenu18"].clrArray[7] = 0xABCDEF; // the user picks another colour
    ReadBackPrefDialog(f);
    EXPECT_EQ(s.gPref2[10], 8);
    EXPECT_EQ(s.gClrChip[10], 0xABCDEF);

    // Row 4 is stored as 5. The custom colour is taken over only while its own row is chosen, so
    // 0x111111 is dropped and 0xABCDEF stays.
    f.chips["PopupMenu18"].row = 4; // "ブルー"
    f.chips["PopupMenu18"].clrArray[7] = 0x111111;
    ReadBackPrefDialog(f);
    EXPECT_EQ(s.gPref2[10], 5);
    EXPECT_EQ(s.gClrChip[10], 0xABCDEF);
}

TEST_F(PrefsFixture, NumbersAndFontSizesFromTheFields)
{
    AppSettings &s = gAppSettings();
    s.gPref[10] = 11; // not a size of the popup
    PrefDialogFields f = filled();
    // The warning already comes from filling the dialog, before the user has touched anything.
    ASSERT_EQ(ui->cautions.size(), 1);
    EXPECT_EQ(ui->cautions[0].message, QStringLiteral("フォントサイズが未定義です。再設定して下さい。"));
    // Leading zeros do not matter, so "0012" is stored as 12, and an empty field counts as 0. Row
    // 7 of PopupMenu9 is the size 48.
    f.texts["EditField20"] = QStringLiteral("0012");
    f.texts["EditField21"] = QString();
    f.rows["PopupMenu9"] = 7;
    ReadBackPrefDialog(f);
    EXPECT_EQ(s.gPref[10], 9); // the popup stayed on its first row
    EXPECT_EQ(s.gPref[62], 12);
    EXPECT_EQ(s.gPref[63], 0);
    EXPECT_EQ(s.gPref[55], 48);

    // Up to six digits of 0 and 1 come back unchanged. 1000000 has seven and comes back as 100000.
    for (const qint64 n : {0, 1, 10, 11, 111111, 1000000})
    {
        PrefDialogFields g = PrefDialogFields::initial();
        SetStyleParam(g, n);
        EXPECT_EQ(GetStyleParam(g), n == 1000000 ? 100000 : n) << n;
    }
}

TEST_F(PrefsFixture, BinderPrintTabCarriesItsSettings)
{
    AppSettings &s = gAppSettings();
    s.gPref[56] = 121;
    s.gPrefS[7] = QStringLiteral("- $5 -");
    PrefDialogFields f = filled();
    EXPECT_EQ(f.rows.at("PopupMenu13"), 1);
    EXPECT_EQ(f.rows.at("PopupMenu14"), 2);
    EXPECT_EQ(f.rows.at("PopupMenu15"), 1);
    EXPECT_EQ(f.texts.at("EditField24"), QStringLiteral("- $5 -"));
    // PopupMenu13 is the units digit, PopupMenu14 the tens and PopupMenu15 the hundreds: rows 0
    // and 1 with the untouched 1 make 110.
    f.rows["PopupMenu13"] = 0;
    f.rows["PopupMenu14"] = 1;
    f.texts["EditField24"] = QStringLiteral("$1");
    ReadBackPrefDialog(f);
    EXPECT_EQ(s.gPref[56], 110);
    EXPECT_EQ(s.gPrefS[7], QStringLiteral("$1"));
}

TEST_F(PrefsFixture, CustomChipColoursOutlastTheRun)
{
    makeFolder();
    AppSettings &s = gAppSettings();
    PrefDialogFields f = filled();
    f.chips["PopupMenu19"].row = 7;
    f.chips["PopupMenu19"].clrArray[7] = 0x204060;
    ReadBackPrefDialog(f);
    EXPECT_EQ(s.gClrChip[11], 0x204060);
    // The colour is also kept in a gPref2 slot, marked with kChipKept, and it is from there that
    // the next start gets it back.
    EXPECT_EQ(s.gPref2[pref2::KeptChipBinder], pref2::kChipKept | 0x204060);
    ASSERT_TRUE(SavePrefContent());

    // Wipes the colour from memory, so 0x204060 can only return through LoadPref.
    test::fillDefaults(); // the next start
    EXPECT_EQ(s.gClrChip[11], 0x808080);
    LoadPref();
    EXPECT_EQ(s.gPref2[11], 8);
    EXPECT_EQ(s.gClrChip[11], 0x204060);
    EXPECT_EQ(s.gClrChip[10], 0x808080); // never chosen: the grey of the start-up
    EXPECT_EQ(s.gClrChip[12], 0x808080);

    // A slot that holds no kept colour is put right and leaves the grey.
    const AppSettings defaults = s;
    AppSettings damaged = s;
    // 0x123456 could pass for a colour but lacks the kChipKept mark, so it is reset to 0 just like
    // -1.
    damaged.gPref2[pref2::KeptChipDocument] = 0x123456;
    damaged.gPref2[pref2::KeptChipFind] = -1;
    RepairLoadedSettings(damaged, defaults);
    RestoreChipColours(damaged);
    EXPECT_EQ(damaged.gPref2[pref2::KeptChipDocument], 0);
    EXPECT_EQ(damaged.gPref2[pref2::KeptChipFind], 0);
    EXPECT_EQ(damaged.gClrChip[10], 0x808080);
}

TEST_F(PrefsFixture, FirstStartControlsGiveTheFirstStartSettings)
{
    AppSettings &s = gAppSettings();
    // Copied before the changes below, as the measure for the values read back at the end.
    const AppSettings firstStart = s;
    s.gPref[62] = 50;
    s.gPref[37] = 300;
    s.gPrefS[4] = QStringLiteral("#");
    const PrefDialogFields f = FirstStartPrefDialog();
    EXPECT_EQ(s.gPref[62], 50); // the settings in use are not touched
    // EditField20 belongs to gPref[62]; it shows 20 and not the 50 just set, so the controls do
    // not come from the settings in use.
    EXPECT_EQ(f.texts.at("EditField20"), QStringLiteral("20"));
    EXPECT_EQ(f.texts.at("EditField12"), QStringLiteral("100"));
    EXPECT_EQ(f.texts.at("EditField14"), QStringLiteral("200"));
    EXPECT_EQ(f.texts.at("EditField22"), QStringLiteral("_"));
    // The copy still holds the changed 50, 300 and "#". It can equal the first start only if the
    // read-back overwrites all three from the controls.
    AppSettings readBack = s;
    ReadBackPrefDialog(f, readBack);
    EXPECT_EQ(readBack.gPref, firstStart.gPref);
    EXPECT_EQ(readBack.gPrefS, firstStart.gPrefS);
}
