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
#include "platform/filetree.h"
#include "platform/nativename.h"
#include "support/testutil.h"
#include "support/scripteduserinteraction.h"

#include <QApplication>
#include <QStackedWidget>
#include <QTest>

#include <fcntl.h>
#include <unistd.h>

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
    EXPECT_EQ(board->board().page().pCIcnt, 1);

    // The menu command opens the selected one; an open document only comes forward.
    window->showTab(1);
    QTest::mouseClick(pane->CanvasBack(), Qt::LeftButton, {}, QPoint(int(second.x + 10), int(second.y + 10)));
    window->updateMenus();
    ASSERT_TRUE(MainMenuBar().isEnabled("BindOpen"));
    window->runCommand("BindOpen");
    EXPECT_EQ(window->book().tabCount(), 2);
    EXPECT_EQ(window->book().pDocIdxCurrent, 2);
}

// Documents whose names are not UTF-8 (90 bytes 0xFF, whose decoded name is too long for a
// file name; a Shift_JIS name from an old archive) open from the binder in boards under their
// readable names and are saved back to the files of those very bytes, also after the binder
// renamed one meanwhile; none of them is listed among recent items.
TEST_F(BinderWindowTest, DocumentsNamedInOtherBytesOpenAndSaveBackToTheirFiles)
{
    const QString folder = dir.filePath("古い");
    const QByteArray longName = QByteArray(90, '\xff') + ".pnlds";
    const QByteArray sjisName("\x8f\x91\x97\xde.pnlds"); // "書類" in Shift_JIS
    ASSERT_TRUE(test::makeBinderFolder(folder, 1));
    for (const QByteArray &name : {longName, sjisName}) {
        const QString made = QDir(folder).filePath("made.pnlds");
        ASSERT_TRUE(test::makeBinderDocument(made, 2));
        ASSERT_EQ(::rename(QFile::encodeName(made).constData(), nativename::join(folder, name).constData()), 0);
    }
    const auto listing = [&] {
        QList<QByteArray> names = nativename::list(folder);
        std::sort(names.begin(), names.end());
        return names;
    };
    // A fresh load of the document at the name's bytes: its cards' texts.
    const auto cardsAt = [&](const QByteArray &name) {
        const nativename::Handle handle(nativename::join(folder, name));
        Page page;
        page.InitApp();
        page.pIdxPath = handle.path();
        page.pOpened = DocumentFile::of(handle.path(), nativename::readable(name));
        QStringList texts;
        if (page.LoadContent()) {
            for (qint64 n = 1; n <= page.pCIcnt; ++n)
                texts << page.pCItem[n].item.value_or(QString());
        }
        return texts;
    };
    const QByteArray untouched = test::readFile(QDir(folder).filePath("書類01.pnlds/DataFork"));
    gShellHooks().DocOpen2("bind", DocumentFile::of(folder));
    ContainerBinder *binder = binderAt(1);
    ASSERT_NE(binder, nullptr);
    ASSERT_EQ(scripted->cautions.size(), 1); // the binder says which names it cannot export
    scripted->cautions.clear();
    const QList<QByteArray> before = listing();

    // Opens the entry of the name in a board through the binder's own command, adds a card
    // and saves the board.
    const auto openChangeSave = [&](const QByteArray &name, const QString &text) -> BoardTab * {
        window->showTab(1);
        BinderModel &model = binder->view().contents.model;
        for (qint64 p = 1; p <= model.pCIcnt; ++p) {
            if (model.at(p).native.endsWith(QByteArray('/' + name))) {
                model.pCidx = p;
                binder->view().LinkLaunch();
            }
        }
        auto *board = dynamic_cast<BoardTab *>(window->currentPane());
        if (!board)
            return nullptr;
        Page &page = board->board().page();
        ItemRecord card = test::cardRecord(QStringLiteral("text"), 10, 10, 100, 40);
        card.item = text;
        page.pCItem.append(card);
        page.pCIcnt += 1;
        board->board().wChanged(true);
        window->runCommand("FileSave");
        return board;
    };
    for (const QByteArray &name : {longName, sjisName}) {
        const QString text = QStringLiteral("追記 ") + QString::number(name.size());
        BoardTab *board = openChangeSave(name, text);
        ASSERT_NE(board, nullptr);
        // Its extension hidden, as the fixture's save left it.
        EXPECT_EQ(board->pTitle() + ".pnlds", nativename::readable(name));
        EXPECT_FALSE(board->board().pChanged());
        EXPECT_EQ(cardsAt(name), (QStringList{"書類 2", text}));
    }
    EXPECT_EQ(window->book().tabCount(), 3);
    EXPECT_EQ(listing(), before) << "no file appeared, none went";
    EXPECT_EQ(test::readFile(QDir(folder).filePath("書類01.pnlds/DataFork")), untouched);
    EXPECT_EQ(gRecentList().captions(), QStringList{"古い"});
    // Nor are they among the documents to open at the next start: their paths are handles.
    const std::vector<std::optional<QString>> previous = docOpenHost()->previousTabs();
    ASSERT_EQ(previous.size(), 3u);
    EXPECT_TRUE(previous[0] && !previous[1] && !previous[2]);

    // Renamed in the binder while its board is open: the board's save follows the new name.
    window->showTab(1);
    BinderContents &contents = binder->view().contents;
    for (qint64 p = 1; p <= contents.model.pCIcnt; ++p) {
        if (contents.model.at(p).native.endsWith(QByteArray('/' + sjisName)))
            contents.model.pCidx = p;
    }
    contents.ChangeName(QStringLiteral("改名.pnlds"), QString());
    contents.SaveBinder(false, true);
    ASSERT_EQ(scripted->cautions.size(), 1); // the reloaded binder names the one left
    scripted->cautions.clear();
    const QByteArray renamed = QStringLiteral("改名.pnlds").toUtf8();
    ASSERT_TRUE(listing().contains(renamed));
    window->showTab(3);
    auto *board = dynamic_cast<BoardTab *>(window->currentPane());
    ASSERT_NE(board, nullptr);
    board->board().page().pCItem[1].item = QStringLiteral("改名後");
    board->board().wChanged(true);
    window->runCommand("FileSave");
    EXPECT_FALSE(board->board().pChanged());
    EXPECT_EQ(cardsAt(renamed).value(0), QStringLiteral("改名後"));
    EXPECT_FALSE(listing().contains(sjisName));
    for (const auto &caution : scripted->cautions)
        ADD_FAILURE() << caution.message.toStdString() << " / " << caution.explanation.toStdString();

    // Written by another program since it was saved here: the save asks first.
    const QByteArray data = nativename::join(folder, longName) + "/DataFork";
    const int fd = ::open(data.constData(), O_WRONLY | O_APPEND);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, "x", 1), 1);
    ::close(fd);
    window->showTab(2);
    board = dynamic_cast<BoardTab *>(window->currentPane());
    ASSERT_NE(board, nullptr);
    board->board().wChanged(true);
    scripted->cautions.clear();
    scripted->cautionAnswers = {CautionCancel};
    window->runCommand("FileSave");
    ASSERT_EQ(scripted->cautions.size(), 1);
    EXPECT_TRUE(scripted->cautions[0].message.contains(QStringLiteral("ほかで変更されています"))) << scripted->cautions[0].message.toStdString();
    EXPECT_TRUE(board->board().pChanged());
    filetree::removeTree(folder); // Qt's removal does not see the raw names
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
