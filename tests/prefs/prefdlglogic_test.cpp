// The preferences window's logic on its fields: enabling, resets, the general page's paths
// and the checks before saving.
#include "common/userinteraction.h"
#include "support/scripteduserinteraction.h"
#include "prefs/prefdialogfields.h"
#include "prefs/prefenabling.h"
#include "prefs/prefgeneral.h"
#include "prefs/prefpages.h"
#include "prefs/prefresets.h"
#include "prefs/prefvaluecheck.h"

#include <gtest/gtest.h>

using namespace pinloft;

namespace {

// Each test starts with fresh fields from initial(); ui is null until SetUp() has installed the
// scripted answers.
struct PrefLogic : ::testing::Test {
    ScriptedUserInteraction *ui = nullptr;
    PrefDialogFields f = PrefDialogFields::initial();

    void SetUp() override
    {
        ui = test::installScriptedUi();
    }
    bool on(const char *name) const { return isOn(f, QLatin1String(name)); }
    bool enabled(const char *name) const { return isEnabled(f, QLatin1String(name)); }
    // Writes the mark alone. What is enabled changes only when PrefDlgEnabling() runs next, so a
    // test calls that before it asks enabled().
    void set(const char *name, bool value) { f.checks[QLatin1String(name)] = value; }
};

// Fields as the first-start settings show them, by hand: what the resets copy.
PrefDialogFields firstStart()
{
    PrefDialogFields d = PrefDialogFields::initial();
    const std::pair<const char *, const char *> texts[] = {
        {"EditField12", "100"}, {"EditField13", "64"},  {"EditField14", "200"}, {"EditField15", "100"},
        {"EditField16", "20"},  {"EditField17", "20"},  {"EditField18", "10"},  {"EditField19", "10"},
        {"EditField20", "20"},  {"EditField21", "20"},  {"EditField2", "595"},  {"EditField3", "842"},
        {"EditField22", "_"},   {"TextField2", "既定"}, {"EditField23", ""},    {"EditField24", ""}};
    for (const auto &[name, text] : texts)
        d.texts[QLatin1String(name)] = QString::fromUtf8(text);
    // One choice for each of five radio groups; the reset test later picks a different button in
    // each, so that going back is visible.
    for (const char *radio : {"RadioButton7", "RadioButton10", "RadioButton12", "RadioButton16", "RadioButton18"})
        setRadio(d, QLatin1String(radio));
    d.checks[QStringLiteral("CheckBox14")] = true;
    d.checks[QStringLiteral("CheckBox23")] = true;
    d.checks[QStringLiteral("CheckBox25")] = true;
    d.rows[QStringLiteral("PopupMenu9")] = 2;
    // Every swatch gets a colour of its own, Canvas1 0x100000 up to Canvas9 0x900000, so a reset
    // that copies from the wrong swatch is caught.
    for (int i = 1; i <= 9; ++i)
        d.swatches[controlName("Canvas", i)].Clr = 0x100000 * i;
    return d;
}

} // namespace

TEST_F(PrefLogic, EnablingFollowsTheValues)
{
    // General page: the folder with its check box, the start-up document with its button.
    setRadio(f, QStringLiteral("RadioButton4"));
    // CheckFolder has no mark yet, so RadioButton4 and the folder's controls are disabled, while
    // the document's controls depend on the radio choice alone and are enabled.
    PrefDlgEnabling(f);
    EXPECT_FALSE(enabled("RadioButton4") || enabled("PopupMenu1") || enabled("SetFolder"));
    EXPECT_TRUE(on("RadioButton4")); // disabled, but still the choice
    EXPECT_TRUE(enabled("PopupMenu2") && enabled("SetBoard") && enabled("SetBoardClr") && enabled("SetFolderClr"));
    set("CheckFolder", true);
    setRadio(f, QStringLiteral("RadioButton5"));
    // The two conditions are now swapped: the mark on CheckFolder enables the folder's controls,
    // and RadioButton5 disables the document's popup and button.
    PrefDlgEnabling(f);
    EXPECT_TRUE(enabled("RadioButton4") && enabled("PopupMenu1") && enabled("SetFolder"));
    EXPECT_FALSE(enabled("PopupMenu2") || enabled("SetBoard"));

    // HTML tab: image form, then table form with and without the switches under it.
    const char *styles[] = {"CheckBox17", "CheckBox18", "CheckBox19", "CheckBox20", "CheckBox21", "CheckBox22"};
    set("CheckBox15", true);
    set("CheckBox17", true);
    // CheckBox15 and CheckBox17 were marked beforehand, so what disables the boxes below is the
    // radio choice and not a missing mark.
    setRadio(f, QStringLiteral("RadioButton10"));
    PrefDlgEnabling(f);
    EXPECT_TRUE(enabled("CheckBox14"));
    for (const char *box : {"CheckBox15", "CheckBox16", "CheckBox26", "CheckBox27"})
        EXPECT_FALSE(enabled(box)) << box;
    for (const char *box : styles)
        EXPECT_FALSE(enabled(box)) << box;
    EXPECT_TRUE(on("CheckBox17")); // a disabled box keeps its mark
    setRadio(f, QStringLiteral("RadioButton11"));
    // The six style boxes need both RadioButton11 and a mark on CheckBox15. CheckBox27 waits for
    // CheckBox26 in the same way, which is still unmarked here.
    PrefDlgEnabling(f);
    EXPECT_FALSE(enabled("CheckBox14"));
    for (const char *box : styles)
        EXPECT_TRUE(enabled(box)) << box;
    EXPECT_FALSE(enabled("CheckBox27"));
    set("CheckBox26", true);
    set("CheckBox15", false);
    // Each switch governs only its own boxes: with CheckBox26 marked and CheckBox15 cleared,
    // CheckBox27 is enabled and the six style boxes are not.
    PrefDlgEnabling(f);
    EXPECT_TRUE(enabled("CheckBox27"));
    for (const char *box : styles)
        EXPECT_FALSE(enabled(box)) << box;

    // Text tab: the extras of exported text only where the encoding can carry them.
    const struct {
        // True picks RadioButton17, under which the popup's row does not count: row 2 disables the
        // extras when ask is false, yet leaves them enabled when it is true.
        bool ask;
        qint64 row;
        bool extras;
    } encodings[] = {{false, 0, true}, {false, 2, false}, {false, 3, true},  {false, 4, true},
                     {false, 6, false}, {false, 7, false}, {true, 2, true}};
    for (const auto &e : encodings) {
        setRadio(f, QLatin1String(e.ask ? "RadioButton17" : "RadioButton18"));
        f.rows[QStringLiteral("PopupMenu17")] = e.row;
        PrefDlgEnabling(f);
        EXPECT_EQ(enabled("CheckBox30"), e.extras) << e.ask << " row " << e.row;
        EXPECT_EQ(enabled("CheckBox31"), e.extras) << e.ask << " row " << e.row;
    }
}

// The resets run one after another on the same fields, so the order matters: a value of "7" proves
// a reset left a field alone only until the reset that owns the field has run.
TEST_F(PrefLogic, EachResetPutsBackItsOwnTabOnly)
{
    const PrefDialogFields defaults = firstStart();
    // Every control away from its first-start value.
    for (auto &[name, text] : f.texts)
        text = QStringLiteral("7");
    for (auto &[name, swatch] : f.swatches)
        swatch.Clr = 0xABCDEF;
    for (const char *radio : {"RadioButton9", "RadioButton11", "RadioButton14", "RadioButton15", "RadioButton17"})
        setRadio(f, QLatin1String(radio));
    set("CheckBox14", false);
    set("CheckBox15", true);
    set("CheckBox30", true);
    set("CheckBox2", true);
    // Rows that differ from what the resets give: PopupMenu9 goes back to 2 and PopupMenu17 to 0.
    f.rows[QStringLiteral("PopupMenu9")] = 7;
    f.rows[QStringLiteral("PopupMenu17")] = 6;
    // RadioButton11 is chosen, so CheckBox14 is now disabled. The reset by PushButton9 must later
    // enable it again, which this state makes visible.
    PrefDlgEnabling(f);
    EXPECT_FALSE(enabled("CheckBox14"));

    // The object tab: size 100 x 64 at 200, 100, as a new document has them.
    EXPECT_TRUE(PushResetButton(f, QStringLiteral("PushButton1"), defaults));
    EXPECT_EQ(textOf(f, "EditField12"), "100");
    EXPECT_EQ(textOf(f, "EditField13"), "64");
    EXPECT_EQ(textOf(f, "EditField14"), "200");
    EXPECT_EQ(textOf(f, "EditField15"), "100");
    EXPECT_EQ(textOf(f, "EditField20"), "7"); // the grid tab's field is untouched

    // Putting RadioButton7 back must also clear RadioButton9, which was chosen above in the same
    // group.
    EXPECT_TRUE(PushResetButton(f, QStringLiteral("PushButton2"), defaults));
    EXPECT_TRUE(on("RadioButton7") && !on("RadioButton9"));
    EXPECT_EQ(textOf(f, "EditField20"), "20");

    // Colours: six swatches back, child and binder items and the follow flags kept; the
    // prompts stay.
    f.swatches[QStringLiteral("Canvas1")].Caption = QStringLiteral("ウィンドウの背景色を指定して下さい。");
    EXPECT_TRUE(PushResetButton(f, QStringLiteral("PushButton3"), defaults));
    // The expected colours come from firstStart(): swatch 3, for example, must be 0x300000 again
    // and no longer 0xABCDEF.
    for (const int i : {1, 2, 3, 4, 5, 6})
        EXPECT_EQ(f.swatches[controlName("Canvas", i)].Clr, 0x100000 * i) << i;
    EXPECT_EQ(f.swatches[QStringLiteral("Canvas7")].Clr, 0xABCDEF);
    EXPECT_EQ(f.swatches[QStringLiteral("Canvas8")].Clr, 0xABCDEF);
    EXPECT_TRUE(on("CheckBox2"));
    EXPECT_EQ(f.swatches[QStringLiteral("Canvas1")].Caption, QStringLiteral("ウィンドウの背景色を指定して下さい。"));

    // The test does not call PrefDlgEnabling() after this, so the reset itself has to bring the
    // enabled states in line with RadioButton10, which it has just put back.
    EXPECT_TRUE(PushResetButton(f, QStringLiteral("PushButton9"), defaults));
    EXPECT_TRUE(on("RadioButton10") && on("CheckBox14") && on("CheckBox23") && !on("CheckBox15"));
    EXPECT_TRUE(enabled("CheckBox14"));
    EXPECT_FALSE(enabled("CheckBox15"));

    // The text tab: fixed default encodings, the extras unticked and usable again.
    EXPECT_TRUE(PushResetButton(f, QStringLiteral("PushButton11"), defaults));
    EXPECT_TRUE(on("RadioButton16") && on("RadioButton18"));
    // Row 0 with RadioButton18 is a pair for which the extras are enabled, as the first entry of
    // the encodings table in the test above has it; before the reset it was row 6 with
    // RadioButton17.
    EXPECT_EQ(rowOf(f, "PopupMenu17"), 0);
    EXPECT_FALSE(on("CheckBox30"));
    EXPECT_TRUE(enabled("CheckBox30") && enabled("CheckBox31"));

    // Binder tabs.
    EXPECT_TRUE(PushResetButton(f, QStringLiteral("PushButton7"), defaults));
    EXPECT_EQ(textOf(f, "EditField22"), "_");
    EXPECT_EQ(textOf(f, "TextField2"), QStringLiteral("既定"));
    EXPECT_EQ(rowOf(f, "PopupMenu9"), 2);
    EXPECT_EQ(f.swatches[QStringLiteral("Canvas9")].Clr, 0x900000);
    // Still the changed value, since this field belongs to PushButton8, whose reset comes next and
    // empties it.
    EXPECT_EQ(textOf(f, "EditField24"), "7");
    EXPECT_TRUE(PushResetButton(f, QStringLiteral("PushButton8"), defaults));
    EXPECT_EQ(textOf(f, "EditField24"), "");
    EXPECT_TRUE(PushResetButton(f, QStringLiteral("PushButton10"), defaults));
    EXPECT_TRUE(on("RadioButton12") && !on("RadioButton14") && on("CheckBox25"));

    // Untouched by every reset: the general page, the document font and the owner name.
    EXPECT_EQ(textOf(f, "TextField1"), "7");
    EXPECT_EQ(textOf(f, "EditField1"), "7");
    // The return value tells whether the button has a reset at all.
    EXPECT_FALSE(PushResetButton(f, QStringLiteral("PushButton4"), defaults)); // parked, no reset
}

// An empty result means that the document does not lie under the folder. The match has to end at a
// separator: comparing characters alone would accept the sibling folder and give "2/a.pnlds". A
// slash at the folder's end changes nothing, and the root folder works like any other.
TEST_F(PrefLogic, StartupDocumentRelativeToTheFolder)
{
    const struct {
        const char *folder;
        const char *document;
        const char *relative;
    } cases[] = {
        {"/home/u/書類", "/home/u/書類/a.pnlds", "a.pnlds"},
        {"/home/u/書類/", "/home/u/書類/sub/b.pnlds", "sub/b.pnlds"},
        {"/home/u/書類", "/home/u/書類2/a.pnlds", ""}, // a sibling with the same start
        {"/home/u/書類", "/elsewhere/a.pnlds", ""},
        {"", "/home/u/a.pnlds", ""},
        {"/", "/a.pnlds", "a.pnlds"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(relativeStartupPath(QString::fromUtf8(c.folder), QString::fromUtf8(c.document)),
                  QString::fromUtf8(c.relative))
            << c.folder << " " << c.document;
}

TEST_F(PrefLogic, ChoosingPathsKeepsTheWindowModal)
{
    PrefDlgContext context;
    context.documentFilters = {QStringLiteral("書類 (*.pnlds)")};
    context.documentBundleExtensions = {QStringLiteral("pnlds")};
    AppMenuDisabler window; // the preferences window is up
    // Taken in order, one for each of the four choosing calls below: the folder, a document inside
    // it, a cancelled dialog and a document outside it. Another call in between would shift the
    // answers.
    ui->fileAnswers = {QStringLiteral("/home/u/書類/"), QStringLiteral("/home/u/書類/sub/b.pnlds"), std::nullopt,
                       QStringLiteral("/tmp/x.pnlds")};
    SetFolder_Action(f, nullptr);
    // The slash at the end of the answer is dropped.
    EXPECT_EQ(f.pRpath, QStringLiteral("/home/u/書類"));
    // The popup lists the path from its innermost part outwards.
    EXPECT_EQ(f.popupRows[QStringLiteral("PopupMenu1")], (QStringList{"書類", "u", "home"}));
    EXPECT_TRUE(gAppMenuDsbl());

    SetBoard_Action(f, context, nullptr);
    ASSERT_EQ(ui->fileRequests.size(), 2);
    EXPECT_EQ(ui->fileRequests[1].initialFolder, QStringLiteral("/home/u/書類"));
    EXPECT_EQ(ui->fileRequests[1].nameFilters, context.documentFilters);
    // Kept relative to pRpath, so the folder has to be chosen before the document.
    EXPECT_EQ(f.pDpath, QStringLiteral("sub/b.pnlds"));
    EXPECT_EQ(f.popupRows[QStringLiteral("PopupMenu2")], (QStringList{"b.pnlds", "sub"}));
    EXPECT_TRUE(gAppMenuDsbl()); // the Open dialog closing does not clear the window's mark

    SetBoard_Action(f, context, nullptr); // cancelled
    EXPECT_EQ(f.pDpath, QStringLiteral("sub/b.pnlds"));

    // A document outside the folder gives no start-up document, which Save then refuses.
    setRadio(f, QStringLiteral("RadioButton4"));
    SetBoard_Action(f, context, nullptr);
    // /tmp/x.pnlds is not under /home/u/書類, so the relative path is empty and replaces the earlier
    // choice, unlike the cancelled dialog, which kept it.
    EXPECT_TRUE(f.pDpath.isEmpty());
    // An empty document path is refused only while RadioButton4 is chosen; with RadioButton3 the
    // same empty path passes below.
    EXPECT_FALSE(ChkPaths(f, nullptr));
    ASSERT_EQ(ui->cautions.size(), 1);
    EXPECT_EQ(ui->cautions[0].message, QStringLiteral("ファイルが指定されていません。再設定するかチェックを外して下さい。"));
    EXPECT_EQ(ui->cautions[0].buttons, 1);
    setRadio(f, QStringLiteral("RadioButton3"));
    EXPECT_TRUE(ChkPaths(f, nullptr));

    // Clearing one path leaves the other.
    f.pDpath = QStringLiteral("a.pnlds");
    SetFolderClr_Action(f);
    EXPECT_TRUE(f.pRpath.isEmpty());
    // Row -1 stands for no row chosen.
    EXPECT_EQ(rowOf(f, "PopupMenu1"), -1);
    EXPECT_EQ(f.pDpath, QStringLiteral("a.pnlds"));
    SetBoardClr_Action(f);
    EXPECT_TRUE(f.pDpath.isEmpty());
    EXPECT_TRUE(f.popupRows[QStringLiteral("PopupMenu2")].isEmpty());
}

TEST_F(PrefLogic, NumbersOutsideTheirRangeAreRefused)
{
    const PrefDialogFields good = firstStart();
    f = good;
    // firstStart() gives EditField4 to EditField11 no values. Filling them makes the starting
    // fields valid, so that each case below fails for its one changed field.
    for (int i = 4; i <= 11; ++i)
        f.texts[controlName("EditField", i)] = QStringLiteral("600");
    // An empty result means that all values pass. The message after << is evaluated only when the
    // assertion fails, so the result is not dereferenced while empty.
    ASSERT_FALSE(CheckPrefValues(f)) << CheckPrefValues(f)->message.toStdString();

    const struct {
        const char *field;
        const char *text;
        int tab;
        const char *message;
    } cases[] = {
        {"EditField20", "0", 2, "「ピッチ（吸着）」には 1 以上の数を入力して下さい。"},
        {"EditField21", "", 2, "「ピッチ（吸着）」には 1 以上の数を入力して下さい。"},
        {"EditField12", "19", 1, "「新規作成アイテムの大きさ」には 20 以上の数を入力して下さい。"},
        {"EditField17", "0", 1, "「最小サイズ」には 20 以上の数を入力して下さい。"},
        {"EditField11", "0", 4, "「用紙サイズ」には 1 以上の数を入力して下さい。"},
    };
    for (const auto &c : cases) {
        // Each case changes a copy, so the bad value of one does not reach the next.
        PrefDialogFields g = f;
        g.texts[QLatin1String(c.field)] = QLatin1String(c.text);
        // An empty text is refused like a number that is too small: EditField21 left empty gives
        // the same message as EditField20 with 0. The limit itself is allowed, so 19 fails where
        // 20 would pass.
        const auto problem = CheckPrefValues(g);
        ASSERT_TRUE(problem) << c.field;
        EXPECT_EQ(problem->control, QLatin1String(c.field));
        EXPECT_EQ(problem->page, prefpage::Document);
        EXPECT_EQ(problem->tab, c.tab);
        EXPECT_EQ(problem->message, QString::fromUtf8(c.message));
    }
    // Fields without a limit take 0.
    f.texts[QStringLiteral("EditField14")] = QStringLiteral("0");
    // Empty is accepted too where no limit applies.
    f.texts[QStringLiteral("EditField18")] = QString();
    EXPECT_FALSE(CheckPrefValues(f));

    // This field must hold text, not a number, and its problem names the Binder page and a tab
    // panel, so the window can show where it is.
    f.texts[QStringLiteral("EditField22")] = QString();
    const auto prefix = CheckPrefValues(f);
    ASSERT_TRUE(prefix);
    EXPECT_EQ(prefix->page, prefpage::Binder);
    EXPECT_EQ(prefix->tabPanel, QStringLiteral("TabPanel2"));
    EXPECT_EQ(prefix->message, QStringLiteral("「非表示とする書類の先頭文字」を入力して下さい。"));
}

// The page is the item's number less one, for 1 to 12: ToolItem6 gives 5. Other names give 0,
// including a number with a leading zero, so 0 alone does not tell ToolItem1 from an unknown name.
TEST(PrefPages, ToolbarNamesGivePages)
{
    const std::pair<const char *, qint64> cases[] = {{"ToolItem1", 0}, {"ToolItem6", 5},  {"ToolItem12", 11},
                                                     {"ToolItem13", 0}, {"ToolItem0", 0}, {"ToolItem01", 0},
                                                     {"ToolItem21", 0}, {"Other", 0},     {"", 0}};
    for (const auto &[name, page] : cases)
        EXPECT_EQ(GetPageNo(QLatin1String(name)), page) << name;
    EXPECT_EQ(prefPages()[prefpage::Document].height, 390);
    EXPECT_EQ(prefPages()[prefpage::Owner].height, 240);
    EXPECT_EQ(prefPages()[prefpage::Binder].title, QStringLiteral("環境設定バインダ"));
}
