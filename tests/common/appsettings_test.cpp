/*
 * Checks the application settings kept in gAppSettings: first the values that fillDefaults puts
 * there, then how RepairLoadedSettings treats values that cannot be used. Each test calls
 * fillDefaults itself, so neither depends on the other having run. The repair is tried on copies,
 * with an untouched set of defaults passed beside them as the source of the replacements.
 */
#include "common/appsettings.h"
#include "common/globals.h"
#include "support/settingsutil.h"

#include <gtest/gtest.h>

using namespace pinloft;

TEST(AppSettingsTest, DefaultsAsTheProgramStarts)
{
    // Set before fillDefaults, because the font names in gPrefS[1] and gPrefS[5] are expected to
    // equal it.
    gDefFont = QStringLiteral("Noto Sans CJK JP");
    test::fillDefaults();
    const AppSettings &s = gAppSettings();
    EXPECT_EQ(s.gPref[0], 100);
    EXPECT_EQ(s.gPref2[0], 100);
    EXPECT_EQ(s.gPrefS[0], QStringLiteral("20"));
    // Position 200, 100 and size 100 x 64.
    EXPECT_EQ((std::array{s.gPref[35], s.gPref[36], s.gPref[37], s.gPref[38]}), (std::array<qint64, 4>{200, 100, 100, 64}));
    EXPECT_EQ((std::array{s.gPref[58], s.gPref[71], s.gPref[75]}), (std::array<qint64, 3>{0, 0, 0}));
    EXPECT_EQ((std::array{s.gPref2[10], s.gPref2[11], s.gPref2[12]}), (std::array<qint64, 3>{5, 4, 6}));
    EXPECT_EQ(s.gPref[4], 1);
    EXPECT_EQ(s.gPref[20], 595);
    EXPECT_EQ(s.gPref[29], 768);
    EXPECT_EQ(s.gPref[40], 0xFFFFCC);
    EXPECT_EQ(s.gPref[52], 0x66CCCC);
    EXPECT_EQ(s.gPref[54], 0xFFFFC0);
    EXPECT_EQ(s.gPrefS[1], gDefFont);
    EXPECT_EQ(s.gPrefS[5], gDefFont);
    EXPECT_EQ(s.gPrefS[3], QStringLiteral("ttxt"));
    EXPECT_EQ(s.gPrefS[16], QStringLiteral("ヒラギノ角ゴ ProN W3"));
    EXPECT_EQ(s.gClrBG[9], s.gClrBG[1]);
    EXPECT_EQ(s.gClrBG[1], 0xE7E7E7);
    EXPECT_EQ(s.gClrTxt[16], 0xFFFFFF);
    EXPECT_EQ(s.gClrChip[5], 0x43AFF7);
    for (const int i : {10, 11, 12, 15})
        EXPECT_EQ(s.gClrChip[size_t(i)], 0x808080);
    EXPECT_EQ(s.gClrChip[16], 0);
    EXPECT_EQ(s.gDef[19], 1);
}

TEST(AppSettingsTest, RepairPutsDefaultsBackForUnusableValues)
{
    test::fillDefaults();
    const AppSettings defaults = gAppSettings();
    AppSettings loaded = defaults;
    // Each row gives an index into gPref, the value loaded there and the value after the repair. A
    // usable value must come through unchanged: 0xFFFFCC fits in 24 bits and stays, while
    // 0x1000000 is the first number beyond them and is replaced.
    const struct {
        int index;
        qint64 value;
        qint64 expected;
    } cases[] = {
        {0, 5, 100},                 // bound
        {62, 0, 20},                 // grid pitch
        {63, -4, 20},
        {20, 0, 595},                // paper side
        {29, 1000000, 768},
        {30, 999, 999},              // unbounded paper stays
        {30, 5, 0},
        {40, 0xFFFFCC, 0xFFFFCC},
        {41, 0x1000000, 0xDDDDDD},   // colour beyond 24 bits
        {88, -1, 0},
        {64, 7, 1},                  // multiplier outside its list
        {65, 20, 20},
        {66, 121, 121},
        {66, 131, 0},
        {73, 100101, 100101},
        {73, 200000, 0},
        {10, 0, 12},
        {12, 9, 0},
        {45, 7, 7},                  // Booleans are read as "1 or more"
    };
    for (const auto &c : cases) {
        // A fresh copy for each row, so that only one entry is wrong at a time.
        AppSettings one = defaults;
        one.gPref[size_t(c.index)] = c.value;
        RepairLoadedSettings(one, defaults);
        EXPECT_EQ(one.gPref[size_t(c.index)], c.expected) << "gPref " << c.index << " = " << c.value;
    }
    // Several wrong entries at once, with 1400 among them as a good one: the repair replaces
    // single entries, not the whole array.
    loaded.gPref2[0] = -1;
    loaded.gPref2[10] = 9;
    loaded.gPref2[3] = 1400;
    loaded.gPrefS[0] = QStringLiteral("x");
    RepairLoadedSettings(loaded, defaults);
    EXPECT_EQ(loaded.gPref2[0], 100);
    EXPECT_EQ(loaded.gPref2[10], 5);
    EXPECT_EQ(loaded.gPref2[3], 1400);
    EXPECT_EQ(loaded.gPrefS[0], QStringLiteral("20"));
}
