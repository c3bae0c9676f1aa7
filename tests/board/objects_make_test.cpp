// Making cards and figures: the records each maker writes, where cards from the menu go, and
// the undo step of each making.
#include "objectsfixture.h"

#include "common/appsettings.h"

using namespace pinloft;
using namespace pinloft::test;

namespace {

class ObjectsMake : public ObjectsTest
{
};

// Makes one card per row with the same arguments, so the kind alone decides which optional keys
// the record gets. The flags in the table say whether a key is present, not what it holds: "text2"
// is stored under the kind "text" with both item and itemA, while "other" has none of the six.
TEST_F(ObjectsMake, EachKindGetsItsOwnKeys)
{
    const QImage pic(30, 40, QImage::Format_RGB32);
    struct Case {
        const char *kind;
        const char *storedKind;
        bool item, enco, scale, pict, path, itemA;
    } cases[] = {
        {"text", "text", true, false, false, false, false, true},
        {"text2", "text", true, false, false, false, false, true},
        {"pict", "pict", false, false, true, true, false, false},
        {"textFile", "textFile", true, true, false, false, true, false},
        {"pictFile", "pictFile", false, false, true, true, true, false},
        {"tbloFile", "tbloFile", false, false, true, true, true, false},
        {"child", "child", true, false, false, false, true, false},
        {"webFile", "webFile", true, false, false, false, true, false},
        {"mailFile", "mailFile", true, false, false, false, true, false},
        {"binder", "binder", true, false, false, false, true, false},
        {"other", "other", false, false, false, false, false, false},
    };
    // With this scroll the (10, 20) passed to MakeItem must be stored as (10 + 30, 20 + 40) = (40,
    // 60).
    view.scroll = QPoint(30, 40);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kind);
        board.objects().MakeItem(c.kind, 10, 20, 100, 50, 1, 0x123456, false, false, "文字", QByteArray(), pic, 50,
                       "/tmp/x", false, "eff", 0, true, std::nullopt);
        // Slot 0 is a filler and numbers start at 1, so the count is also the number of the last
        // made card.
        const ItemRecord &r = board.page().pCItem[board.page().pCIcnt];
        EXPECT_EQ(r.kind, c.storedKind);
        EXPECT_EQ(r.x, 40); // the scroll position is added
        EXPECT_EQ(r.y, 60);
        EXPECT_EQ(r.gno, 0);
        // The call passes "eff" with its effect flag off, so the key has to be absent.
        EXPECT_FALSE(r.effStr().has_value());
        EXPECT_EQ(r.item.has_value(), c.item);
        EXPECT_EQ(r.enco.has_value(), c.enco);
        EXPECT_EQ(r.scale.has_value(), c.scale);
        EXPECT_EQ(r.pict().has_value(), c.pict);
        EXPECT_EQ(r.path.has_value(), c.path);
        EXPECT_EQ(r.itemA.has_value(), c.itemA);
        if (c.itemA)
            EXPECT_EQ(cardText(board.page().pCIcnt).string(), "文字");
    }
    EXPECT_EQ(board.page().pCIcnt, 11);
    EXPECT_EQ(steps(), 11);
    EXPECT_TRUE(board.pChanged());

    // The effect string is kept only with the effect.
    board.objects().MakeItem("text", 0, 0, 10, 10, 0, 0, false, false, "", QByteArray(), QImage(), 0, "", true, "eff", 0,
                   false, std::nullopt);
    EXPECT_EQ(board.page().pCItem[board.page().pCIcnt].effStr(), "eff");
    EXPECT_EQ(steps(), 11); // without the undo flag no step
}

TEST_F(ObjectsMake, ANewTextCardCarriesStyledTextAlsoWhenEmpty)
{
    // No size, frame or colour is passed: the 100 x 64, frame 1 and 0xFFFFEE checked below are the
    // settings written in ObjectsTest::SetUp.
    board.objects().MakeItemNew(50, 60);
    const qint64 n = board.page().pCIcnt;
    ASSERT_EQ(n, 1);
    const ItemRecord &r = board.page().pCItem[n];
    ASSERT_TRUE(r.itemA.has_value());
    EXPECT_EQ(cardText(n).string(), "");
    EXPECT_EQ(r.w, 100);
    EXPECT_EQ(r.h, 64);
    EXPECT_EQ(r.frame, 1);
    EXPECT_EQ(r.bkclr, 0xFFFFEE);
    // The editor opens on it, and the opening is a step of its own.
    EXPECT_TRUE(board.editor().state().pEdit);
    EXPECT_EQ(board.editor().state().pIno, n);
    EXPECT_EQ(steps(), 2);
    // The first undo takes back the opening of the editor, the second the card, so the count is 0
    // only after both.
    board.undoRedo(true);
    board.undoRedo(true);
    EXPECT_EQ(board.page().pCIcnt, 0);
}

// What is typed into a new card is archived in the document's own font and size, the names a
// Mac reading it knows (not the font drawn in here when that one is missing); no colour is
// written that the user did not choose.
TEST_F(ObjectsMake, TypedTextOfANewCardCarriesItsFont)
{
    for (const char *name : {"Osaka", "HiraKakuProN-W3"}) {
        SCOPED_TRACE(name);
        // The settings are written before the card is made, and each round makes a card of its
        // own, so each name is checked on text typed after it was set.
        board.page().pPrefS[docprefS::FontName] = QString::fromLatin1(name);
        board.page().pPref[docpref::FontSize] = 18;
        board.objects().MakeItemNew(50, 60);
        const qint64 n = board.page().pCIcnt;
        type(QStringLiteral("あいう"));
        board.editor().EditFieldDone();
        board.editor().EditFieldDisable();
        const AttributedString text = cardText(n);
        ASSERT_EQ(text.string(), "あいう");
        // One run means that the three characters share one format, so the checks on runs()[0]
        // hold for the whole text.
        ASSERT_EQ(text.runs().size(), 1);
        const QTextCharFormat f = text.runs()[0].format;
        EXPECT_EQ(charFontName(f), QString::fromLatin1(name));
        EXPECT_EQ(charFontSize(f, QFont()), 18);
        EXPECT_FALSE(f.hasProperty(QTextFormat::ForegroundBrush));
    }
}

TEST_F(ObjectsMake, MenuCardsCascadeAndWrapPerAxis)
{
    // At the fixture's height of 480, y would pass its edge within this loop (420 + 64 = 484 at
    // the 33rd card). The taller sheet leaves x as the only axis that wraps.
    board.page().pPref[docpref::SheetHeight] = 2000;
    QList<QPoint> seen;
    for (int i = 0; i < 37; ++i) {
        board.objects().DocNewPos();
        seen.append(QPoint(int(board.state().pSgX), int(board.state().pSgY)));
    }
    EXPECT_EQ(seen[0], QPoint(200, 100));
    EXPECT_EQ(seen[1], QPoint(210, 110));
    EXPECT_EQ(seen[34], QPoint(540, 440)); // 540 + 100 = 640 ends at the edge and stays
    EXPECT_EQ(seen[35], QPoint(200, 450)); // 550 + 100 passes 640: x starts again, y goes on
    EXPECT_EQ(seen[36], QPoint(210, 460));

    // An increment of 0 keeps every card on the same spot.
    board.state().pSgX = board.state().pSgY = -1;
    board.page().pPref[docpref::NewItemStepX] = 0;
    board.page().pPref[docpref::NewItemStepY] = 0;
    board.objects().DocNewPos();
    board.objects().DocNewPos();
    EXPECT_EQ(QPoint(int(board.state().pSgX), int(board.state().pSgY)), QPoint(200, 100));
}

TEST_F(ObjectsMake, DocNewTextTwiceMakesTwoCardsOneStepApart)
{
    ASSERT_TRUE(board.run("DocNewText"));
    type("一");
    ASSERT_TRUE(board.run("DocNewText")); // ends the first edit, storing its text
    ASSERT_EQ(board.page().pCIcnt, 2);
    EXPECT_EQ(board.page().pCItem[1].x, 200);
    EXPECT_EQ(board.page().pCItem[2].x, 210);
    EXPECT_EQ(board.page().pCItem[2].y, 110);
    EXPECT_EQ(cardText(1).string(), "一");
}

TEST_F(ObjectsMake, NewCardBackgroundFollowsTheDocumentOnlyWhenTheFlagIsOne)
{
    auto &p = board.page().pPref;
    p[docpref::WindowBackground] = 0x111111;
    p[docpref::DocumentBackground] = 0x222222;
    // A flag of 1 takes the document's colour, which is itself the window's when the document
    // follows the window: {1, 0} gives 0x222222 and {1, 1} gives 0x111111. With 0 or 2 the card
    // keeps its own 0xFFFFEE, so testing the flag for nonzero would be wrong.
    struct Case {
        qint64 follows, documentFollowsWindow, expected;
    } cases[] = {{1, 0, 0x222222}, {1, 1, 0x111111}, {0, 1, 0xFFFFEE}, {2, 1, 0xFFFFEE}};
    for (const Case &c : cases) {
        p[docpref::TextItemFollowsDocument] = c.follows;
        p[docpref::FollowWindow] = c.documentFollowsWindow;
        EXPECT_EQ(board.objects().newItemBackground(docpref::TextItemBackground, docpref::TextItemFollowsDocument), c.expected);
    }
}

TEST_F(ObjectsMake, PictureCardsTakeThePictureSizeRaisedToTheMinimum)
{
    // Each pair is the picture and the card made from it. The minimum of 20 works on each side by
    // itself, so 10 x 300 becomes 20 x 300 with its proportions changed, and a picture larger than
    // the 640 x 480 sheet is not reduced.
    const QSize cases[][2] = {{{10, 300}, {20, 300}}, {{20, 20}, {20, 20}}, {{2000, 1500}, {2000, 1500}}};
    for (const auto &c : cases) {
        board.objects().MakeItemPict(QImage(c[0], QImage::Format_RGB32), 0, 0);
        const ItemRecord &r = board.page().pCItem[board.page().pCIcnt];
        EXPECT_EQ(QSize(int(*r.w), int(*r.h)), c[1]);
        EXPECT_EQ(r.scale, 100);
        EXPECT_EQ(r.bkclr, 0xEEEEEE);
    }
}

TEST_F(ObjectsMake, FiguresAreRefusedOnlyWhenSmallBothWays)
{
    board.state().pDrawMode = 2;
    // The limit is 20 on each axis and one side reaching it is enough, whatever the sign: (-30,
    // -5) is made because 30 passes, (19, 0) is refused because neither side does.
    struct Case {
        qint64 w, h;
        bool made;
    } cases[] = {{19, 200, true}, {19, 19, false}, {20, 19, true},
                 // Flat lines: short in one direction, nothing in the other.
                 {19, 0, false}, {0, -19, false}, {-19, 0, false}, {20, 0, true}, {0, 20, true},
                 {-30, -5, true}};
    for (const Case &c : cases) {
        const qint64 before = board.page().pDIcnt;
        ui->cautions.clear();
        board.objects().MakeFigure(100, 100, 100 + c.w, 100 + c.h);
        EXPECT_EQ(board.page().pDIcnt - before, c.made ? 1 : 0) << c.w << "x" << c.h;
        EXPECT_EQ(ui->cautions.size(), c.made ? 0 : 1);
    }
    // The last row was made, from (100, 100) to (70, 95), so the count points at it.
    const FigureRecord &f = board.page().pDItem[board.page().pDIcnt];
    EXPECT_EQ(f.kind, "lineTE");
    EXPECT_EQ(f.x2, 70); // drawn right to left: the direction stays
    EXPECT_EQ(f.pen, 1);
    EXPECT_EQ(f.color, 0);
    EXPECT_EQ(f.colorF, -1);
    EXPECT_EQ(f.selected, false);
}

TEST_F(ObjectsMake, OnlyRectanglesAndOvalsKeepAFill)
{
    for (const char *kind : {"line", "lineTE", "lineTB", "rect", "oval"}) {
        // Each kind is given the same fill 0x00FF00; for the three lines the maker must replace it
        // with -1, the value for no fill.
        board.objects().MakeFigure2(kind, 2, 0xFF, 0x00FF00, 0, 0, 50, 50, false, true);
        const bool fillable = QByteArray(kind) == "rect" || QByteArray(kind) == "oval";
        EXPECT_EQ(board.page().pDItem[board.page().pDIcnt].colorF, fillable ? 0x00FF00 : -1) << kind;
    }
}

TEST_F(ObjectsMake, ThePaletteGoesBackToNoToolWhenTheSettingAsks)
{
    board.state().pDrawMode = 4;
    view.tool = 4;
    gAppSettings().gPref[pref::FigureToolOnce] = 1;
    board.objects().MakeFigure(0, 0, 5, 5); // refused: the tool stays
    EXPECT_TRUE(view.toolsChosen.isEmpty());
    board.objects().MakeFigure(0, 0, 50, 50);
    EXPECT_EQ(view.toolsChosen, QList<qint64>{0});
    // The settings are reached through a global function and not through the board, so the value
    // is set to 0 before the test ends. The checks above are EXPECTs, which do not return early
    // and skip this line.
    gAppSettings().gPref[pref::FigureToolOnce] = 0;
}

TEST_F(ObjectsMake, UndoTakesBackTheLastMadeObject)
{
    addFigure("rect", 0, 0, 10, 10);
    board.page().pDItem[1].kind = "del";
    board.objects().MakeFigure2("oval", 1, 0, 0xFF, 10, 10, 60, 70, false, true);
    EXPECT_EQ(board.page().pDIcnt, 2); // a deleted slot is never reused
    const FigureRecords figures = board.page().pDItem;
    // The card is stored at (10 + 15, 20 + 25) = (25, 45). The scroll is left as it is, so a redo
    // that added it again would put the card at (40, 70) and fail the comparison.
    view.scroll = QPoint(15, 25);
    board.objects().MakeItem("text", 10, 20, 100, 50, 1, 0xFFFFFF, false, false, "文字", QByteArray(), QImage(), 0, QString(),
                   false, QString(), 0, true, std::nullopt);
    const ItemRecords items = board.page().pCItem;
    board.undoRedo(true);
    board.undoRedo(true);
    EXPECT_EQ(board.page().pDIcnt, 1);
    EXPECT_EQ(board.page().pCIcnt, 0);
    // The oval's slot is taken out of the list, not just marked: the filler and the deleted slot 1
    // remain.
    EXPECT_EQ(board.page().pDItem.size(), 2);
    // Redo makes them again under the same numbers, where they were, without new steps.
    board.undoRedo(false);
    board.undoRedo(false);
    EXPECT_EQ(board.page().pDItem, figures);
    EXPECT_EQ(board.page().pCItem, items);
    EXPECT_EQ(board.page().pUndoMax, 2);
}

TEST_F(ObjectsMake, AnUnboundedSheetGrowsAroundFiguresDrawnInAnyDirection)
{
    board.page().pPref[docpref::Paper] = 999;
    board.page().pPref[docpref::MinX] = 0;
    board.page().pPref[docpref::MinY] = 0;
    board.page().pPref[docpref::MaxX] = 600;
    board.page().pPref[docpref::MaxY] = 400;
    // The start (900, 700) lies beyond the maximum and the end (-50, -20) below the minimum, so
    // all four bounds must move, whichever end was drawn first.
    board.objects().MakeFigure2("rect", 1, 0, -1, 900, 700, -50, -20, false, true);
    EXPECT_EQ(board.page().pPref[docpref::MinX], -50);
    EXPECT_EQ(board.page().pPref[docpref::MinY], -20);
    EXPECT_EQ(board.page().pPref[docpref::MaxX], 900);
    EXPECT_EQ(board.page().pPref[docpref::MaxY], 700);
}

} // namespace
