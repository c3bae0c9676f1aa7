// The document settings window's values: loading, storing, defaults and its handlers.
#include "common/dialogfields/boardwinpreffields.h"

#include <gtest/gtest.h>

#include <array>

using namespace pinloft;

namespace {

// A document whose settings differ from the window's design values wherever they can.
std::array<qint64, 81> fixturePrefs()
{
    // Starts with all entries zero; those not set below stay so.
    std::array<qint64, 81> p{};
    p[0] = 80;
    p[1] = 14;
    p[5] = 1, p[33] = 1;
    p[6] = 30, p[7] = 40, p[8] = 200, p[9] = 100;
    p[10] = 0xFFFFCC, p[11] = 0x102030, p[12] = 0xABCDEF, p[13] = 1;
    // Even entries get colours that all differ, such as 0x0E1C2A for 14, so that two swapped
    // swatches would show. Odd entries are flags, on for 15 and 21 only.
    for (int i = 14; i <= 23; ++i)
        p[size_t(i)] = (i % 2 == 0) ? 0x010203 * i : (i % 3 == 0);
    p[31] = 1, p[32] = 1, p[34] = 1, p[35] = 20, p[36] = 25, p[37] = 16, p[38] = 12;
    p[39] = 1, p[40] = 1, p[41] = 8, p[42] = 9, p[43] = 10, p[44] = 20, p[45] = 121;
    p[50] = 1, p[51] = 0, p[52] = 1, p[53] = 110101, p[54] = 1, p[55] = 1, p[56] = 1, p[57] = 1, p[58] = 1;
    p[62] = 5, p[63] = 3;
    return p;
}

// Runs once with a paper size and once with 999, which stands for no bounds.
TEST(BoardWinPrefFields, LoadThenStoreWithoutChangeGivesTheSameSettings)
{
    for (const bool unbounded : {false, true}) {
        std::array<qint64, 81> pref = fixturePrefs();
        if (unbounded)
            pref[5] = 999;
        std::array<QString, 11> prefS;
        prefS[1] = QStringLiteral("Noto Sans CJK JP");
        prefS[3] = QStringLiteral("ヘッダ");
        BoardWinPrefFields d = BoardWinPrefFields::initial();
        ASSERT_TRUE(loadBoardWinPref(d, pref, prefS));
        // Storing writes over a copy of the settings, so the comparison also covers entries for
        // which the window has no control: they must stay as they are.
        std::array<qint64, 81> stored = pref;
        std::array<QString, 11> storedS = prefS;
        storeBoardWinPref(d, stored, storedS);
        EXPECT_EQ(stored, pref);
        EXPECT_EQ(storedS, prefS);
        const SizeChoice size = readSizeChoice(d);
        EXPECT_EQ(size.paper, unbounded ? 999 : 1);
        EXPECT_EQ(size.mode, unbounded ? 999 : 1);
        EXPECT_TRUE(size.styled);
    }
}

TEST(BoardWinPrefFields, LoadingShowsTheStoredForms)
{
    std::array<qint64, 81> pref = fixturePrefs();
    std::array<QString, 11> prefS;
    BoardWinPrefFields d = BoardWinPrefFields::initial();
    loadBoardWinPref(d, pref, prefS);
    EXPECT_TRUE(d.f.on("RadioButton2"));
    EXPECT_EQ(d.f.row("PopupMenu5"), 1);
    // Popup menus hold rows, not values: the 14 in pref[1] is row 3 here, and the 18 used for the
    // defaults further down is row 4.
    EXPECT_EQ(d.f.row("PopupMenu4"), 3);
    EXPECT_EQ(d.f.row("PopupMenu1"), 5);
    EXPECT_EQ(d.f.row("PopupMenu6"), 1);
    EXPECT_EQ(d.f.row("PopupMenu7"), 2);
    EXPECT_EQ(d.f.row("PopupMenu8"), 1);
    EXPECT_TRUE(d.f.on("CheckBox14")); // stored inverted: 0 is on
    EXPECT_FALSE(d.f.on("CheckBox23"));
    EXPECT_TRUE(d.f.on("RadioButton9"));
    EXPECT_EQ(d.f.row("PopupMenu10"), 6); // code 5 sits after the second separator
    EXPECT_TRUE(d.f.on("CheckBox13"));
    EXPECT_TRUE(d.f.on("CheckBox25"));
    // The slices form with styled text: the style parts follow "スタイルを適用する".
    EXPECT_FALSE(d.f.isEnabled("CheckBox14"));
    EXPECT_TRUE(d.f.isEnabled("CheckBox15"));
    EXPECT_TRUE(d.f.isEnabled("CheckBox17"));
    EXPECT_EQ(d.f.swatches.at("Canvas1").Caption, QStringLiteral("ウィンドウの背景色を指定して下さい。"));

    // Entry 31 tells whether the document has styled text. Without it CheckBox15 is shown off and
    // disabled, although entry 52 is still 1.
    pref[31] = 0;
    // 7 is not one of the menu's choices, so the first row is shown, where 10 gave row 5.
    pref[43] = 7;
    BoardWinPrefFields plain = BoardWinPrefFields::initial();
    loadBoardWinPref(plain, pref, prefS);
    EXPECT_FALSE(plain.pStyl);
    EXPECT_FALSE(plain.f.isEnabled("CheckBox15"));
    EXPECT_FALSE(plain.f.on("CheckBox15"));
    EXPECT_FALSE(plain.f.isEnabled("CheckBox17"));
    EXPECT_EQ(plain.f.row("PopupMenu1"), 0);

    // With 11 the menu goes to its first row and loading returns false, so the caller can tell
    // that a value was not shown as stored.
    pref[1] = 11;
    BoardWinPrefFields odd = BoardWinPrefFields::initial();
    EXPECT_FALSE(loadBoardWinPref(odd, pref, prefS));
    EXPECT_EQ(odd.f.row("PopupMenu4"), 0);
}

// A size or increment of 0 is stored as 1. Fields that may be 0 have no such limit, as the empty
// EditField3 shows.
TEST(BoardWinPrefFields, StoringRefusesZeroSizesAndKeepsStylesOfPlainDocuments)
{
    std::array<qint64, 81> pref = fixturePrefs();
    std::array<QString, 11> prefS;
    BoardWinPrefFields d = BoardWinPrefFields::initial();
    loadBoardWinPref(d, pref, prefS);
    for (const char *field : {"EditField1", "EditField2", "EditField5", "EditField6", "EditField9", "EditField10"})
        d.f.texts[field] = QStringLiteral("0");
    d.f.texts["EditField3"] = QString();
    // Leading zeros do not matter: the text is read as the number 20.
    d.f.texts["EditField7"] = QStringLiteral("000020");
    storeBoardWinPref(d, pref, prefS);
    for (int i : {8, 9, 35, 36, 41, 42})
        EXPECT_EQ(pref[size_t(i)], 1) << i;
    EXPECT_EQ(pref[6], 0);
    EXPECT_EQ(pref[37], 20);

    // The window was loaded while this entry was 1, so storing must look at the settings it is
    // given. For a plain document it then leaves the style entry alone, even with CheckBox15 on.
    pref[31] = 0;
    pref[52] = 0;
    d.f.checks["CheckBox15"] = true;
    storeBoardWinPref(d, pref, prefS);
    EXPECT_EQ(pref[52], 0);
}

// The application settings have their own numbering: width and height are entries 37 and 38 there
// but 8 and 9 in a document. SetDefault1 translates them into the window's controls and does not
// touch the document's settings.
TEST(BoardWinPrefFields, DefaultsComeFromTheApplicationSettings)
{
    std::array<qint64, 101> app{};
    std::array<QString, 21> appS;
    app[10] = 18, app[14] = 1, app[15] = 0, app[30] = 2, app[31] = 0, app[32] = 1;
    app[35] = 200, app[36] = 100, app[37] = 100, app[38] = 64;
    app[40] = 0x111111, app[41] = 0x222222, app[42] = 0x333333, app[43] = 1;
    app[44] = 0x444444, app[45] = 0, app[46] = 0x666666, app[47] = 1, app[48] = 0x888888, app[49] = 1;
    app[66] = 110, app[70] = 0, app[71] = 1, app[72] = 1, app[73] = 222222, app[74] = 1, app[75] = 0;
    app[76] = 1, app[77] = 0, app[78] = 1, app[82] = 1, app[83] = 1;
    appS[1] = QStringLiteral("IPAGothic");
    appS[6] = QStringLiteral("フッタ");

    // The document is loaded first, so that the controls the defaults leave alone hold known
    // values, such as the 20 of entry 35 in EditField5.
    std::array<qint64, 81> doc = fixturePrefs();
    std::array<QString, 11> docS;
    BoardWinPrefFields d = BoardWinPrefFields::initial();
    loadBoardWinPref(d, doc, docS);
    ASSERT_TRUE(SetDefault1(d, app, appS));

    struct Row {
        const char *control;
        QString value;
    } texts[] = {{"EditField1", "100"}, {"EditField2", "64"}, {"EditField3", "200"}, {"EditField4", "100"},
                 {"TextField1", "IPAGothic"}, {"EditField11", "フッタ"},
                 // Left alone: minimum size, increments and the grid.
                 {"EditField5", "20"}, {"EditField6", "25"}, {"EditField7", "16"}, {"EditField9", "8"}};
    for (const Row &r : texts)
        EXPECT_EQ(d.f.text(r.control), r.value) << r.control;
    struct Flag {
        const char *control;
        bool on;
    } flags[] = {{"RadioButton1", true}, {"CheckBox6", true}, {"CheckBox1", false}, {"CheckBox2", true},
                 {"CheckBox3", false},   {"CheckBox4", true},  {"CheckBox5", true},  {"CheckBox7", true},
                 {"RadioButton10", true}, {"CheckBox14", false}, {"CheckBox15", true}, {"CheckBox16", true},
                 {"CheckBox23", true},   {"CheckBox24", true},  {"CheckBox11", false}, {"CheckBox12", true},
                 {"RadioButton8", true}, {"CheckBox13", true},  {"CheckBox25", false},
                 {"CheckBox9", true},    {"RadioButton4", true}}; // the grid keeps the document's
    for (const Flag &f : flags)
        EXPECT_EQ(d.f.on(f.control), f.on) << f.control;
    EXPECT_EQ(d.f.row("PopupMenu5"), 2);
    EXPECT_EQ(d.f.row("PopupMenu4"), 4);
    EXPECT_EQ(d.f.row("PopupMenu6"), 0);
    EXPECT_EQ(d.f.row("PopupMenu7"), 1);
    EXPECT_EQ(d.f.row("PopupMenu8"), 1);
    EXPECT_EQ(d.f.row("PopupMenu10"), 0);
    // The setting was 222222. Each digit becomes a check mark, and a mark reads back as 1.
    EXPECT_EQ(GetStyleParam(d), 111111);
    // Canvas7 and Canvas8 belong to what the defaults skip, so their colours are still the
    // document's entries 20 and 22.
    const std::pair<const char *, qint64> swatches[] = {{"Canvas6", 0x111111}, {"Canvas1", 0x222222}, {"Canvas2", 0x333333},
                                                      {"Canvas3", 0x444444}, {"Canvas4", 0x666666}, {"Canvas5", 0x888888},
                                                      {"Canvas7", doc[20]},  {"Canvas8", doc[22]}};
    for (const auto &[swatch, colour] : swatches)
        EXPECT_EQ(d.f.swatches.at(swatch).Clr, colour) << swatch;
    // The whole-picture form disables the options of the slices form.
    EXPECT_FALSE(d.f.isEnabled("CheckBox15"));
    EXPECT_FALSE(d.f.isEnabled("CheckBox11"));

    // 999 selects the form without bounds, and the paper menu, which has no row for it, goes back
    // to its first row.
    app[30] = 999;
    app[31] = 1;
    SetDefault1(d, app, appS);
    EXPECT_TRUE(d.f.on("RadioButton6"));
    EXPECT_EQ(d.f.row("PopupMenu5"), 0);
}

TEST(BoardWinPrefFields, ConversionsOfStyleAndEncoding)
{
    BoardWinPrefFields d = BoardWinPrefFields::initial();
    // A style is six decimal digits, each an on or off mark. 1200000 has a seventh digit, which is
    // dropped; the 2 after it counts as on, leaving 100000. A negative number means no marks.
    const std::pair<qint64, qint64> styles[] = {{110100, 110100}, {222222, 111111}, {1200000, 100000}, {0, 0}, {-1, 0}};
    for (const auto &[in, out] : styles) {
        SetStyleParam(d, in);
        EXPECT_EQ(GetStyleParam(d), out) << in;
    }
    // Codes 0 to 6 come back unchanged; one outside that range, above or below, becomes 0.
    const std::pair<qint64, qint64> codes[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 0}, {-3, 0}};
    for (const auto &[in, out] : codes) {
        SetTextEncOut(d, in);
        EXPECT_EQ(GetTextEncOut(d), out) << in;
    }
    // Code 1 belongs to RadioButton8, so while that button is on the row of the menu is not read.
    SetTextEncOut(d, 1);
    d.f.rows["PopupMenu10"] = 3;
    EXPECT_EQ(GetTextEncOut(d), 1);
    // Now the menu counts. A separator carries no code, and reading it gives 0.
    d.f.setRadio({"RadioButton8", "RadioButton9"}, "RadioButton9");
    d.f.rows["PopupMenu10"] = 5; // a separator
    EXPECT_EQ(GetTextEncOut(d), 0);
}

TEST(BoardWinPrefFields, HtmlOptionsFollowTheOutputForm)
{
    BoardWinPrefFields d = BoardWinPrefFields::initial();
    // A document without styled text keeps the style options disabled even in the slices form,
    // although CheckBox15 is on.
    d.pStyl = false;
    d.f.checks["CheckBox15"] = true;
    d.f.setRadio({"RadioButton10", "RadioButton11"}, "RadioButton11");
    RadioButton11_Action(d);
    EXPECT_FALSE(d.f.isEnabled("CheckBox15"));
    EXPECT_FALSE(d.f.isEnabled("CheckBox17"));
    EXPECT_TRUE(d.f.on("CheckBox15")); // marks are kept
    // CheckBox12 depends on CheckBox11. Running the form's handler again does not enable it;
    // turning CheckBox11 on does.
    d.f.enabled["CheckBox12"] = false;
    RadioButton11_Action(d);
    EXPECT_FALSE(d.f.isEnabled("CheckBox12"));
    // Unlike writing to d.f.checks, which sets just the mark, this call also updates the controls
    // that depend on the box.
    setBoardWinPrefCheck(d, "CheckBox11", true);
    EXPECT_TRUE(d.f.isEnabled("CheckBox12"));

    // CheckBox15 still has its mark from above, so with styled text CheckBox17 becomes available,
    // until that mark is taken away.
    d.pStyl = true;
    RadioButton11_Action(d);
    EXPECT_TRUE(d.f.isEnabled("CheckBox17"));
    setBoardWinPrefCheck(d, "CheckBox15", false);
    EXPECT_FALSE(d.f.isEnabled("CheckBox17"));
    // The whole-picture form turns the dependence round: CheckBox14 is available and the options
    // of the slices form are not. setRadio moves the mark only, so the handler has to be run after
    // it.
    d.f.setRadio({"RadioButton10", "RadioButton11"}, "RadioButton10");
    RadioButton10_Action(d);
    EXPECT_TRUE(d.f.isEnabled("CheckBox14"));
    for (const char *off : {"CheckBox15", "CheckBox16", "CheckBox11", "CheckBox12", "CheckBox22"})
        EXPECT_FALSE(d.f.isEnabled(off)) << off;
}

} // namespace
