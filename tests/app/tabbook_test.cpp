/*
 * Drives the tab strip and its pages without a window, by calling TabBook with plain coordinates
 * to add, close, step through, drag and hover tabs. Two numberings run through the tests: a page
 * number follows the order in which the open tabs were added, a position is the place in the
 * strip, and pDocumentIndex leads from position to page. Both count from 1, with slot 0 unused.
 * The Book helper owns the panes, logs the pages shown and checks that the two numberings still
 * fit together.
 */
#include "common/appsettings.h"
#include "app/tabbook.h"
#include "routing_fakes.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>
#include <vector>

using namespace pinloft;
using pinloft::test::FakePane;

namespace {

constexpr qint64 kMinPanel = 685;  // the page panel at the window's minimum size

// A book with n board tabs named A, B, C, ... and a log of the pages shown.
struct Book {
    explicit Book(int n, qint64 panel = kMinPanel) : panel(panel)
    {
        // The place of the close buttons depends on this global setting, so each book starts from
        // layout 0.
        gAppSettings().gPref2[9] = 0;
        // Set before the first tab is added, so the log includes the pages shown by adding. The
        // callback holds this object's address, so a Book must stay where it was built.
        book.onPageChanged = [this](qint64 page) { shown.push_back(page); };
        for (int i = 0; i < n; ++i)
            add(PaneBoard, QString(QChar(u'A' + i)));
    }
    FakePane *add(PaneKind kind, const QString &title)
    {
        // The book is given a bare pointer while the vector keeps ownership, so the pane outlives
        // the closing of its tab.
        panes.push_back(std::make_unique<FakePane>(kind, title, QStringLiteral("/docs/") + title));
        book.appendTab(panes.back().get(), panel);
        return panes.back().get();
    }
    QString order() const
    {
        QString s;
        for (Pane *p : book.panesInTabOrder())
            s += p->pTitle();
        return s;
    }
    // The invariants that hold after every completed tab operation.
    void checkInvariants() const
    {
        const qint64 n = book.tabCount();
        // Slot 0 is unused, so the index is one longer than the number of tabs.
        ASSERT_EQ(qint64(book.pDocumentIndex.size()) - 1, n);
        std::vector<bool> seen(n + 1, false);
        for (qint64 i = 1; i <= n; ++i) {
            const qint64 p = book.pDocumentIndex[i];
            // Each position must name a page from 1 to n that no earlier position named. With
            // three tabs {0, 2, 3, 1} passes, while {0, 2, 2, 1} fails at the second 2.
            ASSERT_TRUE(p >= 1 && p <= n && !seen[p]);
            seen[p] = true;
        }
        if (n == 0) {
            // With no tabs left, position and page both go to 0, which names no tab.
            EXPECT_EQ(book.pDocIdxCurrent, 0);
            EXPECT_EQ(book.currentPage(), 0);
        } else {
            ASSERT_GE(book.pDocIdxCurrent, 1);
            ASSERT_LE(book.pDocIdxCurrent, n);
            EXPECT_EQ(book.currentPage(), book.pDocumentIndex[book.pDocIdxCurrent]);
        }
        // There may be more canvases than tabs, but not fewer.
        EXPECT_GE(qint64(book.pTabCanvas.size()) - 1, n);
    }
    // A press, drags and a release on the strip.
    qint64 gesture(qint64 downX, const std::vector<qint64> &drags, qint64 upX, qint64 y = 10)
    {
        // Gives -1 when the press is not taken, and no drag or release follows. Otherwise the
        // answer is that of MouseUp: the tab to close, or 0.
        if (!book.MouseDown(downX, y))
            return -1;
        for (qint64 x : drags)
            book.MouseDrag(x, y);
        return book.MouseUp(upX, y);
    }

    qint64 panel;
    TabBook book;
    std::vector<std::unique_ptr<FakePane>> panes;
    std::vector<qint64> shown;
};

} // namespace

TEST(TabBook, TabWidthFollowsTabCountNotWindowWidth)
{
    // room at the minimum width is 480: up to three tabs 150, then 120, 96, 80, 68.
    const std::vector<qint64> widths{150, 150, 150, 120, 96, 80, 68};
    // Each width is 480 divided by the number of tabs, rounded down and held to 150: three tabs
    // would give 160 and get 150, seven give 68.
    Book b(0);
    for (size_t i = 0; i < widths.size(); ++i) {
        b.add(PaneBoard, QStringLiteral("x"));
        EXPECT_EQ(b.book.pTabWidth, widths[i]) << (i + 1) << " tabs";
    }
    Book four(4);
    EXPECT_EQ(four.book.pTabWidth, 120);
    // Removing a tab works the width out anew: from four tabs to three it grows from 120 to 150.
    four.book.removeTab(2, kMinPanel);
    EXPECT_EQ(four.book.pTabWidth, 150);
    four.checkInvariants();
}

TEST(TabBook, AddShowsNewRightmostTab)
{
    Book b(3);
    EXPECT_EQ(b.book.pDocIdxCurrent, 3);
    EXPECT_EQ(b.book.currentPage(), 3);
    // Every tab is shown as soon as it is added, so the log holds all three pages.
    EXPECT_EQ(b.shown, (std::vector<qint64>{1, 2, 3}));
    EXPECT_EQ(b.book.GetBrdBnd(0), PaneNone);
    Pane *p = nullptr;
    EXPECT_EQ(b.book.GetBrdBnd(2, &p), PaneBoard);
    EXPECT_EQ(p->pTitle(), QStringLiteral("B"));
    EXPECT_EQ(b.book.ChkWinOpen(QStringLiteral("/docs/B")), 2);
    // An empty path must not match any tab.
    EXPECT_EQ(b.book.ChkWinOpen(QString()), -1);
    b.checkInvariants();
}

TEST(TabBook, ADocumentReachedThroughALinkedFolderIsTheOpenOne)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("real/Plan.pnlds")));
    // The tab holds the path through "real" and the question comes through "linked". As text the
    // two differ, so they have to be compared by where they lead.
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("real")), dir.filePath(QStringLiteral("linked"))));
    Book b(1);
    b.panes.push_back(
        std::make_unique<FakePane>(PaneBoard, QStringLiteral("Plan"), dir.filePath(QStringLiteral("real/Plan.pnlds"))));
    b.book.appendTab(b.panes.back().get(), kMinPanel);
    EXPECT_EQ(b.book.ChkWinOpen(dir.filePath(QStringLiteral("linked/Plan.pnlds"))), 2);
    EXPECT_EQ(b.book.ChkWinOpen(dir.filePath(QStringLiteral("linked/Other.pnlds"))), -1);
}

TEST(TabBook, CloseSequences)
{
    Book b(3);
    // Closing the current last tab makes the new last tab current.
    b.book.removeTab(3, kMinPanel);
    EXPECT_EQ(b.book.pDocIdxCurrent, 2);
    EXPECT_EQ(b.order(), QStringLiteral("AB"));
    b.checkInvariants();
    // Closing a tab on the left keeps the position, which now names its right neighbour.
    b.add(PaneBinder, QStringLiteral("C"));
    // Adding C made position 3 current; two steps to the left reach position 1.
    b.book.ChangeTab(-1);
    b.book.ChangeTab(-1);
    ASSERT_EQ(b.book.pDocIdxCurrent, 1);
    b.book.removeTab(1, kMinPanel);
    EXPECT_EQ(b.order(), QStringLiteral("BC"));
    EXPECT_EQ(b.book.pDocIdxCurrent, 1);
    EXPECT_EQ(b.book.paneAt(1)->pTitle(), QStringLiteral("B"));
    b.checkInvariants();
    // The same number twice: after the first call the remaining tab has moved up to position 1.
    b.book.removeTab(1, kMinPanel);
    b.book.removeTab(1, kMinPanel);
    EXPECT_EQ(b.book.tabCount(), 0);
    // Closing the last tab is reported as page 0.
    EXPECT_EQ(b.shown.back(), 0);
    b.checkInvariants();
}

TEST(TabBook, CloseAfterReorderRemovesTheRightPage)
{
    Book b(3);
    // A to the end: B C A.
    b.gesture(50, {60, 400}, 400);
    ASSERT_EQ(b.order(), QStringLiteral("BCA"));
    // A drag changes positions, not pages: B is still page 2, C page 3 and A page 1.
    EXPECT_EQ(b.book.pDocumentIndex, (std::vector<qint64>{0, 2, 3, 1}));
    // Close C (position 2, page 3): pages above it shift down in the index.
    Pane *removed = b.book.removeTab(2, kMinPanel);
    EXPECT_EQ(removed->pTitle(), QStringLiteral("C"));
    EXPECT_EQ(b.order(), QStringLiteral("BA"));
    // Page 3 was the highest, so 2 and 1 keep their numbers and only its entry drops out.
    EXPECT_EQ(b.book.pDocumentIndex, (std::vector<qint64>{0, 2, 1}));
    // A was current at position 3 and stays current, now at position 2.
    EXPECT_EQ(b.book.paneAt(b.book.pDocIdxCurrent)->pTitle(), QStringLiteral("A"));
    b.checkInvariants();
}

TEST(TabBook, NextPreviousFollowStripOrderAndGoRound)
{
    Book b(3);
    b.gesture(50, {60, 400}, 400);  // B C A, A current at 3
    EXPECT_EQ(b.book.pDocIdxCurrent, 3);
    // One step past the last position goes round to the first.
    b.book.ChangeTab(1);
    EXPECT_EQ(b.book.pDocIdxCurrent, 1);
    // Position 1 holds page 2 here, because the strip reads B C A.
    EXPECT_EQ(b.book.currentPage(), 2);  // B
    b.book.ChangeTab(-1);
    EXPECT_EQ(b.book.pDocIdxCurrent, 3);
    b.book.ChangeTab(-1);
    EXPECT_EQ(b.book.pDocIdxCurrent, 2);
    EXPECT_EQ(b.book.currentPage(), 3);  // C
    b.book.ChangeTab(-1);
    EXPECT_EQ(b.book.pDocIdxCurrent, 1);
    b.checkInvariants();
    Book none(0);
    // Without tabs there is nothing to go round, and the position has to stay 0.
    none.book.ChangeTab(1);
    none.book.ChangeTab(-1);
    EXPECT_EQ(none.book.pDocIdxCurrent, 0);
}

TEST(TabBook, PressBoundaries)
{
    Book b(3);
    b.book.ChangeTab(-1);  // B current
    struct Case {
        qint64 x, y;
        bool taken;
        qint64 tabNo;
        qint64 current;  // position current afterwards
    };
    // The cases run in turn on one book, so the current position carries over from one to the
    // next. Tabs are 150 wide: 449 is the last pixel of tab 3 and 450 is past it. The press at 150
    // belongs to tab 2 yet leaves 3 current. Row 20 is the last that counts.
    const std::vector<Case> cases{
        {449, 10, true, 3, 3}, {450, 10, false, 0, 3}, {150, 10, true, 2, 3},  // boundary: no switch
        {70, 20, true, 1, 1},  {70, 21, false, 0, 1},
        {15, 10, true, 1, 1},  // inside tab 1's close button
        {315, 10, true, 3, 1},  // inside tab 3's close button: no switch
    };
    for (const Case &c : cases) {
        // Cleared so that the tabNo checked below comes from this press and not from the one
        // before.
        b.book.pHmov = Hmov{};
        const bool taken = b.book.MouseDown(c.x, c.y);
        EXPECT_EQ(taken, c.taken) << c.x << "," << c.y;
        if (taken)
            EXPECT_EQ(b.book.pHmov.tabNo, c.tabNo) << c.x;
        EXPECT_EQ(b.book.pDocIdxCurrent, c.current) << c.x << "," << c.y;
        // Ends the press below the strip, away from the close buttons, before the next case
        // starts.
        b.book.MouseUp(c.x, 30);
    }
    Book none(0);
    EXPECT_FALSE(none.book.MouseDown(10, 10));
}

TEST(TabBook, CloseButtonSquaresInTheThreeLayouts)
{
    Book b(2);
    struct Case {
        qint64 layout, tab, left;
    };
    // The square begins 10 into the tab in layout 0 and 4 in layout 1. In layout 2 it sits 4 short
    // of the right edge: 134 + 12 + 4 = 150. The second tab adds 150 to each.
    for (const Case &c : std::vector<Case>{{0, 1, 10}, {0, 2, 160}, {1, 1, 4}, {1, 2, 154}, {2, 1, 134}, {2, 2, 284}}) {
        gAppSettings().gPref2[9] = c.layout;
        qint64 left = 0, top = 0, size = 0;
        b.book.GetCloseBtnCod(c.tab, left, top, size);
        EXPECT_EQ(left, c.left) << "layout " << c.layout << " tab " << c.tab;
        EXPECT_EQ(top, 5);
        EXPECT_EQ(size, 12);
        // Strict edges: the square's own border is outside.
        EXPECT_FALSE(b.book.insideCloseBtn(c.tab, left, 10));
        EXPECT_TRUE(b.book.insideCloseBtn(c.tab, left + 1, 6));
        // With a size of 12 the inside therefore runs from left + 1 to left + 11.
        EXPECT_FALSE(b.book.insideCloseBtn(c.tab, left + 12, 10));
    }
    gAppSettings().gPref2[9] = 0;
}

TEST(TabBook, CloseButtonReleaseClosesOnlyWithoutMovement)
{
    Book b(3);
    // Tab 3 starts at 300 and its square at 310, so 315 is inside. The 3 returned only tells which
    // tab to close: the order below is still ABC.
    EXPECT_EQ(b.gesture(315, {}, 315), 3);
    EXPECT_EQ(b.gesture(315, {320}, 320), 0);  // became a drag of tab 3
    EXPECT_EQ(b.order(), QStringLiteral("ABC"));
    // Tab 1 current; a press in tab 3's close button released outside every button.
    b.book.ChangeTab(-1);
    b.book.ChangeTab(-1);
    // The release at 200 lies in tab 2 but outside its square, which spans 160 to 172, so no tab
    // is to be closed. The press did not make tab 3 current either.
    EXPECT_EQ(b.gesture(315, {}, 200), 0);
    EXPECT_EQ(b.book.pDocIdxCurrent, 1);
    b.checkInvariants();
}

TEST(TabBook, DragByCloseButtonKeepsShownTabCurrent)
{
    Book b(3);
    b.book.ChangeTab(-1);
    b.book.ChangeTab(-1);  // A current
    // A press in the close button does not switch tabs, so C is dragged to the front while A stays
    // the one shown and moves to position 2.
    b.gesture(315, {300, 200, 100, 20}, 20);
    EXPECT_EQ(b.order(), QStringLiteral("CAB"));
    EXPECT_EQ(b.book.pDocIdxCurrent, 2);
    EXPECT_EQ(b.book.paneAt(2)->pTitle(), QStringLiteral("A"));
    b.checkInvariants();
}

TEST(TabBook, ReleaseDecidesDestination)
{
    struct Case {
        qint64 upX;
        QString order;
    };
    // The one small drag before it does not matter; the release picks the slot. 375 lies in the
    // third slot, 150 begins the second, -10 falls back to the first, and 450 and 900 are held to
    // the last.
    for (const Case &c : std::vector<Case>{{375, QStringLiteral("BCA")},
                                           {-10, QStringLiteral("ABC")},
                                           {450, QStringLiteral("BCA")},
                                           {900, QStringLiteral("BCA")},
                                           {150, QStringLiteral("BAC")}}) {
        Book b(3);
        b.book.ChangeTab(-1);
        b.book.ChangeTab(-1);
        b.gesture(50, {60}, c.upX);
        EXPECT_EQ(b.order(), c.order) << c.upX;
        EXPECT_EQ(b.book.paneAt(b.book.pDocIdxCurrent)->pTitle(), QStringLiteral("A")) << c.upX;
        // After the release no canvas may be left lying over the strip: all of them are back at
        // the parked height.
        for (qint64 k = 1; k < qint64(b.book.pTabCanvas.size()); ++k)
            EXPECT_EQ(b.book.pTabCanvas[k].top, TabCanvasPlace::kParkedTop);
        b.checkInvariants();
    }
}

TEST(TabBook, SlidingMovesOneSlotPerEvent)
{
    Book b(3);
    ASSERT_TRUE(b.book.MouseDown(50, 10));  // tab 1, grab 50
    b.book.MouseDrag(50, 10);               // the press x itself: nothing
    EXPECT_FALSE(b.book.pHmov.moved);
    b.book.MouseDrag(60, 10);  // first event arranges: tab 1 on canvas 3 at its slot
    EXPECT_TRUE(b.book.pHmov.arranged);
    // Leads from slot to canvas: the dragged tab lies on the last canvas, 3, and the other two on
    // canvases 1 and 2 in slots 2 and 3.
    EXPECT_EQ(b.book.pTabIdx, (std::vector<qint64>{0, 3, 1, 2}));
    // The first event only arranges, so the picture is still at its slot although the pointer has
    // moved by 10.
    EXPECT_EQ(b.book.pTabCanvas[3].left, 0);
    EXPECT_EQ(b.book.pTabCanvas[1].left, 150);
    // The way back, from canvas to slot: canvas 1 shows the tab in slot 2.
    EXPECT_EQ(b.book.TabGetIndex(1), 2);
    // Centre at x - 50 + 75 = 150 + 1 passes slot 1's right edge.
    b.book.MouseDrag(126, 10);
    EXPECT_EQ(b.book.pTabCurrentPos, 2);
    EXPECT_EQ(b.book.pTabCanvas[1].left, 0);  // tab 2 slid into slot 1
    EXPECT_EQ(b.book.pTabIdx, (std::vector<qint64>{0, 1, 3, 2}));
    // The picture follows the pointer less the grab point: 126 - 50 = 76.
    EXPECT_EQ(b.book.pTabCanvas[3].left, 76);
    // A far jump still moves one slot.
    b.book.MouseDrag(370, 10);
    EXPECT_EQ(b.book.pTabCurrentPos, 3);
    // Left of the grab point: the picture stays.
    b.book.MouseDrag(40, 10);
    // 320 is 370 - 50 from the event before; 40 - 50 would put the picture left of the strip, so
    // that event changes nothing.
    EXPECT_EQ(b.book.pTabCanvas[3].left, 320);
    b.book.MouseUp(370, 10);
    EXPECT_EQ(b.order(), QStringLiteral("BCA"));
}

TEST(TabBook, HoverAndHelpTag)
{
    Book b(2);
    // Hovering and pressing use different boundaries: a press at 150 belongs to tab 2, while
    // hovering still finds tab 1 at 153.
    EXPECT_EQ(b.book.GetTabNo(3), -1);
    EXPECT_EQ(b.book.GetTabNo(5), 1);
    EXPECT_EQ(b.book.GetTabNo(153), 1);
    EXPECT_EQ(b.book.GetTabNo(154), -1);  // the shifted boundary pixel
    EXPECT_EQ(b.book.GetTabNo(155), 2);
    EXPECT_TRUE(b.book.MouseMove(165, 10));  // into tab 2's close button
    EXPECT_EQ(b.book.pMouseTabNo, 2);
    EXPECT_TRUE(b.book.pCloseBtnInside);
    EXPECT_EQ(b.book.helpTag(), QStringLiteral("B - ページ"));
    EXPECT_FALSE(b.book.MouseMove(166, 10));  // still inside: no repaint
    // Leaving the square changes how the button looks, so a repaint is asked for although the tab
    // is the same.
    EXPECT_TRUE(b.book.MouseMove(200, 10));
    EXPECT_FALSE(b.book.pCloseBtnInside);
    // Row 21 is below the strip, so the tag has to go even though x is still over tab 2.
    b.book.MouseMove(200, 21);
    EXPECT_TRUE(b.book.helpTag().isEmpty());
    // Two tabs of 150 end at 300, so 600 is over none of them.
    b.book.MouseMove(600, 10);
    EXPECT_TRUE(b.book.helpTag().isEmpty());
}

TEST(TabBook, TitlesAndChipColours)
{
    AppSettings &s = gAppSettings();
    // These settings are not plain indexes into gClrChip: the colours below come from entries 7,
    // 11 and 6, though no setting is 11.
    s.gPref2[10] = 7;
    s.gPref2[11] = 8;
    s.gPref2[12] = 6;
    s.gClrChip[6] = 0xCA78E1;
    s.gClrChip[7] = 0x949497;
    s.gClrChip[11] = 0x808080;
    Book b(1);
    b.add(PaneBinder, QStringLiteral("Bind"));
    b.add(PaneFind, QStringLiteral("ignored"));
    EXPECT_EQ(b.book.GetFileName(1), QStringLiteral("A - ページ"));
    EXPECT_EQ(b.book.GetFileName(2), QStringLiteral("Bind - バインダ"));
    // The find pane has a fixed caption, so its own title does not appear.
    EXPECT_EQ(b.book.GetFileName(3), QStringLiteral("ファイル検索"));
    EXPECT_EQ(b.book.BgColorize(1), 0x949497);
    EXPECT_EQ(b.book.BgColorize(2), 0x808080);
    EXPECT_EQ(b.book.BgColorize(3), 0xCA78E1);
    // Position 0 names no tab and gives white.
    EXPECT_EQ(b.book.BgColorize(0), 0xFFFFFF);
}
