/*
 * Checks the state a Page holds straight after InitApp, using application settings seeded so that
 * a copied value reveals the index it came from. The fixture rewrites the global settings before
 * each test, and a test that needs another paper choice or a pane sets it before calling InitApp,
 * which reads both. The remaining tests cover the undo identifiers and the caution that
 * InitAppCaution raises through the scripted user interface and the fake host.
 */
#include "document/page/page.h"

#include "common/appsettings.h"
#include "common/userinteraction.h"
#include "document/pagetesthost.h"
#include "document/page/pageundoid.h"

#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

namespace pinloft {
namespace {

class PageSetupTest : public test::ScriptedPageTest
{
protected:
    void SetUp() override
    {
        ScriptedPageTest::SetUp();
        // A reference, so the reset and the seeding below change the global settings that InitApp
        // reads, and nothing carries over from an earlier test.
        auto &g = gAppSettings();
        g = AppSettings{};
        for (int i = 1; i < int(g.gPref.size()); ++i)
            g.gPref[i] = 1000 + i; // every source index is told apart
        // Overwrites slots 20 to 29 with five width and height pairs, so it must follow the
        // general fill. Pair 1 lands in slots 22 and 23 as 601 and 901.
        for (int p = 0; p < 5; ++p) {
            g.gPref[20 + 2 * p] = 600 + p;
            g.gPref[21 + 2 * p] = 900 + p;
        }
        g.gPref[30] = 1;
        g.gPrefS[1] = QStringLiteral("Osaka");
        g.gPrefS[6] = QStringLiteral("ヘッダ");
    }
};

TEST_F(PageSetupTest, NewDocumentTakesTheApplicationSettings)
{
    Page page;
    page.InitApp();
    const auto &g = gAppSettings().gPref;
    EXPECT_EQ(page.pPref[0], 80);
    EXPECT_EQ(page.pPref[3], 601);
    EXPECT_EQ(page.pPref[4], 901);
    EXPECT_EQ(page.pPref[27], 601);
    EXPECT_EQ(page.pPref[28], 901);
    EXPECT_EQ(page.pPref[5], 1);
    // The crossed pairs.
    EXPECT_EQ(page.pPref[6], g[35]);
    EXPECT_EQ(page.pPref[7], g[36]);
    EXPECT_EQ(page.pPref[8], g[37]);
    EXPECT_EQ(page.pPref[9], g[38]);
    // Not a mirror of the four above: 35 takes g[8], which is 1008, while g[6] goes to 37.
    EXPECT_EQ(page.pPref[35], g[8]);
    EXPECT_EQ(page.pPref[36], g[9]);
    EXPECT_EQ(page.pPref[37], g[6]);
    EXPECT_EQ(page.pPref[38], g[7]);
    // Document index first, application index second: {1, 10} expects pPref[1] to be 1010.
    const std::pair<int, int> copies[] = {{1, 10},  {10, 40}, {23, 53}, {31, 14}, {32, 15}, {33, 31}, {34, 32},
                                          {39, 60}, {45, 66}, {50, 70}, {58, 78}, {62, 82}, {63, 83}};
    for (const auto &[doc, app] : copies)
        EXPECT_EQ(page.pPref[doc], g[app]) << doc;
    // The seeded slots are all nonzero, so a zero here shows that none of them was copied in.
    for (int i : {2, 24, 25, 26, 29, 30, 46, 47, 48, 49, 59, 60, 61, 64, 70, 79, 80})
        EXPECT_EQ(page.pPref[i], 0) << i;

    EXPECT_EQ(page.pPrefS[0], QStringLiteral("10"));
    EXPECT_EQ(page.pPrefS[1], QStringLiteral("Osaka"));
    EXPECT_EQ(page.pPrefS[3], QStringLiteral("ヘッダ"));
    for (int i : {2, 4, 10})
        EXPECT_TRUE(page.pPrefS[i].isEmpty()) << i;
    EXPECT_EQ(page.pPref2[0], 20);
    EXPECT_EQ(page.pPrefS2[0], QStringLiteral("20"));

    EXPECT_EQ(page.pCIcnt, 0);
    EXPECT_EQ(page.pDIcnt, 0);
    EXPECT_EQ(page.pCItem.size(), 1);
    EXPECT_EQ(page.pDItem.size(), 1);
    // Stops the test if the list is empty, since the next lines index its first entry.
    ASSERT_EQ(page.pGroup.size(), 1);
    EXPECT_EQ(page.pGroup[0].gno, 0);
    EXPECT_EQ(page.pGroup[0].gnam, QStringLiteral("未分類"));
    EXPECT_EQ(page.pGroup[0].gact, true);
    EXPECT_TRUE(page.pNotFind);
}

TEST_F(PageSetupTest, SheetSizeFollowsThePaperChoice)
{
    struct Case {
        qint64 paper;
        bool withPane;
        qint64 w, h;
    };
    // Choices 0 to 4 pick a seeded pair, so 4 gives 604 by 904. 999 takes the pane's 800 by 600
    // canvas, or 595 by 842 without a pane. 5 and -1 get that same fallback even with a pane.
    for (const Case c : {Case{0, false, 600, 900}, Case{4, false, 604, 904}, Case{999, true, 800, 600},
                         Case{999, false, 595, 842}, Case{5, true, 595, 842}, Case{-1, true, 595, 842}}) {
        gAppSettings().gPref[30] = c.paper;
        Page page;
        page.pBrd = c.withPane ? &host : nullptr;
        page.InitApp();
        EXPECT_EQ(page.pPref[3], c.w) << c.paper;
        EXPECT_EQ(page.pPref[4], c.h) << c.paper;
        EXPECT_EQ(page.pPref[27], c.w) << c.paper;
        EXPECT_EQ(page.pPref[28], c.h) << c.paper;
        // The choice is kept as given, even when the size fell back.
        EXPECT_EQ(page.pPref[5], c.paper);
    }
}

TEST_F(PageSetupTest, UndoIdentifiersAreSixDigitsAndUnique)
{
    EXPECT_EQ(gUndoTimeDigits(QTime(0, 0, 9)), QStringLiteral("000009"));
    EXPECT_EQ(gUndoTimeDigits(QTime(23, 59, 59)), QStringLiteral("235959"));
    EXPECT_EQ(gUndoTimeDigits(QTime(9, 5, 7)), QStringLiteral("090507"));

    QSet<QString> seen;
    // The optional suffix lets pages created within the same second still differ.
    const QRegularExpression form(QStringLiteral("^\\d{6}(-\\d+)?$"));
    for (int i = 0; i < 20; ++i) {
        Page page;
        page.InitApp();
        EXPECT_TRUE(form.match(page.pUndoFile).hasMatch()) << page.pUndoFile.toStdString();
        EXPECT_FALSE(seen.contains(page.pUndoFile));
        seen.insert(page.pUndoFile);
    }
}

TEST_F(PageSetupTest, ConversionCautionShowsOnceAndMarksChanged)
{
    Page page;
    page.pBrd = &host;
    page.InitApp();
    page.InitAppCaution();
    EXPECT_TRUE(ui->cautions.isEmpty());
    EXPECT_FALSE(host.changed);

    // Set after InitApp, with host.changed still false, so the change seen below comes from the
    // second InitAppCaution call.
    page.pCaution = 1;
    page.InitAppCaution();
    ASSERT_EQ(ui->cautions.size(), 1);
    EXPECT_EQ(ui->cautions[0].message, QStringLiteral("バージョンアップに伴う設定値の変更を行いました。"));
    EXPECT_EQ(ui->cautions[0].explanation, QStringLiteral("終了時に保存して下さい。"));
    EXPECT_EQ(ui->cautions[0].buttons, 1);
    EXPECT_TRUE(host.changed);
}

} // namespace
} // namespace pinloft
