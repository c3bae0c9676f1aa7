// The undo records of new objects and of the settings dialogs, and the board's answers to
// the replay: each record kind taken from a snapshot through the board's operation, undone
// back to the snapshot and redone to the state after it.
#include "boardfixture.h"

#include "common/docprefs.h"
#include "document/undo/undojournal.h"

#include <QFile>
#include <QTemporaryDir>

#include <functional>

using namespace pinloft;
using namespace pinloft::test;

namespace {

using Snapshot = RecordSnapshot;

class BoardUndo : public BoardTest
{
protected:
    void SetUp() override
    {
        BoardTest::SetUp();
        newDocument();
    }
    Snapshot snapshot() const { return RecordSnapshot::of(board.page()); }
    static UndoItemMake textItem(const QString &text, qint64 x, qint64 y, const QString &kind = "text")
    {
        UndoItemMake v;
        v.itemkind = kind;
        v.x = x, v.y = y, v.w = 120, v.h = 40;
        v.bkclr = 0xFFFFFF;
        v.st = text;
        return v;
    }
    static UndoFigureMake figure(const QString &kind, qint64 fill)
    {
        UndoFigureMake v;
        v.kind = kind;
        v.pen = 2;
        v.color = 0x123456;
        v.colorF = fill;
        v.x1 = 5, v.y1 = 6, v.x2 = 70, v.y2 = 80;
        return v;
    }
    // The board's makers, given the values of a record.
    void makeItem(const UndoItemMake &v)
    {
        board.objects().MakeItem(v.itemkind, v.x, v.y, v.w, v.h, v.frame, v.bkclr, v.selected, v.locked, v.st, v.sy, v.picture,
                       v.scale, v.path, v.ef, v.efs, v.uflg, true, v.attr);
    }
    void makeFigure(const UndoFigureMake &v)
    {
        board.objects().MakeFigure2(v.kind, v.pen, v.color, v.colorF, v.x1, v.y1, v.x2, v.y2, v.selected, true);
    }
    // Undo, expecting `before`, then redo, expecting `after`.
    void expectUndoRedo(const Snapshot &before, const Snapshot &after)
    {
        board.undoRedo(true);
        EXPECT_EQ(snapshot(), before) << "undo";
        board.undoRedo(false);
        EXPECT_EQ(snapshot(), after) << "redo";
    }
};

TEST_F(BoardUndo, ANewItemIsRecordedAtItsDocumentPositionAndComesBackThereUnderItsNumber)
{
    view.scroll = QPoint(300, 200);
    const Snapshot before = snapshot();
    makeItem(textItem("カード", 10, 10));
    ASSERT_EQ(board.page().pCIcnt, 1);
    EXPECT_EQ(board.page().pCItem[1].x, 310);
    EXPECT_EQ(board.page().pCItem[1].y, 210);
    EXPECT_EQ(board.page().pUndoPos, 1);
    const Snapshot after = snapshot();

    board.undoRedo(true);
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(board.page().pCItem.size(), 1) << "the slot goes, no deleted slot is left";
    // Redone somewhere else in the view, the item lands where it was made.
    view.scroll = QPoint(0, 0);
    board.undoRedo(false);
    EXPECT_EQ(snapshot(), after);
    EXPECT_EQ(board.page().pUndoPos, 1);
    EXPECT_EQ(board.page().pUndoMax, 1) << "redoing records nothing";
}

TEST_F(BoardUndo, AStyledTextItemIsRecordedAsMadeAndRemadeAsAText)
{
    UndoItemMake v = textItem("太字", 0, 0, "text2");
    v.attr = EncodeNSData(AttributedString(QStringLiteral("太字")), 0);
    makeItem(v);
    const Snapshot after = snapshot();
    EXPECT_EQ(board.page().pCItem[1].kind, "text");
    expectUndoRedo({board.page().pCItem.mid(0, 1), {FigureRecord{}}, after.groups, 0, 0}, after);
    EXPECT_EQ(board.page().pCItem[1].itemA, v.attr);
}

TEST_F(BoardUndo, NewFiguresKeepTheirFillOnlyWhenTheyCanBeFilled)
{
    struct Case {
        const char *kind;
        qint64 fill, recorded;
    } cases[] = {{"line", 0xFF0000, -1}, {"lineTE", 0, -1}, {"lineTB", 7, -1}, {"rect", 0xFF0000, 0xFF0000},
                 {"oval", 0x00FF00, 0x00FF00}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kind);
        const Snapshot before = snapshot();
        makeFigure(figure(c.kind, c.fill));
        const Snapshot after = snapshot();
        EXPECT_EQ(board.page().pDItem[board.page().pDIcnt].colorF, c.recorded);
        // The view scroll plays no part for figures.
        view.scroll = QPoint(40, 40);
        expectUndoRedo(before, after);
        view.scroll = QPoint();
    }
}

TEST_F(BoardUndo, TakingBackAnItemClosesTheEditorOpenOnIt)
{
    makeItem(textItem("編集中", 0, 0));
    board.editor().openEditorOnItem(1, false);
    ASSERT_TRUE(board.editor().state().pEdit);
    board.state().pCsel = 1;
    board.undoRedo(true);
    EXPECT_EQ(board.page().pCIcnt, 0);
    EXPECT_FALSE(board.editor().state().pEdit);
    EXPECT_EQ(board.editor().state().pIno, 0);
    EXPECT_EQ(board.state().pCsel, 0);
    EXPECT_TRUE(view.editor.isEmpty());
}

TEST_F(BoardUndo, OnlyTheNewestObjectIsTakenBack)
{
    makeItem(textItem("一", 0, 0));
    makeFigure(figure("rect", 1));
    // Objects appended behind the journal's back: the steps no longer name the newest ones.
    addCard(QStringLiteral("外"), 50, 50);
    addFigure("oval", 0, 0, 9, 9);
    const Snapshot before = snapshot();
    board.undoRedo(true);
    EXPECT_EQ(snapshot(), before) << "the figure step names figure 1, not 2";
    EXPECT_EQ(board.page().pUndoPos, 2);
}

TEST_F(BoardUndo, AnOriginMoveShiftsTheObjectsBackAndForth)
{
    addCard(QStringLiteral("カード"), 100, 100);
    addFigure("line", 10, 20, 30, 40);
    UndoRecord r;
    r.set("kind", QStringLiteral("all")).set("key", QStringLiteral("zeroMove")).set("x", qint64(-120)).set("y", qint64(40));
    ASSERT_TRUE(UndoPut(board.page(), {r}));
    board.undoRedo(true); // UndoZero(120, -40): every object moves by (-120, 40)
    EXPECT_EQ(board.page().pCItem[1].x, -20);
    EXPECT_EQ(board.page().pCItem[1].y, 140);
    EXPECT_EQ(board.page().pDItem[1].x2, -90);
    EXPECT_EQ(board.page().pDItem[1].y1, 60);
    EXPECT_EQ(board.pref(docpref::MinX), board.sheet().state().pOSXmin);
    board.undoRedo(false);
    EXPECT_EQ(board.page().pCItem[1].x, 100);
    EXPECT_EQ(board.page().pDItem[1].y2, 40);
}

TEST_F(BoardUndo, ALinkChangeReadsTheRestoredFileOfItsOwnItemAndRecordsNothing)
{
    QTemporaryDir dir;
    const QString a = dir.filePath("a.txt"), b = dir.filePath("b.txt");
    for (const auto &[path, text] : {std::pair{a, "old text"}, std::pair{b, "new text"}}) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    const qint64 n = addCard(AttributedString(QStringLiteral("x")), 0, 0, 100, 50, 0, QStringLiteral("textFile"));
    addCard(QStringLiteral("other"), 200, 0);
    board.page().pCItem[n].path = b;
    board.state().pCsel = 2; // another item is current
    UndoRecord r;
    r.set("kind", QStringLiteral("item")).set("no", n).set("key", QStringLiteral("linkCng"));
    r.set("before", a).set("after", b);
    ASSERT_TRUE(UndoPut(board.page(), {r}));
    board.undoRedo(true);
    EXPECT_EQ(board.page().pCItem[n].item, "old text");
    EXPECT_EQ(board.page().pCItem[2].item, "other");
    EXPECT_EQ(board.page().pUndoMax, 1);
    EXPECT_TRUE(board.page().pRedo);
    // A restored path whose file is gone leaves the item as it is.
    QFile::remove(b);
    board.undoRedo(false);
    EXPECT_EQ(board.page().pCItem[n].path, b);
    EXPECT_EQ(board.page().pCItem[n].item, "old text");
    EXPECT_TRUE(ui->cautions.isEmpty());
}

// A change made only once it can be undone is refused when its step cannot be written (the
// undo folder's disk full); the user is told, and the document stays as it was.
TEST_F(BoardUndo, AChangeWhoseStepCannotBeWrittenIsRefusedAndSaysSo)
{
    const qint64 card = addCard(QStringLiteral("カード"), 10, 10);
    board.page().pCItem[card].selected = true;
    board.page().pCItem[card].frame = 1;
    const qint64 fig = addFigure(QStringLiteral("rect"), 200, 10, 260, 60, true);
    board.state().pCsel = card;
    board.state().pDsel = fig;
    const Snapshot before = snapshot();
    const qint64 position = board.page().pUndoPos;
    ASSERT_TRUE(QDir().mkpath(undoStepFile(board.page(), position + 1) + u"/blocker"));

    const std::vector<std::pair<const char *, std::function<void()>>> commands{
        {"delete the card", [&] { board.state().pCmode = 1, board.objects().ItemDelete(); }},
        {"delete the figure", [&] { board.state().pDmode = 1, board.objects().FigureDelete(); }},
        {"delete the selection", [&] { board.state().pCmode = 1, board.state().pDmode = 1, board.selection().ObjectDeleteSelect(); }},
        {"hide the frame", [&] { board.setItemFrame(0); }},
        {"background colour", [&] {
             ui->colourAnswers = {{true, false, QColor(0x12, 0x34, 0x56)}};
             board.objects().ItemBkClr();
         }},
        {"cut", [&] {
             QString record, text;
             QByteArray style;
             std::optional<Picture> picture;
             board.clipboard().ClipboardPut(record, text, style, picture, true);
         }},
    };
    for (const auto &[name, run] : commands) {
        SCOPED_TRACE(name);
        ui->cautions.clear();
        run();
        EXPECT_EQ(snapshot(), before);
        EXPECT_EQ(board.page().pUndoPos, position);
        EXPECT_FALSE(board.pChanged());
        ASSERT_EQ(ui->cautions.size(), 1);
        EXPECT_EQ(ui->cautions[0].message, QStringLiteral("変更できませんでした。"));
    }
}

// A Command-click that would unlock a card whose step cannot be written leaves it locked and
// only beeps: a message box in the middle of the click would take its release.
TEST_F(BoardUndo, AnUnlockWhoseStepCannotBeWrittenLeavesTheCardLockedAndBeepsOnce)
{
    const qint64 card = addCard(QStringLiteral("カード"), 100, 100);
    board.page().pCItem[card].locked = true;
    const qint64 position = board.page().pUndoPos;
    ASSERT_TRUE(QDir().mkpath(undoStepFile(board.page(), position + 1) + u"/blocker"));
    const int beeps = ui->beeps;

    EXPECT_EQ(board.gestures().ItemNoGet(110, 110, MouseKeys{.command = true}), 0);
    EXPECT_TRUE(board.page().pCItem[card].locked.value_or(false));
    EXPECT_FALSE(board.page().pCItem[card].selected.value_or(false));
    EXPECT_EQ(board.state().pCsel, 0);
    EXPECT_EQ(board.page().pUndoPos, position);
    EXPECT_FALSE(board.pChanged());
    EXPECT_EQ(ui->beeps, beeps + 1);
    EXPECT_TRUE(ui->cautions.isEmpty());
}

// Undo and redo of a step that can no longer be read change nothing and say so.
TEST_F(BoardUndo, AStepThatCannotBeReadIsNotReplayedAndSaysSo)
{
    const qint64 card = addCard(QStringLiteral("カード"), 10, 10);
    board.page().pCItem[card].frame = 1;
    board.state().pCsel = card;
    board.setItemFrame(0);
    board.setItemFrame(1);
    board.undoRedo(true); // the second step can be redone
    ASSERT_EQ(board.page().pUndoPos, 1);
    for (const qint64 step : {1, 2}) {
        QFile damaged(undoStepFile(board.page(), step));
        ASSERT_TRUE(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
        damaged.write("\0\0\0\x7F");
    }
    const Snapshot before = snapshot();
    for (const auto &[undo, message] : {std::pair{true, "取り消しできませんでした。"}, std::pair{false, "やり直しできませんでした。"}}) {
        SCOPED_TRACE(message);
        ui->cautions.clear();
        board.undoRedo(undo);
        EXPECT_EQ(snapshot(), before);
        EXPECT_EQ(board.page().pUndoPos, 1);
        ASSERT_EQ(ui->cautions.size(), 1);
        EXPECT_EQ(ui->cautions[0].message, QString::fromUtf8(message));
    }
}

} // namespace
