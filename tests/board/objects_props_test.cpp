// Settings, deletion, background colour and fitted size of one object, each one undo step
// that undo and redo walk back and forth; and drops.
#include "objectsfixture.h"

#include "document/page/linkresolve.h"

#include <QMimeData>
#include <QUrl>

using namespace pinloft;
using namespace pinloft::test;

namespace {

class ObjectsProps : public ObjectsTest
{
protected:
    // Runs the change, then undo and redo, checking the records on each side.
    template <typename Change>
    void roundTrip(Change &&change)
    {
        // These are copies, so the change writes to the page and not to them. Whatever a test sets
        // on the records by hand before the call belongs to the state that undo must restore.
        const ItemRecords itemsBefore = board.page().pCItem;
        const FigureRecords figuresBefore = board.page().pDItem;
        const qint64 stepsBefore = steps();
        change();
        // A failed ASSERT leaves roundTrip only, and the calling test goes on. The change must
        // have recorded exactly one step, or the single undo below would not reach the state
        // before it.
        ASSERT_EQ(steps(), stepsBefore + 1);
        const ItemRecords itemsAfter = board.page().pCItem;
        const FigureRecords figuresAfter = board.page().pDItem;
        // Without this, a change that records a step but alters nothing would pass the comparisons
        // below.
        EXPECT_TRUE(itemsAfter != itemsBefore || figuresAfter != figuresBefore);
        board.undoRedo(true);
        EXPECT_EQ(board.page().pCItem, itemsBefore);
        EXPECT_EQ(board.page().pDItem, figuresBefore);
        board.undoRedo(false);
        EXPECT_EQ(board.page().pCItem, itemsAfter);
        EXPECT_EQ(board.page().pDItem, figuresAfter);
        EXPECT_EQ(steps(), stepsBefore + 1);
    }
};

TEST_F(ObjectsProps, DeletingAndRecolouringAreUndoable)
{
    const qint64 n = addCard(QStringLiteral("c"), 10, 10);
    const qint64 f = addFigure("oval", 0, 0, 40, 40);
    current(n);
    currentFigure(f);
    roundTrip([&] { board.objects().ItemDelete(); });
    roundTrip([&] { board.objects().FigureDelete(); });
    // roundTrip ends on a redo, so both objects are deleted at this point. Two undos bring back
    // first the oval, then the card that the next change recolours.
    board.undoRedo(true);
    board.undoRedo(true);
    // The chooser's answer has to be queued before the call that asks for it. This one carries no
    // valid colour and is stored as -1.
    ui->colourAnswers.push_back(ColourAnswer{true, true, QColor()});
    roundTrip([&] { board.objects().ItemBkClr(); });
    EXPECT_EQ(board.page().pCItem[n].bkclr, -1);
    EXPECT_TRUE(ui->colourRequests.last().allowTransparent); // offered for text cards only
    // A cancelled chooser changes nothing.
    const qint64 before = steps();
    board.objects().ItemBkClr();
    EXPECT_EQ(steps(), before);
}

TEST_F(ObjectsProps, FittingRoundsAppliesTheMinimumAndRefusesCardsWithoutAPicture)
{
    const qint64 n = addCard(AttributedString(QString()), 10, 10, 50, 50, 0, "pict");
    // The picture size times the scale is rounded with halves going up, then raised to the minimum
    // of 20 on each side: 333 x 201 at 50 gives 166.5 x 100.5, stored as 167 x 101, and 10 x 300
    // becomes 20 x 300. Each row gives a size other than the one before, as roundTrip needs a
    // visible change.
    struct Case {
        QSize picture;
        qint64 scale;
        QSize fitted;
    } cases[] = {{{640, 480}, 100, {640, 480}}, {{333, 201}, 50, {167, 101}}, {{10, 300}, 100, {20, 300}},
                 {{30, 30}, 200, {60, 60}}};
    current(n);
    for (const Case &c : cases) {
        board.page().pCItem[n].setPict(QImage(c.picture, QImage::Format_RGB32));
        board.page().pCItem[n].scale = c.scale;
        roundTrip([&] { board.objects().ItemSizeFit(); });
        EXPECT_EQ(QSize(int(*board.page().pCItem[n].w), int(*board.page().pCItem[n].h)), c.fitted);
        EXPECT_EQ(board.page().pCItem[n].x, 10);
    }
    // Two refusals, both without a step: a picture kind that has no picture beeps, a kind that
    // does not take one gets the message.
    board.page().pCItem[n].kind = "pictFile";
    board.page().pCItem[n].setPict(std::nullopt);
    const qint64 before = steps();
    board.objects().ItemSizeFit();
    EXPECT_EQ(ui->beeps, 1);
    board.page().pCItem[n].kind = "textFile";
    board.objects().ItemSizeFit();
    ASSERT_EQ(ui->cautions.size(), 1);
    EXPECT_EQ(ui->cautions[0].message, "このアイテムは処理できません。");
    EXPECT_EQ(steps(), before);
}

TEST_F(ObjectsProps, ItemSettingsWriteOnlyTheKeysOfTheKindAndClampTheSize)
{
    const qint64 n = addCard(QStringLiteral("t"), 10, 10);
    // The form does not show this 7 as it is but as 1, while the 2 applied below is stored
    // unchanged.
    board.page().pCItem[n].uflg = 7;
    current(n);
    std::optional<ItemPrefForm> form = board.objects().ItemPrefFill();
    ASSERT_TRUE(form);
    EXPECT_EQ(form->kindLine, "種別 : テキスト");
    EXPECT_EQ(form->page, 1);
    EXPECT_EQ(form->pUflg, 1); // shown as vertical text
    form->pW = 5;
    form->pH = 90;
    form->pUflg = 2;
    form->pIndex = 3;
    // A text card has no encoding key, so filling this in shows that applying the form skips a
    // field that does not belong to the kind.
    form->pEnc = 2;
    roundTrip([&] { board.objects().ItemPrefApply(*form); });
    const ItemRecord &r = board.page().pCItem[n];
    // 5 is raised to the minimum width of 20; 90 is above the minimum height and stays.
    EXPECT_EQ(r.w, 20);
    EXPECT_EQ(r.h, 90);
    EXPECT_EQ(r.uflg, 2);
    EXPECT_FALSE(r.scale.has_value());
    EXPECT_FALSE(r.enco.has_value());
    EXPECT_FALSE(r.path.has_value());
}

TEST_F(ObjectsProps, ANewLinkTargetIsStoredOnceAndReadOnce)
{
    const QString a = file("a.txt", "A");
    const QString b = file("b.txt", "B");
    const qint64 n = addCard(AttributedString(QStringLiteral("A")), 10, 10, 100, 50, 0, "textFile");
    board.page().pCItem[n].path = linkStoredPath(a);
    board.page().pCItem[n].enco = "auto";
    board.page().pCItem[n].itemA.reset();
    current(n);
    std::optional<ItemPrefForm> form = board.objects().ItemPrefFill();
    ASSERT_TRUE(form);
    EXPECT_EQ(form->page, 3);
    EXPECT_EQ(form->shownPath, a);
    // The detour through "/./" has to be gone from the stored path, which is compared with the
    // plain b.
    form->pPath = dir.path() + "/./b.txt";
    // Path and text change in one step, so one undo brings back the old target together with its
    // content.
    roundTrip([&] { board.objects().ItemPrefApply(*form); });
    EXPECT_EQ(board.page().pCItem[n].path, b);
    EXPECT_EQ(board.page().pCItem[n].item, "B");
    EXPECT_FALSE(board.page().pCItem[n].scale.has_value());
}

TEST_F(ObjectsProps, ALineKeepsNoFillAfterItsSettings)
{
    const qint64 f = addFigure("line", 10, 10, 100, 100);
    board.page().pDItem[f].pen = 1;
    board.page().pDItem[f].color = 0;
    board.page().pDItem[f].colorF = -1;
    currentFigure(f);
    std::optional<FigurePrefForm> form = board.objects().FigurePrefFill();
    ASSERT_TRUE(form);
    EXPECT_EQ(form->pKind, 1);
    EXPECT_TRUE(form->lineTypeEnabled);
    EXPECT_FALSE(form->offerNoPen);
    form->pKind = 3;
    form->pColorF = 0; // what a dialog that never showed the fill chip would leave
    form->pPen = 3;
    roundTrip([&] { board.objects().FigurePrefApply(*form); });
    EXPECT_EQ(board.page().pDItem[f].kind, "lineTB");
    EXPECT_EQ(board.page().pDItem[f].colorF, -1);
    EXPECT_EQ(board.page().pDItem[f].pen, 3);
}

TEST_F(ObjectsProps, FigureSettingsRefuseWhatTheDialogRefuses)
{
    FigurePrefForm form;
    form.pLimX = form.pLimY = 20;
    form.pPen = 1;
    // 10 x 5 is refused because both sides are below the limit of 20; 0 x 200 is not. A pen of 0
    // is refused with no fill, as nothing would be drawn, and accepted with the fill 0xFF.
    struct Case {
        qint64 x1, y1, x2, y2, pen, fill;
        bool refused;
    } cases[] = {{100, 100, 110, 105, 1, -1, true},
                 {100, 100, 100, 300, 1, -1, false},
                 {0, 0, 50, 50, 0, -1, true},
                 {0, 0, 50, 50, 0, 0xFF, false}};
    for (const Case &c : cases) {
        form.pX1 = c.x1, form.pY1 = c.y1, form.pX2 = c.x2, form.pY2 = c.y2, form.pPen = c.pen, form.pColorF = c.fill;
        EXPECT_EQ(!figurePrefRefusal(form).isEmpty(), c.refused);
    }
}

TEST_F(ObjectsProps, DropsGoToTheOperationOfWhatTheyCarry)
{
    const QString t1 = file("1.txt", "one");
    const QString t2 = file("2.txt", "two");
    const QString p = picture("3.png", 30, 30);
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(t1), QUrl::fromLocalFile(t2), QUrl::fromLocalFile(p)});
    board.clipboard().Event_DropObject(boardDragItems(files), 10, 10);
    ASSERT_EQ(board.page().pCIcnt, 3);
    EXPECT_EQ(board.page().pCItem[1].item, "one");
    EXPECT_EQ(board.page().pCItem[2].item, "two");
    EXPECT_EQ(board.page().pCItem[3].kind, "pictFile");
    EXPECT_EQ(steps(), 1) << "one drop, one step";

    // Text from elsewhere is text, marker or not: beside no card being edited it makes
    // nothing, and no palette entry is fetched for it.
    QMimeData text;
    text.setText("see from_Fennik_of_Pinloft:2 here");
    board.clipboard().Event_DropObject(boardDragItems(text), 10, 10);
    EXPECT_EQ(board.page().pCIcnt, 3);
    EXPECT_EQ(steps(), 1);

    // The palette's own data names an entry, and only a well-formed one.
    struct Case {
        QByteArray data;
        std::optional<qint64> entry;
    } cases[] = {{"from_Fennik_of_Pinloft:2", 2}, {"from_Fennik_of_Pinloft:0", {}},
                 {"from_Fennik_of_Pinloft:-4", {}}, {"from_Fennik_of_Pinloft:99999999999", {}},
                 {"from_Fennik_of_Pinloft:x", {}}};
    // An entry number has to be above 0 and within range: 99999999999 would fit a qint64 but is
    // still refused.
    for (const Case &c : cases) {
        QMimeData palette;
        palette.setData(kFennikMimeType, c.data);
        const QList<BoardDragItem> items = boardDragItems(palette);
        // An empty list and an item without an entry both count as no entry here.
        EXPECT_EQ(items.isEmpty() ? std::nullopt : items[0].fennikEntry, c.entry) << c.data.toStdString();
    }

    // Whole view and list: one message, nothing made.
    showView(board, ViewList);
    ui->cautions.clear();
    // The same three files are dropped again, but the refusal covers the drop as a whole, hence
    // one message and not three.
    board.clipboard().Event_DropObject(boardDragItems(files), 10, 10);
    EXPECT_EQ(ui->cautions.size(), 1);
    EXPECT_EQ(board.page().pCIcnt, 3);
}

} // namespace
