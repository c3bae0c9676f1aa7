// The palette on screen: its column of cells, selecting, moving and deleting parts, the tips,
// the contextual menu and its scroll range.
#include "../clipsetfixture.h"

#include "parts/partentry.h"
#include "parts/widgets/containerparts.h"
#include "parts/widgets/partscanvas.h"
#include "support/testutil.h"

#include <QAccessible>
#include <QApplication>
#include <QPainter>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

namespace pinloft::test {
namespace {

// The palette pane is built over the inherited palette and filled with four text parts, so each
// test starts with one, two, three and four at display positions 1 to 4, none of them clicked yet.
struct PaletteView : ClipSetFixture {
    std::unique_ptr<ContainerParts> pane;

    // The inherited set-up runs first because the pane is built on its palette. The parts are
    // added after InitApp, so entriesChanged has to tell the pane about them before a test looks
    // at a cell.
    void SetUp() override
    {
        ClipSetFixture::SetUp();
        pane = std::make_unique<ContainerParts>(palette);
        pane->resize(115, 390);
        pane->show();
        pane->InitApp();
        for (const char *text : {"one", "two", "three", "four"})
            addPart(QStringLiteral("text"), QString::fromLatin1(text));
        pane->entriesChanged();
    }
    // Two lookups: pCId turns a display position into an entry number, and pCItem holds the
    // entries by that number. Both count from 1, and a move changes what a position yields.
    QString textAt(qint64 position) const { return partText(palette.pCItem[palette.pCId[position]].item); }
    // A press and a release at the middle of the cell of a display position.
    void click(qint64 position)
    {
        // Position 2 gives 5 + 50 + 15 = 70, which is 15 below the top of the second cell at 55.
        // The sum ignores scrolling, so it fits only an unscrolled pane.
        const qint64 y = 5 + 50 * (position - 1) + 15;
        pane->MouseDownItem(30, y, false);
        pane->MouseUp(30, y);
        pane->MouseMove(30, y);
    }
};

TEST_F(PaletteView, CellsHitTestsAndTips)
{
    // Cells at (10, 5 + 50 n); the caption gap and the edges are no cell.
    EXPECT_EQ(pane->ItemInclude(30, 60), 2);
    // The first cell starts at 5 and is 30 high, so 40 falls in the gap before the second cell at
    // 55. The answer 0 is free to mean no cell because positions count from 1.
    EXPECT_EQ(pane->ItemInclude(30, 40), 0);
    EXPECT_EQ(pane->ItemInclude(10, 60), 0);
    // Four steps of 50 from the offset 5 reach 205; the content runs one more step beyond the last
    // part.
    EXPECT_EQ(pane->contentHeight(), 255);
    EXPECT_EQ(pane->tipAt(30, 110), QStringLiteral("three"));
    EXPECT_TRUE(pane->tipAt(30, 140).isEmpty());

    click(2);
    EXPECT_TRUE(pane->pCidxFlg);
    EXPECT_EQ(pane->pCsel, 2);
    ASSERT_TRUE(pane->currentPart());
    EXPECT_EQ(partText(pane->currentPart()->item), QStringLiteral("two"));
    // Pressing empty canvas leaves no part current and none selected.
    pane->MouseMove(80, 300);
    // The point is right of the column and below the fourth cell, which starts at 155.
    pane->MouseDownItem(80, 300, false);
    pane->MouseUp(80, 300);
    EXPECT_FALSE(pane->currentPart());
    for (qint64 i = 1; i <= palette.pCIcnt; ++i)
        EXPECT_FALSE(partBool(palette.pCItem[i].selected));
}

// A press, armMove and a release in another cell together make a move. The part takes the position
// it is dropped on, and the parts in between close up by one.
TEST_F(PaletteView, MovingWithTheModifierReordersAndMarksChanged)
{
    // Adding the parts in the set-up left the flag set, so it is cleared here; otherwise the last
    // check would pass without any move.
    palette.pChanged = false;
    click(1);
    // The pointer rests on the selected part: a press arms the move, the release drops it.
    pane->MouseMove(30, 20);
    ASSERT_TRUE(pane->MouseDownItem(30, 20, false));
    pane->armMove();
    // The release is at 5 + 100 + 15 = 120, inside the third cell, so part one goes from position
    // 1 to 3.
    pane->MouseUp(30, 5 + 50 * 2 + 15);
    EXPECT_EQ(textAt(1), QStringLiteral("two"));
    EXPECT_EQ(textAt(2), QStringLiteral("three"));
    EXPECT_EQ(textAt(3), QStringLiteral("one"));
    EXPECT_TRUE(palette.pChanged);
}

TEST_F(PaletteView, DeleteAsksAndCloseTheGap)
{
    click(2);
    EXPECT_EQ(pane->contextMenuCaptions(), (QStringList{"削除...", "編集..."}));
    // Answers are queued before the action, because the question is asked and answered while the
    // action runs.
    ui->cautionAnswers.push_back(CautionCancel);
    pane->ContextualMenuAction(QStringLiteral("削除..."));
    EXPECT_EQ(partKind(palette.pCItem[2]), QStringLiteral("text"));

    palette.pChanged = false;
    click(2);
    ui->cautionAnswers.push_back(CautionAction);
    pane->ContextualMenuAction(QStringLiteral("削除..."));
    // The cancelled attempt asked the first question, so the second one is at index 1. The
    // assertion stops the test before that index could be out of range.
    ASSERT_EQ(ui->cautions.size(), 2);
    EXPECT_EQ(ui->cautions[1].message, QStringLiteral("本当に削除しますか？"));
    // Deleting marks the entry as del and leaves it under its number, so the other entries keep
    // theirs: number 3 is still found although it now shows at position 2.
    EXPECT_EQ(partKind(palette.pCItem[2]), QStringLiteral("del"));
    EXPECT_TRUE(palette.pChanged);
    // The third part moves up into the freed cell; a drop naming the deleted part finds none.
    EXPECT_EQ(pane->tipAt(30, 60), QStringLiteral("three"));
    EXPECT_FALSE(pane->partByNumber(2));
    EXPECT_TRUE(pane->partByNumber(3));

    pane->MouseMove(80, 300);
    pane->MouseDownItem(80, 300, false);
    EXPECT_EQ(pane->contextMenuCaptions(), (QStringList{"設定...", "-", "開く...", "別名で保存..."}));
}

// The flag pChanged decides whether opening asks first. The test clears it by each way of saving,
// then opens again to see that no question comes.
TEST_F(PaletteView, EverySuccessfulSaveLeavesNothingUnsaved)
{
    QTemporaryDir dir;
    const QString mine = dir.filePath(QStringLiteral("Mine.fnkds"));
    ASSERT_TRUE(palette.pChanged);
    chooserAnswers.push_back(mine);
    pane->ContextualMenuAction(QStringLiteral("別名で保存..."));
    ASSERT_TRUE(QFileInfo(mine).isDir());
    EXPECT_FALSE(palette.pChanged);
    // Opening asks nothing: no change would be lost.
    chooserAnswers.push_back(mine);
    pane->ContextualMenuAction(QStringLiteral("開く..."));
    EXPECT_TRUE(ui->cautions.isEmpty());
    EXPECT_EQ(palette.pDoc, mine);

    // The quit's save of a changed palette clears the flag as well.
    addPart(QStringLiteral("text"), QStringLiteral("five"));
    // No chooser answer is queued for this save: it goes to the document already open. The count
    // of 5 after opening it again shows that the fifth part was written.
    pane->CloseWin();
    EXPECT_FALSE(palette.pChanged);
    chooserAnswers.push_back(mine);
    pane->ContextualMenuAction(QStringLiteral("開く..."));
    EXPECT_TRUE(ui->cautions.isEmpty());
    EXPECT_EQ(palette.pCIcnt, 5);

    // An unsaved change is still guarded.
    addPart(QStringLiteral("text"), QStringLiteral("six"));
    chooserAnswers.push_back(mine);
    ui->cautionAnswers.push_back(CautionCancel);
    pane->ContextualMenuAction(QStringLiteral("開く..."));
    ASSERT_EQ(ui->cautions.size(), 1);
    EXPECT_EQ(ui->cautions[0].message, QStringLiteral("拡張クリップボードの変更は保存されていません。"));
}

TEST_F(PaletteView, AnOlderClipSetOpenedLaterShowsThumbnailsAtOnce)
{
    QTemporaryDir dir;
    const QString older = dir.filePath(QStringLiteral("Old.fnkd"));
    ASSERT_TRUE(writeFile(older + QStringLiteral("/Fennik"), olderStream("older text")));
    // With the flag still set from the set-up, opening would ask about unsaved changes first.
    palette.pChanged = false;
    chooserAnswers.push_back(older);
    pane->ContextualMenuAction(QStringLiteral("開く..."));
    ASSERT_EQ(palette.pCIcnt, 1);
    ASSERT_TRUE(palette.pCItem[1].thumb);
    EXPECT_EQ(palette.pCItem[1].thumb->size(), QSize(40, 30));

    // The cell shows the entry's face on its white background, not the grey of a missing
    // thumbnail.
    QImage drawn(pane->CanvasBack()->size(), QImage::Format_ARGB32);
    QPainter g(&drawn);
    pane->DrawCanvas(g);
    g.end();
    // The sampled point is 38 of 40 across and 2 of 30 down, near the top right corner of the
    // first cell's thumbnail.
    EXPECT_NE(drawn.pixelColor(10 + 38, 5 + 2), QColor(Qt::lightGray));
}

TEST_F(PaletteView, ScreenReadersHearAListAndTheFocusedPaletteShowsIt)
{
    QWidget *view = pane->CanvasBack();
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(view);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->role(), QAccessible::List);
    EXPECT_EQ(face->text(QAccessible::Name), QStringLiteral("拡張クリップボード"));

    const QColor highlight = view->palette().color(QPalette::Highlight);
    // Grabs the view anew on each call, so it sees the focus of that moment. One pixel inside the
    // left and right edges must both have the highlight colour at half height.
    const auto framed = [&] {
        const QImage shot = view->grab().toImage();
        return shot.pixelColor(1, shot.height() / 2) == highlight
               && shot.pixelColor(shot.width() - 2, shot.height() / 2) == highlight;
    };
    EXPECT_FALSE(framed());
    pane->window()->activateWindow();
    view->setFocus(Qt::OtherFocusReason);
    // Window activation may arrive only after the event loop has run, so the focus is waited for.
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->hasFocus(); }));
    EXPECT_TRUE(framed());
    view->clearFocus();
    EXPECT_FALSE(framed());
}

TEST_F(PaletteView, EitherDeleteKeyAsksAndDeletesTheSelectedPart)
{
    // A click gives the palette the keys; nothing selected, the keys ask nothing.
    EXPECT_EQ(pane->CanvasBack()->focusPolicy(), Qt::ClickFocus);
    QTest::keyClick(pane->CanvasBack(), Qt::Key_Delete);
    EXPECT_TRUE(ui->cautions.isEmpty());
    const struct {
        Qt::Key key;
        qint64 position;
        CautionAnswer answer;
        bool deleted;
    } cases[] = {
        {Qt::Key_Delete, 2, CautionCancel, false},
        {Qt::Key_Delete, 2, CautionAction, true},
        {Qt::Key_Backspace, 1, CautionAction, true},
    };
    // The cases run in order on one palette: the cancelled delete leaves the part for the second
    // case, and the third deletes from what remains.
    for (const auto &c : cases) {
        click(c.position);
        // The number is read before the key is sent, since after a delete the same position stands
        // for another part.
        const qint64 number = palette.pCId[c.position];
        ui->cautionAnswers.push_back(c.answer);
        QTest::keyClick(pane->CanvasBack(), c.key);
        EXPECT_EQ(ui->cautions.last().message, QStringLiteral("本当に削除しますか？"));
        EXPECT_EQ(partKind(palette.pCItem[number]) == u"del", c.deleted) << c.key;
    }
    EXPECT_EQ(ui->cautions.size(), 3);
    click(1);
    QTest::keyClick(pane->CanvasBack(), Qt::Key_A);
    EXPECT_EQ(ui->cautions.size(), 3) << "other keys ask nothing";
}

TEST_F(PaletteView, ScrollRangeFollowsTheContent)
{
    pane->resize(115, 100);
    // Content 255 in a canvas of 100.
    EXPECT_TRUE(pane->ScrollBarV()->isEnabled());
    // The maximum is the content less the visible height: 255 - 100 = 155.
    EXPECT_EQ(pane->ScrollBarV()->maximum(), 155);
    pane->ScrollBarV()->setValue(50);
    EXPECT_EQ(pane->pScrY(), 50);
    // Scrolled by 50, the canvas height 10 is 60 in the content, inside the second cell.
    EXPECT_EQ(pane->tipAt(30, 10), QStringLiteral("two"));
    pane->resize(115, 400);
    EXPECT_FALSE(pane->ScrollBarV()->isEnabled());
    // Once everything fits, the old offset of 50 must go back to 0, or the first part would stay
    // out of view.
    EXPECT_EQ(pane->pScrY(), 0);
}

TEST_F(PaletteView, FineWheelsAndTouchpadsScroll)
{
    // Content 255 in a canvas of 100: up to 155 pixels to scroll.
    pane->resize(115, 100);
    struct Turn {
        QPoint pixels;
        QPoint angle;
    };
    struct Case {
        const char *what;
        QList<Turn> turns;
        int offset;
    };
    // A notch of 120 moves 9 pixels. An eighth of it is 1.125, so fractions must be carried over:
    // rounding each step to 1 would end at 8. Where pixels are given they count instead of the
    // angle: 25 + 12 = 37, and 25 - 10 = 15.
    const Case cases[] = {
        {"a notch towards the user", {{{}, {0, -120}}}, 9},
        {"a notch away from the user", {{{}, {0, 120}}}, 0},
        {"three thirds of a notch", {{{}, {0, -40}}, {{}, {0, -40}}, {{}, {0, -40}}}, 9},
        {"eight eighths of a notch", QList<Turn>(8, Turn{{}, {0, -15}}), 9},
        {"touchpad pixels", {{{0, -25}, {0, -30}}, {{0, -12}, {0, -14}}}, 37},
        {"touchpad pixels back up", {{{0, -25}, {0, -30}}, {{0, 10}, {0, 12}}}, 15},
    };
    for (QWidget *target : {static_cast<QWidget *>(pane->CanvasBack()), static_cast<QWidget *>(pane->ScrollBarV())}) {
        for (const Case &c : cases) {
            // Each case starts from the top, which also makes the turn away from the user stop at
            // 0.
            pane->ScrollBarV()->setValue(0);
            for (const Turn &t : c.turns) {
                const QPointF at(target->width() / 2.0, target->height() / 2.0);
                QWheelEvent wheel(at, target->mapToGlobal(at), t.pixels, t.angle, Qt::NoButton, Qt::NoModifier,
                                  Qt::NoScrollPhase, false);
                QApplication::sendEvent(target, &wheel);
            }
            EXPECT_EQ(pane->pScrY(), c.offset) << c.what << " over " << target->objectName().toStdString();
        }
    }
}

} // namespace
} // namespace pinloft::test
