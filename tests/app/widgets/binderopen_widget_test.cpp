#include "../../binder/binderfixture.h"
#include "app/appwiring.h"
#include "common/menutable.h"
#include "app/opendocqueue.h"
#include "app/quitsequence.h"
#include "app/recent.h"
#include "app/shellhooks.h"
#include "app/widgets/opendialogs.h"
#include "app/widgets/window1.h"
#include "binder/widgets/bindercanvas.h"
#include "binder/widgets/containerbinder.h"
#include "app/widgets/boardtab.h"
#include "openwindowfixture.h"
#include "support/testutil.h"
#include "support/scripteduserinteraction.h"

#include <QApplication>
#include <QStackedWidget>
#include <QTest>

using namespace pinloft;

namespace {

struct BinderWindowTest : test::OpenWindowTest {
    void SetUp() override
    {
        OpenWindowTest::SetUp();
        gAppSettings().gPrefS[prefS::BinderHidePrefix] = "_";
        gAppSettings().gPref[pref::BinderFontSize] = 12;
        QDir().mkpath(gPrefFolderPath());
        InitUndoFolder();
        showWindow();
        ASSERT_TRUE(test::makeBinderFolder(dir.filePath("綴り"), 3));
    }
    ContainerBinder *binderAt(qint64 position)
    {
        return dynamic_cast<ContainerBinder *>(window->book().paneAt(position));
    }

    QTemporaryDir dir;
};

TEST_F(BinderWindowTest, AFolderOpensAsABinderTabOnceAndIsRemembered)
{
    const QString folder = dir.filePath("綴り");
    gShellHooks().DocOpen2("bind", DocumentFile::of(folder));
    ASSERT_EQ(window->book().tabCount(), 1);
    ContainerBinder *pane = binderAt(1);
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(window->book().GetFileName(1), "綴り - バインダ");
    EXPECT_EQ(window->PagePanel1()->currentWidget(), pane);
    EXPECT_EQ(pane->view().model().pCIcnt, 3);
    EXPECT_EQ(gRecentList().captions(), QStringList{"綴り"});
    EXPECT_TRUE(scripted->cautions.isEmpty());
    // The canvas has the tab's size, and the grid flowed into it.
    EXPECT_GT(pane->CanvasBack()->width(), 600);
    EXPECT_EQ(pane->view().model().at(3).y, 5);

    gShellHooks().DocOpen2("bind", DocumentFile::of(folder + "/"));
    EXPECT_EQ(window->book().tabCount(), 1);

    // The binder menu follows the pane.
    window->updateMenus();
    EXPECT_TRUE(MainMenuBar().isEnabled("BindNew"));
    EXPECT_FALSE(MainMenuBar().isEnabled("BindOpen"));
    EXPECT_FALSE(MainMenuBar().isEnabled("FileSaveAs"));
}

TEST_F(BinderWindowTest, DocumentsOpenFromTheBinderIntoBoardTabs)
{
    gShellHooks().DocOpen2("bind", DocumentFile::of(dir.filePath("綴り")));
    ContainerBinder *pane = binderAt(1);
    ASSERT_NE(pane, nullptr);
    const BinderEntry &second = pane->view().model().at(2);
    QTest::mouseDClick(pane->CanvasBack(), Qt::LeftButton, {}, QPoint(int(second.x + 10), int(second.y + 10)));
    ASSERT_EQ(window->book().tabCount(), 2);
    auto *board = dynamic_cast<BoardTab *>(window->currentPane());
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->panePath(), dir.filePath("綴り/書類02.pnlds"));
    EXPECT_EQ(board->board().page.pCIcnt, 1);

    // The menu command opens the selected one; an open document only comes forward.
    window->showTab(1);
    QTest::mouseClick(pane->CanvasBack(), Qt::LeftButton, {}, QPoint(int(second.x + 10), int(second.y + 10)));
    window->updateMenus();
    ASSERT_TRUE(MainMenuBar().isEnabled("BindOpen"));
    window->runCommand("BindOpen");
    EXPECT_EQ(window->book().tabCount(), 2);
    EXPECT_EQ(window->book().pDocIdxCurrent, 2);
}

TEST_F(BinderWindowTest, ClosingABinderTabWithChangesAsks)
{
    gShellHooks().DocOpen2("bind", DocumentFile::of(dir.filePath("綴り")));
    ContainerBinder *pane = binderAt(1);
    pane->view().contents.ItemMoveTo(3, 1);
    EXPECT_TRUE(window->isWindowModified());
    scripted->cautionAnswers = {CautionCancel};
    window->runCommand("FileClose");
    EXPECT_EQ(window->book().tabCount(), 1);
    scripted->cautionAnswers = {CautionAction, CautionAction}; // save, renumber
    window->runCommand("FileClose");
    EXPECT_EQ(window->book().tabCount(), 0);
    EXPECT_EQ(QDir(dir.filePath("綴り")).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name),
              (QStringList{"0001.pnlds", "0002.pnlds", "0003.pnlds"}));
    EXPECT_EQ(scripted->cautions.size(), 3);
}

TEST_F(BinderWindowTest, QuittingAsksEveryChangedBinderAndRemembersIt)
{
    gShellHooks().DocOpen2("bind", DocumentFile::of(dir.filePath("綴り")));
    binderAt(1)->view().contents.ItemMoveTo(2, 1);
    scripted->cautionAnswers = {CautionCancel};
    EXPECT_TRUE(CloseAppPanes(window->panesInTabOrder()));
    scripted->cautionAnswers = {CautionAlternate};
    EXPECT_FALSE(CloseAppPanes(window->panesInTabOrder()));
    const QByteArray previous = test::readFile(QDir(gPrefFolderPath()).filePath("previous"));
    EXPECT_TRUE(previous.contains(dir.filePath("綴り").toUtf8())) << previous.constData();
}

} // namespace
