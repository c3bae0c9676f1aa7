/*
 * Runs the caution boxes and the colour chooser against a scripted user interface instead of real
 * windows. A test queues answers, calls the dialog function, then checks both the returned value
 * and what the script recorded. The application settings and the menu-disabled flag are shared
 * state, so the fixture resets the beep setting before each test.
 */
#include "common/appsettings.h"
#include "common/cautiondlg.h"
#include "common/conversions.h"
#include "common/userinteraction.h"
#include "support/scripteduserinteraction.h"

#include <QObject>
#include <gtest/gtest.h>

using namespace pinloft;

namespace {
struct CautionDlgTest : ::testing::Test {
    ScriptedUserInteraction *ui = nullptr;
    void SetUp() override
    {
        ui = test::installScriptedUi();
        // Needed because the beep test leaves this at 1.
        gAppSettings().gPref[4] = 0;
    }
};
} // namespace

TEST_F(CautionDlgTest, ButtonSetAndAnswers)
{
    QObject window;
    ui->cautionAnswers = {CautionAction, CautionAlternate, CautionCancel};
    // Answers are used up in order: action gives 1, alternate gives -1 and cancel gives 0.
    EXPECT_EQ(gCautionDlg(&window, 3, "保存する", "キャンセル", "保存しない", "msg", ""), 1);
    EXPECT_EQ(gCautionDlg(&window, 5, "a", "b", "c", "msg", ""), -1);
    EXPECT_EQ(gCautionDlg(nullptr, 0, "a", "b", "c", "msg", ""), 0);
    ASSERT_EQ(ui->cautions.size(), 3);
    // The button count is held to the range 1 to 3: 5 becomes 3 and 0 becomes 1.
    EXPECT_EQ(ui->cautions[1].buttons, 3);
    EXPECT_EQ(ui->cautions[2].buttons, 1);
    EXPECT_TRUE(ui->cautions[2].cancelCaption.isEmpty()); // ignored with one button
    EXPECT_TRUE(ui->cautions[2].alternateCaption.isEmpty());
}

TEST_F(CautionDlgTest, ParentDisablesTheMenuOnlyWhileUp)
{
    QObject window;
    gCautionDlg1(&window, "m", "");
    gCautionDlg1(nullptr, "m", "");
    EXPECT_EQ(ui->menuDisabledDuringCaution, (QList<bool>{true, false}));
    EXPECT_FALSE(gAppMenuDsbl());
    EXPECT_EQ(ui->cautions[0].actionCaption, "OK");
}

TEST_F(CautionDlgTest, BeepsOnlyWhenSettingIsOne)
{
    gAppSettings().gPref[4] = 2;
    gCautionDlg1(nullptr, "m", "");
    EXPECT_EQ(ui->beeps, 0);
    gAppSettings().gPref[4] = 1;
    gCautionDlg1(nullptr, "m", "");
    EXPECT_EQ(ui->beeps, 1);
}

TEST_F(CautionDlgTest, ColourChooser)
{
    QObject window;
    qint64 colour = -1;
    // With no answer queued the chooser counts as cancelled, and the colour passed by reference
    // must stay untouched.
    EXPECT_FALSE(gColorPaletteDlg(&window, colour, "背景色を指定して下さい。", true));
    EXPECT_EQ(colour, -1);

    ui->colourAnswers = {{true, true, QColor()}, {true, false, QColor(0x12, 0x34, 0x56)}};
    // The assignment yields the variable itself, so the call starts from red and writes its result
    // back: -1, for the transparent answer.
    EXPECT_TRUE(gColorPaletteDlg(&window, colour = 0xFF0000, "p", true));
    EXPECT_EQ(colour, -1);
    EXPECT_TRUE(gColorPaletteDlg(&window, colour, "p", false));
    EXPECT_EQ(colour, 0x123456);
    // The cancelled call was recorded too, so entry 0 holds its starting colour of -1.
    EXPECT_EQ(ui->colourRequests[0].initial, gClrItoC(-1));
    EXPECT_FALSE(gAppMenuDsbl());
}
