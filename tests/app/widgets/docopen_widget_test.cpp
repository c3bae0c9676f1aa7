#include "../docopen_fixtures.h"
#include "app/appwiring.h"
#include "app/opendocqueue.h"
#include "app/previous.h"
#include "app/recent.h"
#include "app/shellhooks.h"
#include "app/widgets/opendialogs.h"
#include "app/widgets/window1.h"
#include "binder/bindernew.h"
#include "common/appsettings.h"
#include "common/docprefs.h"
#include "common/printdialog.h"
#include "common/menutable.h"
#include "app/quitsequence.h"
#include "app/widgets/boardtab.h"
#include "board/widgets/boardcanvas.h"
#include "app/widgets/containerpalette.h"
#include "app/widgets/keycatcher.h"
#include "app/widgets/maintoolbar.h"
#include "common/userinteraction.h"
#include "support/scripteduserinteraction.h"
#include "document/page/pagebundle.h"
#include "openwindowfixture.h"
#include "support/testutil.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QStackedWidget>
#include <QLineEdit>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

using namespace pinloft;

namespace {

// Each test gets a fresh fixture and so a fresh folder, which is why names such as A.pnlds can be
// used again from test to test.
struct OpeningWindow : test::OpenWindowTest {
    void SetUp() override
    {
        OpenWindowTest::SetUp();
        // The recent list opens its items through this callback, so it is routed to the same
        // opener the hooks use.
        gRecentList().opener = [](const QString &kind, const DocumentFile &file) { DocOpen2(kind, file); };
        showWindow();
    }
    // Writes a document and returns its full path. The check is an EXPECT because an ASSERT
    // returns without a value, which a function returning QString does not allow.
    QString document(const QString &name)
    {
        EXPECT_TRUE(test::makeDocument(dir.filePath(name)));
        return dir.filePath(name);
    }
    // The cast gives null for a pane that is not a board, so tests that go on to use the result
    // check it first.
    BoardTab *paneAt(qint64 position) { return dynamic_cast<BoardTab *>(window->book().paneAt(position)); }

    QTemporaryDir dir;
};

TEST_F(OpeningWindow, DocumentOpensIntoATabWithItsCards)
{
    const QString a = document("Plan.pnlds");
    gShellHooks().DocOpen2("doc", DocumentFile::of(a));
    ASSERT_EQ(window->book().tabCount(), 1);
    BoardTab *pane = paneAt(1);
    ASSERT_NE(pane, nullptr);
    // Saved bundles hide their extension where the file system keeps the Finder flag.
    const QString shown = gExtensionHidden(a) ? "Plan" : "Plan.pnlds";
    EXPECT_EQ(pane->pTitle(), shown);
    // The book's name for the tab carries a page suffix that the pane's own title lacks.
    EXPECT_EQ(window->book().GetFileName(1), shown + " - ページ");
    EXPECT_EQ(pane->board().page().pCIcnt, 3);
    EXPECT_EQ(window->PagePanel1()->currentWidget(), pane);
    // The recent list shows the bare name whether or not the extension is hidden, so this does not
    // compare with the shown title.
    EXPECT_EQ(gRecentList().captions(), QStringList{"Plan"});

    // An empty DocumentFile means a new untitled document. It takes tab 2 and the front, which
    // gives the next step something to switch away from.
    gShellHooks().DocOpen2("doc", DocumentFile{});
    EXPECT_EQ(window->book().tabCount(), 2);
    // The same document under a path with a trailing slash must be recognised as already open: the
    // count stays at 2 and tab 1 comes forward instead of a third tab.
    gShellHooks().DocOpen2("doc", DocumentFile::of(a + "/"));
    EXPECT_EQ(window->book().tabCount(), 2);
    EXPECT_EQ(window->book().pDocIdxCurrent, 1);
    EXPECT_TRUE(scripted->cautions.isEmpty());
}

TEST_F(OpeningWindow, DocumentThatFailsToLoadLeavesNoPage)
{
    const QString bad = dir.filePath("Bad.pnlds");
    ASSERT_TRUE(test::makeTaggedBundle(bad, "ver2")); // right tag, nothing else
    // The stack holds a page even when no tab is open, so the count is compared with its earlier
    // value and not with zero.
    const int pages = window->PagePanel1()->count();
    gShellHooks().DocOpen2("doc", DocumentFile::of(bad));
    EXPECT_EQ(window->book().tabCount(), 0);
    EXPECT_EQ(window->PagePanel1()->count(), pages);
    // A document that failed to load must not be offered again as a recent one.
    EXPECT_TRUE(gRecentList().pRecentDict.empty());
    ASSERT_EQ(scripted->cautions.size(), 1);
    EXPECT_EQ(scripted->cautions[0].message, "書類を開けません。");
}

TEST_F(OpeningWindow, FilesHandedOverDuringTheStartUpActionOpenToo)
{
    const QString a = document("A.pnlds"), late = document("Late.pnlds");
    // The start-up action opens the untitled document through the hook, and that call is the
    // moment at which the second file is handed over.
    gAppSettings().gPref[12] = 1; // a new untitled document
    // The opener is copied before the hook is replaced; calling the hook from inside its own
    // replacement would recurse without end.
    const auto newDocument = gShellHooks().DocOpen2;
    gShellHooks().DocOpen2 = [&](const QString &kind, const DocumentFile &file) {
        newDocument(kind, file);
        if (file.path.isEmpty())
            gOpenDocQueue().openDocument(late); // a second start meanwhile
    };
    window->InitApp();
    // Tab 1 is the untitled document and tab 2 the late one, which arrived while InitApp was still
    // running and must be neither lost nor opened first.
    ASSERT_EQ(window->book().tabCount(), 2);
    EXPECT_EQ(paneAt(2)->panePath(), late);
    // With start-up over, the queue opens a document at once, without another InitApp.
    gOpenDocQueue().openDocument(a);
    EXPECT_EQ(window->book().tabCount(), 3);
}

TEST_F(OpeningWindow, RestoringTheLastSessionBringsTheRightTabForward)
{
    // SavePrevious writes into the preferences folder, so the folder has to exist first.
    test::makePrefFolder();
    const QString a = document("A.pnlds"), b = document("B.pnlds"), c = document("C.pnlds");
    for (const QString &p : {a, b, c})
        gShellHooks().DocOpen2("doc", DocumentFile::of(p));
    gShellHooks().DocOpen2("doc", DocumentFile{});
    window->showTab(2);
    gShellHooks().SavePrevious();
    // The first line of the saved session is the position of the tab in front, here 2 for B.
    EXPECT_EQ(test::readFile(QDir(gPrefFolderPath()).filePath("previous")).split('\n').first(), "2");

    // Next start: A has become unreadable.
    window->setQuitting(true);
    // The old window is destroyed before the new one is built. Assigning the new one directly
    // would construct it while the old one still lives.
    window.reset();
    // Documents are folders here, hence the recursive removal. The path is then filled again with
    // a bundle whose tag is wrong, so A exists but does not load.
    QDir(a).removeRecursively();
    ASSERT_TRUE(test::makeTaggedBundle(a, "bad"));
    window = std::make_unique<Window1>();
    // The opening hooks have to be tied to the new window before InitApp runs the start-up action.
    installDocumentOpening(*window);
    // Start-up action 4 reopens the documents of the last session.
    gAppSettings().gPref[12] = 4;
    window->InitApp();
    // Of the four saved tabs, A fails to load and the untitled one has no file, which leaves B and
    // C. The saved position 2 would now be C, so the front tab has to be found by its document and
    // not by its number.
    ASSERT_EQ(window->book().tabCount(), 2);
    EXPECT_EQ(window->currentPane()->panePath(), b);
}

// CloseAppPanes returns true when the user cancelled and false when quitting may go on.
TEST_F(OpeningWindow, QuittingAsksEveryChangedBoardAndACancelStopsIt)
{
    gShellHooks().DocOpen2("doc", DocumentFile::of(document("A.pnlds")));
    gShellHooks().DocOpen2("doc", DocumentFile::of(document("B.pnlds")));
    gShellHooks().DocOpen2("doc", DocumentFile{});
    ASSERT_EQ(window->book().tabCount(), 3);
    paneAt(1)->board().wChanged(true);
    paneAt(3)->board().wChanged(true);

    // The answers are used in the order of the questions: the first lets A go, the second cancels
    // at the untitled board. B is unchanged and is not asked about, so two cautions are expected
    // for three tabs.
    scripted->cautionAnswers = {CautionAlternate, CautionCancel};
    EXPECT_TRUE(CloseAppPanes(window->panesInTabOrder()));
    ASSERT_EQ(scripted->cautions.size(), 2);
    EXPECT_TRUE(scripted->cautions[1].message.contains("名称未設定"));

    // The list is emptied so that the next count covers the second attempt alone. Both boards are
    // asked about again, since the cancelled attempt left them changed.
    scripted->cautions.clear();
    scripted->cautionAnswers = {CautionAlternate, CautionAlternate};
    EXPECT_FALSE(CloseAppPanes(window->panesInTabOrder()));
    EXPECT_EQ(scripted->cautions.size(), 2);
}

TEST_F(OpeningWindow, NewDocumentsOpenAsEmptyBoardsAndCommandsReachThem)
{
    window->runCommand("FileNew");
    ASSERT_EQ(window->book().tabCount(), 1);
    BoardTab *board = paneAt(1);
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->pTitle(), "名称未設定");
    EXPECT_EQ(board->board().page().pCIcnt, 0);

    // The command flips the grid, and the menu caption at once names the opposite action: hide
    // while the grid shows, show once it is gone.
    window->runCommand("DocGrid");
    EXPECT_TRUE(board->board().page().pGrid);
    EXPECT_EQ(MainMenuBar().text("DocGrid"), "グリッドを非表示");
    // The enabled states are read after a fresh pass over the menus. Save stays off although the
    // grid was just switched, so that switch does not count as an edit.
    window->updateMenus();
    EXPECT_TRUE(MainMenuBar().isEnabled("FindFind"));
    EXPECT_TRUE(MainMenuBar().isEnabled("FileSaveAs"));
    EXPECT_FALSE(MainMenuBar().isEnabled("EditUndo"));
    EXPECT_FALSE(MainMenuBar().isEnabled("FileSave"));
    window->runCommand("DocGrid");
    EXPECT_EQ(MainMenuBar().text("DocGrid"), "グリッドを表示");
}

// One page setup gives one sheet: a new board and a binder's new document both take the
// paper less its margins, cut to whole points (A4 with 10 mm margins: 538.6 x 785.2).
TEST_F(OpeningWindow, ANewBoardAndABindersNewDocumentTakeTheSameSheet)
{
    // The page setup is shared by the whole program, so the value found here is put back at the
    // end.
    const QPageLayout before = gPrintDialog().printInfo;
    gPrintDialog().printInfo = QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                           QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
    gAppSettings().gPref[pref::SizeMode] = 0;
    window->runCommand("FileNew");
    BoardTab *board = paneAt(1);
    ASSERT_NE(board, nullptr);
    const auto &pref = board->board().page().pPref;
    // The paper is 210 x 297 mm; less 10 mm on each side that leaves 190 x 277 mm. At 72 points to
    // 25.4 mm the width is 538.58 and the height 785.2, and the fractions are dropped, not
    // rounded: 539 would be wrong.
    EXPECT_EQ(std::make_pair(pref[docpref::SheetWidth], pref[docpref::SheetHeight]), std::make_pair(538LL, 785LL));

    // The binder's document is written to disk and read back through a separate Page, so the check
    // covers the sheet that was saved.
    ASSERT_EQ(GenFileNewDlg3(dir.path(), "binder.pnlds", ""), NewDocumentResult::Made);
    Page made;
    made.InitApp();
    made.pIdxPath = dir.filePath("binder.pnlds");
    ASSERT_TRUE(made.LoadContent());
    EXPECT_EQ(std::make_pair(made.pPref[docpref::SheetWidth], made.pPref[docpref::SheetHeight]),
              std::make_pair(538LL, 785LL));
    gPrintDialog().printInfo = before;
}

TEST_F(OpeningWindow, BoardKeysComeOnlyFromTheKeyCatcher)
{
    gShellHooks().DocOpen2("doc", DocumentFile{});
    window->ContainerPalette1()->ButtonSelect(4);
    QLineEdit *search = window->toolbar()->searchField();
    search->setFocus();
    QTest::keyClick(search, Qt::Key_Escape);
    EXPECT_EQ(window->ContainerPalette1()->pIndexF(), 4); // typing elsewhere reaches no board

    window->EditField1()->setFocus();
    // Escape from the key catcher drops the figure tool for the pointer, number 0; a second Escape
    // brings the last tool, 4, back.
    QTest::keyClick(window->EditField1(), Qt::Key_Escape);
    EXPECT_EQ(window->ContainerPalette1()->pIndexF(), 0);
    QTest::keyClick(window->EditField1(), Qt::Key_Escape);
    EXPECT_EQ(window->ContainerPalette1()->pIndexF(), 4);
}

TEST_F(OpeningWindow, TabStepsTheSelectionAndTheKeysComeBackWhenABoxCloses)
{
    gShellHooks().DocOpen2("doc", DocumentFile{});
    Board &board = paneAt(1)->board();
    for (const char *text : {"a", "b", "c"})
        board.objects().MakeItemText(QString::fromLatin1(text), 10, 10, false, std::nullopt);
    // Two figures join the three cards. Cards and figures are numbered separately, so a step that
    // mixed them up would show in the walks below.
    for (int k = 0; k < 2; ++k)
        board.objects().MakeFigure2(QStringLiteral("line"), 1, 0, -1, 0, 0, 50, 50, false, false);
    // Focus and key events depend on the window being active, so the test waits for that before it
    // sends a key.
    QApplication::setActiveWindow(window.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    window->EditField1()->setFocus();

    // Tab walks the cards in number order and wraps; the focus stays with the board.
    std::vector<qint64> walked;
    for (int k = 0; k < 4; ++k) {
        QTest::keyClick(window->EditField1(), Qt::Key_Tab);
        walked.push_back(board.state().pCsel);
    }
    EXPECT_EQ(walked, (std::vector<qint64>{1, 2, 3, 1}));
    // The selected flag is optional, and an unset one counts as not selected. Item numbers start
    // at 1, so index 1 is the first card.
    EXPECT_TRUE(board.page().pCItem[1].selected.value_or(false));
    EXPECT_FALSE(board.page().pCItem[3].selected.value_or(false));
    EXPECT_EQ(QApplication::focusWidget(), window->EditField1());
    // Shift+Tab, which Qt reports as Backtab, steps through the figures and not backwards through
    // the cards.
    QTest::keyClick(window->EditField1(), Qt::Key_Backtab, Qt::ShiftModifier);
    QTest::keyClick(window->EditField1(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(board.state().pDsel, 2);
    EXPECT_EQ(board.state().pCsel, 1); // the cards are left as they were
    EXPECT_EQ(QApplication::focusWidget(), window->EditField1());

    // A box over the window takes the keys; once it closes they come back to the board.
    QMessageBox box(QMessageBox::Warning, QString(), QStringLiteral("注意"), QMessageBox::Ok, window.get());
    box.setWindowModality(Qt::WindowModal);
    box.show();
    QApplication::setActiveWindow(&box);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&box));
    box.accept();
    // Activation comes back to the window through the event loop, so the loop gets a moment to run
    // before the focus is checked.
    QTest::qWait(50);
    EXPECT_TRUE(window->isActiveWindow());
    EXPECT_EQ(QApplication::focusWidget(), window->EditField1());
    QTest::keyClick(window->EditField1(), Qt::Key_Tab);
    // The walk goes on from card 1 to card 2: the box changed neither the selection nor the
    // receiver of the keys.
    EXPECT_EQ(board.state().pCsel, 2);
}

TEST_F(OpeningWindow, HoldingSpaceAfterAClickOnTheBoardDragsTheView)
{
    gShellHooks().DocOpen2("doc", DocumentFile{});
    BoardTab *board = paneAt(1);
    ASSERT_NE(board, nullptr);
    QWidget *area = board->canvas()->CanvasBack();
    QScrollBar *barH = board->canvas()->ScrollBarH();
    QScrollBar *barV = board->canvas()->ScrollBarV();
    window->resize(500, 400); // smaller than the sheet, so the view can move
    QApplication::processEvents();
    // The drag below covers 50 pixels each way, so both bars need more room than that.
    ASSERT_GT(barH->maximum(), 50);
    ASSERT_GT(barV->maximum(), 50);
    window->activateWindow();
    QTest::mouseClick(area, Qt::LeftButton, {}, QPoint(300, 300));
    window->EditField1()->setFocus(); // where a click sends the keys
    QTest::keyPress(window->EditField1(), Qt::Key_Space);
    // Events are built by hand to control both button values: a move names no button as its cause
    // but still reports the left one as held.
    const auto send = [area](QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
        QMouseEvent event(type, at, area->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                          buttons, Qt::NoModifier);
        QApplication::sendEvent(area, &event);
    };
    // The pointer goes from (300, 300) to (250, 250) in five steps of 10 pixels. The content
    // follows it up and left, so both bars leave zero.
    send(QEvent::MouseButtonPress, {300, 300}, Qt::LeftButton);
    for (int step = 1; step <= 5; ++step)
        send(QEvent::MouseMove, QPoint(300 - 10 * step, 300 - 10 * step), Qt::LeftButton);
    send(QEvent::MouseButtonRelease, {250, 250}, Qt::NoButton);
    QTest::keyRelease(window->EditField1(), Qt::Key_Space);
    EXPECT_GT(barH->value(), 0);
    EXPECT_GT(barV->value(), 0);
    EXPECT_EQ(board->board().state().pCmode, 0) << "no band selection instead";

    // Once the space bar is up, a drag draws no pan.
    const int before = barH->value();
    send(QEvent::MouseButtonPress, {300, 300}, Qt::LeftButton);
    send(QEvent::MouseMove, {250, 250}, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, {250, 250}, Qt::NoButton);
    EXPECT_EQ(barH->value(), before);
}

} // namespace
