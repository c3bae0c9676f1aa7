/*
 * Checks the way of the binder settings through the settings dialog's form: FillPrefForm turns
 * stored values into popup rows and fields, SetDefault1 overwrites some of them with the
 * application's defaults, and StorePrefForm turns the form back into settings. Values that no
 * popup row can show have to end on a valid row, and the scripted user interaction records the
 * alerts raised on the way.
 */
#include "binder/binderprefform.h"

#include "binderfixture.h"

#include "common/appsettings.h"
#include "common/userinteraction.h"
#include "support/scripteduserinteraction.h"

#include <gtest/gtest.h>

using namespace pinloft;

namespace {

class BinderPrefFormTest : public ::testing::Test
{
protected:
    ScriptedUserInteraction *ui = nullptr;
    BinderSettings settings;

    void SetUp() override
    {
        ui = test::installScriptedUi();
        settings.pPrefix = "_";
        settings.pFname = "F";
        settings.pFsize = 14;
        settings.pBkClr = 0xABCDEF;
        settings.pFoot = "- $5 -";
    }
};

TEST_F(BinderPrefFormTest, HeaderCodesOpenAsRowsAndStoreUnchanged)
{
    struct Case { qint64 code, name, date, page; };
    // The header code holds one popup row per decimal digit: page in the hundreds, date in the
    // tens, name in the units. So 21 means page 0, date 2, name 1.
    for (const Case c : {Case{121, 1, 2, 1}, Case{0, 0, 0, 0}, Case{21, 1, 2, 0}, Case{110, 0, 1, 1}}) {
        settings.pHead = c.code;
        const BinderPrefForm form = FillPrefForm(settings);
        EXPECT_EQ(form.headName, c.name) << c.code;
        EXPECT_EQ(form.headDate, c.date) << c.code;
        EXPECT_EQ(form.headPage, c.page) << c.code;
        // Stored into fresh settings, so that what is checked can have come only through the form.
        BinderSettings back;
        StorePrefForm(form, back);
        EXPECT_EQ(back.pHead, c.code);
        EXPECT_EQ(back.pFsize, 14);
        EXPECT_EQ(back.pFoot, "- $5 -");
    }
    // Digits beyond the popups show their last rows.
    for (const auto &[code, stored] : {std::pair<qint64, qint64>{999, 121}, {112, 111}, {-5, 0}}) {
        // Each digit is limited by itself: 999 becomes 1, 2, 1, in 112 only the units drop to 1,
        // and a negative code gives 0.
        settings.pHead = code;
        BinderSettings back;
        StorePrefForm(FillPrefForm(settings), back);
        EXPECT_EQ(back.pHead, stored) << code;
    }
    EXPECT_TRUE(ui->cautions.isEmpty());
}

TEST_F(BinderPrefFormTest, UnknownSizeAlertsAndStoresTheFirstRow)
{
    // Size 11 has no row, so the form falls back to the first one, which stores 9. The unknown
    // mode and the overlong prefix are corrected without an alert, hence the single caution.
    settings.pFsize = 11;
    settings.pHTMmode = 5;
    settings.pPrefix = "ab";
    const BinderPrefForm form = FillPrefForm(settings);
    ASSERT_EQ(ui->cautions.size(), 1);
    EXPECT_EQ(ui->cautions[0].message, "フォントサイズが未定義です。再設定して下さい。");
    EXPECT_EQ(form.mode, 0);
    EXPECT_EQ(form.prefix, "a");
    BinderSettings back;
    StorePrefForm(form, back);
    EXPECT_EQ(back.pFsize, 9);
    EXPECT_EQ(back.pHTMmode, 0);
}

TEST_F(BinderPrefFormTest, DefaultsFillDisplayAndHtmlTabsOnly)
{
    AppSettings &app = gAppSettings();
    app.gPrefS[4] = "#";
    app.gPrefS[5] = "Default";
    app.gPref[55] = 24;
    app.gPref[54] = 0x123456;
    app.gPref[57] = 2;
    app.gPref[58] = 0;
    settings.pHead = 112;
    settings.pHTMttl = false;
    // The form is filled from the settings first, so the header and footer checked at the end are
    // values that SetDefault1 left alone.
    BinderPrefForm form = FillPrefForm(settings);
    SetDefault1(form);
    EXPECT_EQ(form.prefix, "#");
    EXPECT_EQ(form.fontName, "Default");
    EXPECT_EQ(form.fontSizeRow, 5);
    EXPECT_EQ(form.colour, 0x123456);
    EXPECT_EQ(form.mode, 2);
    EXPECT_TRUE(form.title);
    EXPECT_EQ(form.headPage, 1);
    EXPECT_EQ(form.footer, "- $5 -");
}

} // namespace
