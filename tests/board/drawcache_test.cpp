// The board's picture through the document's kept index and card text: after moves, deletes,
// edits and their undo it is the picture of a pass that keeps nothing.
#include "boardfixture.h"

#include "common/docprefs.h"
#include "common/dialogfields/itemprefdlgfields.h"

#include "document/draw/drawcache.h"
#include "document/draw/drawcanvas.h"
#include "document/page/drawpage.h"

#include <functional>

#include <QPainter>

using namespace pinloft;
using namespace pinloft::test;

namespace {

class BoardDrawCacheTest : public BoardTest
{
protected:
    void SetUp() override
    {
        BoardTest::SetUp();
        newDocument();
        // Dragging needs the document's smallest object size.
        board.page().pPref[docpref::MinObjectWidth] = 20;
        board.page().pPref[docpref::MinObjectHeight] = 20;
    }

    void drag(QPoint from, QPoint to)
    {
        board.gestures().Event_MouseMove(from.x(), from.y());
        board.gestures().Event_MouseDown(from.x(), from.y(), {});
        for (int i = 1; i <= 4; ++i) {
            const QPoint p = from + (to - from) * i / 4;
            board.gestures().Event_MouseDrag(p.x(), p.y(), {});
        }
        board.gestures().Event_MouseUp(to.x(), to.y(), {});
    }

    static QImage canvas()
    {
        QImage image(500, 320, QImage::Format_RGB32);
        image.fill(QColor(1, 2, 3));
        return image;
    }

    // The document as the board draws it, the kept index and text in use.
    QImage boardPicture() const
    {
        QImage image = canvas();
        QPainter g(&image);
        board.page().DrawCanvas(g, 0, 0, 1.0, false, KeptDrawing::Used);
        return image;
    }

    // The same drawn by a pass over every record, laid out afresh.
    QImage freshPicture(bool grid = false, qint64 x = 0, qint64 y = 0) const
    {
        QImage image = canvas();
        QPainter g(&image);
        DrawDoc doc = drawDocOf(board.page(), KeptDrawing::Used);
        doc.cache = nullptr;
        DrawCanvas2(doc, g, grid, x, y, image.width(), image.height(), 1.0);
        return image;
    }

    // The board's picture is the fresh one, and so is the screen's picture with the grid
    // (its background written straight into the pixels); returns the board's.
    QImage expectCurrent(const char *stage)
    {
        const QImage shown = boardPicture();
        EXPECT_TRUE(shown == freshPicture()) << stage;
        const DrawDoc doc = drawDocOf(board.page(), KeptDrawing::Used);
        QImage screen = canvas();
        DrawCanvas999(doc, screen, true, 0, 0);
        EXPECT_TRUE(screen == freshPicture(true, doc.settings.minX, doc.settings.minY)) << stage << ", screen";
        return shown;
    }

    // After a board pass, the kept index answers every query of a small area over the sheet
    // as an index filed afresh from the records does.
    void expectIndexCurrent(const std::string &stage)
    {
        boardPicture();
        const DrawIndex &kept = board.page().pDrawCache.get()->index;
        DrawIndex fresh;
        fresh.sync(board.page().pCItem, board.page().pCIcnt, board.page().pDItem, board.page().pDIcnt);
        EXPECT_EQ(kept.widestPen(), fresh.widestPen()) << stage;
        std::vector<qint32> keptFound, freshFound;
        for (double y = -200; y < 1200; y += 100) {
            for (double x = -200; x < 1200; x += 100) {
                const DrawIndex::Area area{x, y, x + 99, y + 99};
                kept.items(area, keptFound);
                fresh.items(area, freshFound);
                EXPECT_EQ(keptFound, freshFound) << stage << ", cards at " << x << ", " << y;
                kept.figures(area, keptFound);
                fresh.figures(area, freshFound);
                EXPECT_EQ(keptFound, freshFound) << stage << ", figures at " << x << ", " << y;
            }
        }
    }

    void selectOnly(qint64 n)
    {
        board.selection().ItemUnSelect();
        board.page().pCItem[n].selected = true;
        board.state().pCmode = 1;
        board.state().pCsel = n;
    }

    // The item settings dialog answered with change applied to what it showed.
    void changeInDialog(qint64 n, const std::function<void(ItemPrefDlgFields &)> &change)
    {
        ItemPrefDlgFields d = board.dialogs().itemPrefFields(n);
        change(d);
        d.pReturn = true;
        board.dialogs().applyItemPref(n, d);
    }
};

TEST_F(BoardDrawCacheTest, ThePictureFollowsMovesDeletesEditsAndUndo)
{
    const qint64 a = addCard(QStringLiteral("動かすカード"), 40, 40);
    addCard(QStringLiteral("second card"), 260, 60);
    addFigure(QStringLiteral("rect"), 100, 200, 220, 280);
    const QImage made = expectCurrent("as made");

    // The first press selects, the next drag moves card a down and right.
    board.gestures().Event_MouseMove(60, 60);
    board.gestures().Event_MouseDown(60, 60, {});
    board.gestures().Event_MouseUp(60, 60, {});
    drag({60, 60}, {300, 210});
    EXPECT_EQ(board.page().pCItem[a].x.value_or(0), 280);
    const QImage moved = expectCurrent("moved");
    EXPECT_FALSE(moved == made) << "the move shows";

    board.run(QStringLiteral("EditUndo"));
    EXPECT_EQ(board.page().pCItem[a].x.value_or(0), 40);
    EXPECT_TRUE(expectCurrent("move undone") == made);
    board.run(QStringLiteral("EditRedo"));
    EXPECT_TRUE(expectCurrent("move redone") == moved);

    board.page().pCItem[a].selected = true;
    board.state().pCmode = 1;
    board.state().pCsel = a;
    board.gestures().ActionKeyDownBoard(QStringLiteral("\x08"), {});
    EXPECT_EQ(board.page().pCItem[a].kind, QStringLiteral("del"));
    EXPECT_FALSE(expectCurrent("deleted") == moved);
    board.run(QStringLiteral("EditUndo"));
    EXPECT_TRUE(expectCurrent("delete undone") == moved);

    // The text and the size of a card change in place: its text is laid out anew.
    board.page().pCItem[a].item = QStringLiteral("新しい文");
    board.page().pCItem[a].itemA.reset();
    board.page().pCItem[a].w = 60;
    expectCurrent("edited");
}

TEST_F(BoardDrawCacheTest, TheKeptIndexFollowsEveryKindOfChange)
{
    const qint64 a = addCard(QStringLiteral("動かすカード"), 40, 40);
    const qint64 b = addCard(QStringLiteral("second card"), 460, 60);
    const qint64 line = addFigure(QStringLiteral("line"), 100, 500, 700, 520);
    expectIndexCurrent("as made");

    const struct {
        const char *stage;
        std::function<void()> change;
    } changes[] = {
        {"moved by a drag", [&] {
             board.gestures().Event_MouseMove(60, 60);
             board.gestures().Event_MouseDown(60, 60, {});
             board.gestures().Event_MouseUp(60, 60, {});
             drag({60, 60}, {700, 610});
         }},
        {"move undone", [&] { board.run(QStringLiteral("EditUndo")); }},
        {"move redone", [&] { board.run(QStringLiteral("EditRedo")); }},
        {"resized in the dialog", [&] { changeInDialog(b, [](ItemPrefDlgFields &d) { d.pW = 700, d.pH = 400; }); }},
        {"moved in the dialog", [&] { changeInDialog(b, [](ItemPrefDlgFields &d) { d.pX = 900, d.pY = -150; }); }},
        {"coloured and locked (drawn beneath)", [&] {
             changeInDialog(b, [](ItemPrefDlgFields &d) { d.pColor = 0x3366CC, d.pLock = true; });
         }},
        {"dialog changes undone", [&] {
             for (int i = 0; i < 3; ++i)
                 board.run(QStringLiteral("EditUndo"));
         }},
        {"text typed into the editor", [&] {
             board.editor().openEditorOnItem(a, true);
             type(QStringLiteral("と長い文を足す"));
             board.editor().EditFieldDone();
             board.editor().EditFieldDisable();
         }},
        {"deleted", [&] {
             selectOnly(a);
             board.gestures().ActionKeyDownBoard(QStringLiteral("\x08"), {});
         }},
        {"delete undone", [&] { board.run(QStringLiteral("EditUndo")); }},
        {"a card added", [&] { addCard(QStringLiteral("new"), 300, 300); }},
        {"the added card taken back", [&] {
             board.page().pCItem.removeLast();
             --board.page().pCIcnt;
         }},
        {"figure widened and moved", [&] {
             board.page().pDItem[line].pen = 40;
             board.page().pDItem[line].y1 = 900;
         }},
        {"figure narrowed again", [&] { board.page().pDItem[line].pen = 1; }},
        {"records replaced as a load does", [&] {
             ItemRecords loaded = board.page().pCItem;
             loaded[b].x = 20;
             board.page().pCItem = loaded;
         }},
    };
    for (const auto &step : changes) {
        step.change();
        expectIndexCurrent(step.stage);
        expectCurrent(step.stage);
    }
}

} // namespace

