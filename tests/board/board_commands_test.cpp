// Command dispatch by name, menu enabling and toggle captions, saving, and the close question.
#include "boardfixture.h"

#include "document/undo/undojournal.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

using namespace pinloft;
using namespace pinloft::test;

namespace {

// SetUp leaves board with a new, empty document. Tests that need a board in another starting state
// build their own on the same view, whose recordings are therefore shared and sometimes cleared
// first.
class BoardCommands : public BoardTest
{
protected:
    void SetUp() override
    {
        BoardTest::SetUp();
        newDocument();
    }
    QSet<QString> enabled()
    {
        RecordingMenu menu;
        board.EnableMenuItemsBoard(menu);
        return menu.enabled;
    }
    QTemporaryDir dir;
};

TEST_F(BoardCommands, EnablingFollowsTheBoardsState)
{
    // Names expected in every case of the table. The comparison below is for equality, so a
    // command enabled by mistake fails the test just as a missing one does.
    const QSet<QString> always{"FileClose", "FileSaveTmpl", "DocNewFig", "DocNewFigNone", "DocNewFigLine",
                               "DocNewFigLineTE", "DocNewFigLineTB", "DocNewFigRect", "DocNewFigOval",
                               "DocGrid", "DocPrintRect", "FindFind", "FileExport", "FileExportHTML", "FileExportPDF", "FilePrint",
                               "DocSelectGrp", "DocNewText", "DocNewLink", "DocNewChild", "DocNewBind",
                               "FileExportPic", "DocSelDel", "DocPref", "EditPartsPaste"};
    struct Case {
        const char *what;
        std::function<void(Board &)> set;
        QSet<QString> more;
    } cases[] = {
        {"a new document", [](Board &) {}, {"FileSaveAs"}},
        {"a locked document", [](Board &b) { b.setOpening({.locked = true}); }, {}},
        {"the editor open", [](Board &b) { b.editor().state().pEdit = true; },
         {"FileSaveAs", "EditSelectAll", "EditCut", "EditCopy", "EditPaste"}},
        {"a search under way", [](Board &b) { b.finder().state().pFindIdx = 3; }, {"FileSaveAs", "FindFindNext"}},
        {"a step to undo", [](Board &b) { b.page().pUndo = true; }, {"FileSaveAs", "EditUndo"}},
        {"a step to redo", [](Board &b) { b.page().pRedo = true; }, {"FileSaveAs", "EditRedo"}},
    };
    // Paste is enabled by what the clipboard holds: start from an empty one.
    if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        app->clipboard()->clear();
    // Each case gets a new Board, so a flag set by one case cannot enable a command in the next.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Board fresh(view);
        fresh.page().InitApp();
        c.set(fresh);
        RecordingMenu menu;
        fresh.EnableMenuItemsBoard(menu);
        // The union of both sets. A locked document adds nothing, so FileSaveAs must be missing
        // there, while an open editor adds EditPaste even though the clipboard was cleared.
        EXPECT_EQ(menu.enabled, always + c.more);
        // Save belongs to the window's changed state, never to the board.
        EXPECT_FALSE(menu.enabled.contains("FileSave"));
    }
    // A chosen card or figure can be cut and copied; paste waits for something to paste.
    Board chosen(view);
    chosen.page().InitApp();
    // The mode alone stands for a chosen card here; no card exists and pCsel is not set.
    chosen.state().pCmode = 1;
    RecordingMenu menu;
    chosen.EnableMenuItemsBoard(menu);
    EXPECT_TRUE(menu.enabled.contains("EditCut") && menu.enabled.contains("EditCopy"));
    EXPECT_FALSE(menu.enabled.contains("EditPaste"));
}

// Enabling the menus and drawing the marks only read the objects: a record handed out for
// writing would be drawn and indexed again at every frame.
TEST_F(BoardCommands, ReadingTheBoardForMenusAndMarksWritesNoRecord)
{
    const qint64 card = addCard(QStringLiteral("札"), 10, 10);
    const qint64 line = addFigure(QStringLiteral("line"), 0, 0, 40, 40, true);
    // Written before the generations are read, so this change does not count against the cases.
    board.page().pCItem[card].selected = true;
    QImage image(200, 200, QImage::Format_RGB32);
    struct Case {
        const char *what;
        std::function<void()> read;
    } cases[] = {
        {"one card chosen", [&] { board.state().pCmode = 1, board.state().pCsel = card, enabled(); }},
        {"one figure chosen", [&] { board.state().pDmode = 1, board.state().pDsel = line, enabled(); }},
        {"the selection marks", [&] {
             QPainter g(&image);
             board.selection().DrawCanvasSelect2(g);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Taken inside the loop, right before the read, so that each case is measured alone; an
        // equal number afterwards means that no record was handed out for writing.
        const quint64 items = board.page().pCItem.changes().generation();
        const quint64 figures = board.page().pDItem.changes().generation();
        c.read();
        EXPECT_EQ(board.page().pCItem.changes().generation(), items);
        EXPECT_EQ(board.page().pDItem.changes().generation(), figures);
    }
}

TEST_F(BoardCommands, CommandsRunByNameAndUnknownNamesDoNothing)
{
    EXPECT_FALSE(board.page().pGrid);
    board.ActionMenuBoard("DocGrid");
    EXPECT_TRUE(board.page().pGrid);
    // The caption names what the next choice will do: with the grid on it offers to hide it, with
    // the grid off to show it.
    EXPECT_EQ(view.captions.value("DocGrid"), "グリッドを非表示");
    EXPECT_EQ(view.paints.last(), 1);
    board.ActionMenuBoard("DocGrid");
    EXPECT_EQ(view.captions.value("DocGrid"), "グリッドを表示");

    board.ActionMenuBoard("DocPrintRect");
    EXPECT_TRUE(board.page().pParea);
    EXPECT_EQ(view.captions.value("DocPrintRect"), "印刷可能領域を非表示");

    board.ActionMenuBoard("DocNewFigRect");
    board.ActionMenuBoard("DocNewFigNone");
    // The rectangle command chooses tool 4 and the none command goes back to 0.
    EXPECT_EQ(view.toolsChosen, (QList<qint64>{4, 0}));

    const qint64 paints = view.paints.size();
    // FileClose and DocNewFig are in the enabled set of the first test, yet running them here must
    // neither repaint nor ask anything, just like an empty or unknown name.
    for (const char *name : {"", "NoSuchCommand", "FileClose", "DocNewFig"})
        board.ActionMenuBoard(QString::fromLatin1(name));
    EXPECT_EQ(view.paints.size(), paints);
    EXPECT_TRUE(ui->cautions.isEmpty());
}

TEST_F(BoardCommands, ToggleCaptionsDescribeTheBoardInFront)
{
    RecordingMenu menu;
    // Set on the page directly, not by the command, so the caption has to come from the page's
    // state. The print area is left off and its caption must offer to show it.
    board.page().pGrid = true;
    board.SetToggleMenuCaption(menu);
    EXPECT_EQ(menu.captions.value("DocGrid"), "グリッドを非表示");
    EXPECT_EQ(menu.captions.value("DocPrintRect"), "印刷可能領域を表示");
}

TEST_F(BoardCommands, SaveAsWritesTheEditedTextUnderTheChosenName)
{
    const qint64 n = addCard(QStringLiteral("前"), 10, 10);
    board.editor().openEditorOnItem(n, true);
    // The editor is still open when the save runs. The text read back is the old character
    // followed by the typed one, so the save has to take over the editor's text first.
    type(QStringLiteral("後"));
    const QString target = dir.filePath("Saved.pnlds");
    chooserAnswers.push_back(target);
    board.ActionMenuBoard("FileSave"); // untitled: asks where
    ASSERT_EQ(chooserRequests.size(), 1);
    EXPECT_FALSE(board.pChanged());
    // The tab shows the display name, as a reopening does.
    EXPECT_EQ(view.renamed, (QStringList{target, "Saved.pnlds"}));

    // A separate Page reads the package back, so the checks see what reached the disk and not what
    // board holds in memory. The path must be set before LoadFile.
    Page reread;
    reread.InitApp();
    reread.pIdxPath = target;
    ASSERT_TRUE(reread.LoadFile());
    // Checked with ASSERT because the next line reads record 1, the first one; records count from
    // 1.
    ASSERT_EQ(reread.pCIcnt, 1);
    const auto text = DecodeNSData(reread.pCItem[1].itemA.value_or(QByteArray()), 0);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->decoded.string(), "前後");
}

// Typing in the editor is a change of the document at once, so that Save is offered while
// the editor is open; the save stores the typed text before it writes.
TEST_F(BoardCommands, TextTypedInTheEditorIsAChangeThatSaveWrites)
{
    const qint64 n = addCard(QStringLiteral("前"), 10, 10);
    const QString target = dir.filePath("Typed.pnlds");
    chooserAnswers.push_back(target);
    // This first save gives the document its path, so that the later FileSave can write in place
    // without asking, and it clears the changed state that adding the card left behind.
    board.ActionMenuBoard("FileSave");
    ASSERT_FALSE(board.pChanged());

    board.editor().openEditorOnItem(n, true);
    EXPECT_FALSE(board.pChanged()); // opened, nothing typed
    // Emptied so that the list holds only what typing reports: a single true for the one
    // character.
    view.saveStates.clear();
    type(QStringLiteral("後"));
    EXPECT_TRUE(board.pChanged());
    EXPECT_EQ(view.saveStates, QList<bool>{true});
    EXPECT_EQ(cardText(n).string(), "前"); // the card itself waits for the commit

    board.ActionMenuBoard("FileSave");
    EXPECT_EQ(chooserRequests.size(), 1); // saved in place
    EXPECT_FALSE(board.pChanged());
    EXPECT_EQ(view.saveStates.back(), false);
    Page reread;
    reread.InitApp();
    reread.pIdxPath = target;
    ASSERT_TRUE(reread.LoadFile());
    const auto text = DecodeNSData(reread.pCItem[n].itemA.value_or(QByteArray()), 0);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->decoded.string(), "前後");
}

TEST_F(BoardCommands, CancellingTheSaveDialogChangesNothing)
{
    board.wChanged(true);
    // No answer is queued for the chooser, and the one request must end as cancelled: the document
    // stays changed and pDoc stays empty, as before any save.
    board.ActionMenuBoard("FileSaveAs");
    EXPECT_EQ(chooserRequests.size(), 1);
    EXPECT_TRUE(board.pChanged());
    EXPECT_TRUE(board.page().pDoc.isEmpty());
}

TEST_F(BoardCommands, TheCloseQuestion)
{
    using A = CautionAnswer;
    // Each row gives the starting state, the answers and the outcome. Cancelling the save dialog
    // counts as cancelling the close, so that row expects cancelled although the question was
    // answered with save.
    struct Case {
        const char *what;
        bool changed, locked;
        std::optional<A> answer; // none: no question
        std::optional<QString> saveTo; // the save dialog's answer
        bool cancelled, saved;
    } cases[] = {
        {"unchanged", false, false, {}, {}, false, false},
        {"changed, save", true, false, A::CautionAction, "S.pnlds", false, true},
        {"changed, don't save", true, false, A::CautionAlternate, {}, false, false},
        {"changed, cancel", true, false, A::CautionCancel, {}, true, false},
        {"changed, save dialog cancelled", true, false, A::CautionAction, {}, true, false},
        {"locked and changed, save elsewhere", true, true, A::CautionAction, "L.pnlds", false, true},
        {"locked and changed, don't save", true, true, A::CautionAlternate, {}, false, false},
        {"locked and unchanged", false, true, {}, {}, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Board b(view);
        // The opening details go in before InitApp; the title is the name that the question quotes
        // below.
        b.setOpening({.locked = c.locked, .title = QStringLiteral("名称未設定")});
        ASSERT_TRUE(b.InitApp());
        if (c.changed)
            b.wChanged(true);
        // The user interaction and the chooser are shared by all rows, so what the previous row
        // recorded is dropped before counting.
        ui->cautions.clear();
        chooserRequests.clear();
        if (c.answer)
            ui->cautionAnswers.push_back(*c.answer);
        // An answer is queued for every row, even where no dialog is expected; nullopt cancels the
        // dialog. What a row did not use is cleared at its end, or it would answer the next one.
        if (c.saveTo)
            chooserAnswers.push_back(dir.filePath(*c.saveTo));
        else
            chooserAnswers.push_back(std::nullopt);

        // CloseWin returns true when the close is cancelled, not when it succeeds.
        EXPECT_EQ(b.CloseWin(), c.cancelled);
        ASSERT_EQ(ui->cautions.size(), c.answer ? 1 : 0);
        if (c.answer) {
            const CautionBox &box = ui->cautions.first();
            EXPECT_EQ(box.message, "「名称未設定」は内容が変更されています。保存しますか？");
            EXPECT_EQ(box.actionCaption, "保存する");
            EXPECT_EQ(box.cancelCaption, "キャンセル");
            EXPECT_EQ(box.alternateCaption, "保存しない");
            EXPECT_EQ(box.buttons, 3);
        }
        EXPECT_EQ(!b.page().pDoc.isEmpty(), c.saved);
        // Only a save clears the changed state. After the choice not to save, the board may close
        // but still reports changes: changed and not saved gives true.
        EXPECT_EQ(b.pChanged(), c.changed && !c.saved);
        chooserAnswers.clear();
    }
}

TEST_F(BoardCommands, TextStillInTheEditorCountsAsAChangeWhenClosing)
{
    const qint64 n = addCard(QStringLiteral("a"), 10, 10);
    board.editor().openEditorOnItem(n, true);
    type(QStringLiteral("b"));
    // CautionCancel is queued before the close. No answer for the file chooser is needed, because
    // cancelling stops before any save.
    ui->cautionAnswers.push_back(CautionCancel);
    EXPECT_TRUE(board.CloseWin());
    EXPECT_EQ(cardText(n).string(), "ab"); // committed before the question, kept on cancel
    EXPECT_TRUE(board.pChanged());
}

TEST_F(BoardCommands, ClosingTheBoardRemovesItsJournal)
{
    // Held by pointer so that the test can destroy this board at a chosen moment and look at the
    // disk afterwards, while the fixture's board lives on.
    auto other = std::make_unique<Board>(view);
    ASSERT_TRUE(other->InitApp());
    ItemRecord item;
    item.kind = QStringLiteral("text");
    other->page().pCItem.append(item);
    // The count is kept by hand and must rise with each append. It is also the number of the new
    // item, as records count from 1.
    const qint64 n = ++other->page().pCIcnt;
    // The record describes one change, the lock of item n going from false to true; putting it
    // into the journal makes the folder exist.
    UndoRecord r;
    r.set(QStringLiteral("kind"), QStringLiteral("item"))
        .set(QStringLiteral("no"), n)
        .set(QStringLiteral("key"), QStringLiteral("lock"))
        .set(QStringLiteral("before"), false)
        .set(QStringLiteral("after"), true);
    ASSERT_TRUE(UndoPut(other->page(), {r}));
    // Asked for while the page still exists, since reset() destroys it and the path is needed
    // after that.
    const QString folder = undoDocumentFolder(other->page());
    ASSERT_TRUE(QDir(folder).exists());
    other.reset();
    EXPECT_FALSE(QDir(folder).exists());
    // Only the document's own folder goes; the process folder above it must remain.
    EXPECT_TRUE(QDir(gUndoProcessFolder()).exists());
}

} // namespace
