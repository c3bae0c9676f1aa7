/*
 * Drives the binder's view through the calls a window would make, with a test host that gives the
 * canvas size and sheet answers and records cursor, scroll range, status and opened paths. A press
 * selects an entry, a move over it and a second press start a drag, and the release commits a new
 * order when it hits another entry. Edits go on to the contents and its journal, so the cases
 * check model, menus and folder together. Answers to questions and sheets are queued before the
 * call that asks.
 */
#include "binderviewhost.h"

#include "platform/nativename.h"
#include "binder/binderscan.h"
#include "common/conversions.h"
#include "support/testutil.h"

#include <QFile>
#include <QImage>
#include <QPainter>

#include <sys/stat.h>

using namespace pinloft;
using pinloft::test::BinderViewFixture;

namespace {

class BinderView_ : public BinderViewFixture {};

TEST_F(BinderView_, OpeningLaysTheDocumentsOutInTheirPreviewSizes)
{
    open(4);
    EXPECT_EQ(shownNames(), (QStringList{"書類01.pnlds", "書類02.pnlds", "書類03.pnlds", "書類04.pnlds"}));
    const BinderModel &m = view.model();
    // The places follow from the sizes: columns are 119 + 5 = 124 apart, so the third starts at 5
    // + 2 * 124 = 253, and rows are 168 + 20 = 188 apart, so the fourth entry starts the second
    // row at 5 + 188 = 193.
    EXPECT_EQ(m.at(1).w, 119);
    EXPECT_EQ(m.at(1).h, 168);
    EXPECT_EQ(QPoint(int(m.at(3).x), int(m.at(3).y)), QPoint(253, 5));
    EXPECT_EQ(QPoint(int(m.at(4).x), int(m.at(4).y)), QPoint(5, 193));
    EXPECT_TRUE(view.pEb);
    EXPECT_EQ(host.captionRow, 0);
    EXPECT_FALSE(host.range.enabled); // 193 + 168 + 20 fits 552
    EXPECT_TRUE(ui->cautions.isEmpty());
    EXPECT_EQ(view.thumbnails.reads(), 0); // nothing is read before it is drawn
}

TEST_F(BinderView_, AFolderWithoutDocumentsSaysSoAndStaysUsable)
{
    view.InitApp();
    ASSERT_EQ(ui->cautions.size(), 1);
    EXPECT_EQ(ui->cautions[0].message, "Pinloft書類がありません。");
    EXPECT_TRUE(view.pEb);
    EXPECT_TRUE(view.CanvasBack_ConstructContextualMenu().isEmpty());
    EXPECT_FALSE(view.Event_MouseDown(50, 50, false));
}

TEST_F(BinderView_, DraggingTheThirdOntoTheFirstReordersWithOneUndoStep)
{
    open(5);
    drag(3, 1);
    EXPECT_EQ(view.model().pCId, (QList<qint64>{0, 3, 1, 2, 4, 5}));
    EXPECT_EQ(shownNames().first(), "書類03.pnlds");
    EXPECT_TRUE(view.contents.pChanged);
    EXPECT_TRUE(view.model().pChanged2);
    EXPECT_EQ(host.statuses.last(), true);
    EXPECT_EQ(view.contents.journal.pUndoPosNew, 1);
    // The grid follows the new order, and the dragged entry stays selected at its new place.
    EXPECT_EQ(view.model().at(1).x, 5);
    EXPECT_TRUE(view.model().at(1).selected);
    EXPECT_FALSE(view.outline());

    EXPECT_EQ(view.EnableMenuItemsBinder().contains("EditUndo"), true);
    view.ActionMenuBinder("EditUndo");
    // One undo brings back the whole order and empties the undo side, which shows that the drag
    // was recorded as a single step.
    EXPECT_EQ(view.model().pCId, (QList<qint64>{0, 1, 2, 3, 4, 5}));
    EXPECT_FALSE(view.model().pChanged2);
    EXPECT_FALSE(view.EnableMenuItemsBinder().contains("EditUndo"));
    EXPECT_TRUE(view.EnableMenuItemsBinder().contains("EditRedo"));
    view.ActionMenuBinder("EditRedo");
    EXPECT_EQ(view.model().pCId, (QList<qint64>{0, 3, 1, 2, 4, 5}));
    EXPECT_TRUE(view.model().pChanged2);
}

TEST_F(BinderView_, ADropThatHitsNoOtherEntryCommitsNothing)
{
    open(4);
    struct Case {
        const char *where;
        QPoint release;
    };
    const BinderModel &m = view.model();
    // The releases probe the limits of a hit: the gap is 2 pixels right of a box, the caption 8
    // pixels below one, and the left edge itself does not count as inside.
    const Case cases[] = {
        {"on its own box", centre(2)},
        {"in the gap", QPoint(int(m.at(2).x + m.at(2).w + 2), 40)},
        {"on a caption", QPoint(int(m.at(1).x + 20), int(m.at(1).y + m.at(1).h + 8))},
        {"on a box edge", QPoint(int(m.at(3).x), 40)},
        {"outside the grid", QPoint(450, 540)},
    };
    for (const Case &c : cases) {
        const QPoint a = centre(2);
        // The first press only selects. The move tells the view that the pointer is over the
        // entry, and only then does a press return true and begin a drag.
        view.Event_MouseDown(a.x(), a.y(), false);
        view.Event_MouseMove(a.x(), a.y());
        ASSERT_TRUE(view.Event_MouseDown(a.x(), a.y(), false)) << c.where;
        view.Event_MouseDrag(c.release.x(), c.release.y());
        view.Event_MouseDrag(c.release.x(), c.release.y());
        // The outline proves that a drag was under way; without one, an unchanged order would show
        // nothing.
        EXPECT_TRUE(view.outline()) << c.where;
        view.Event_MouseUp(c.release.x(), c.release.y());
        EXPECT_EQ(view.model().pCId, (QList<qint64>{0, 1, 2, 3, 4})) << c.where;
        EXPECT_EQ(view.contents.journal.pUndoPosNew, 0) << c.where;
        EXPECT_FALSE(view.contents.pChanged) << c.where;
        view.Event_MouseMove(450, 540);
    }
}

TEST_F(BinderView_, ThePressThatSelectsDoesNotDragAndAMissClearsTheSelection)
{
    open(3);
    const QPoint a = centre(1);
    EXPECT_FALSE(view.Event_MouseDown(a.x(), a.y(), false));
    EXPECT_TRUE(view.model().at(1).selected);
    EXPECT_TRUE(view.EnableMenuItemsBinder().contains("BindDel"));
    view.Event_MouseMove(a.x(), a.y());
    EXPECT_EQ(host.cursor, BinderCursor::OpenHand);
    EXPECT_TRUE(view.Event_MouseDown(a.x(), a.y(), false));
    EXPECT_EQ(host.cursor, BinderCursor::ClosedHand);
    view.Event_MouseUp(a.x(), a.y());
    view.Event_MouseMove(440, 500);
    EXPECT_EQ(host.cursor, BinderCursor::Arrow);
    EXPECT_FALSE(view.Event_MouseDown(440, 500, false));
    EXPECT_FALSE(view.model().at(1).selected);
    EXPECT_FALSE(view.EnableMenuItemsBinder().contains("BindOpen"));
}

TEST_F(BinderView_, ContextualRowsActOnTheClickedThumbnail)
{
    open(3);
    // Entry 1 selected, then a contextual press on entry 3 that the pointer does not rest on.
    const QPoint first = centre(1);
    view.Event_MouseDown(first.x(), first.y(), false);
    const QPoint third = centre(3);
    view.Event_MouseMove(third.x(), third.y());
    // The third argument marks a contextual press. It makes entry 3 the target of the menu
    // although entry 1 was selected, so the deletion below falls on 3.
    view.Event_MouseDown(third.x(), third.y(), true);
    EXPECT_EQ(view.CanvasBack_ConstructContextualMenu(),
              (QStringList{"開く", "-", "削除...", "変更..."}));
    // Rows are carried out by their text. Deletion changes the kind to del, and the entry keeps
    // its place in the model.
    view.CanvasBack_ContextualMenuAction("削除...");
    EXPECT_EQ(view.model().at(3).kind, "del");
    EXPECT_EQ(view.model().at(1).kind, "doc");
    // Over an empty part of the grid there is no menu.
    view.Event_MouseMove(440, 500);
    view.Event_MouseDown(440, 500, true);
    EXPECT_TRUE(view.CanvasBack_ConstructContextualMenu().isEmpty());
}

TEST_F(BinderView_, OpeningADocumentGoesToTheWindowOrSaysItIsGone)
{
    open(2);
    const QPoint b = centre(2);
    view.CanvasBack_DoubleClick(b.x(), b.y());
    EXPECT_EQ(host.opened, QStringList{dir.filePath("書類02.pnlds")});
    EXPECT_EQ(host.cursor, BinderCursor::Arrow);
    view.CanvasBack_DoubleClick(440, 500); // beside every thumbnail
    EXPECT_EQ(host.opened.size(), 1);

    // Documents are folders, so this one is removed with its contents. The model still lists it,
    // and the loss is noticed only when it is to be opened.
    ASSERT_TRUE(QDir(dir.filePath("書類01.pnlds")).removeRecursively());
    const QPoint a = centre(1);
    view.Event_MouseDown(a.x(), a.y(), false);
    view.Event_MouseMove(440, 500); // the pointer leaves: the command finds the selection
    view.ActionMenuBinder("BindOpen");
    EXPECT_EQ(host.opened.size(), 1);
    ASSERT_EQ(ui->cautions.size(), 1);
    EXPECT_EQ(ui->cautions[0].message, "リンク先が見つかりません。");
}

TEST_F(BinderView_, ReloadAndCloseAskWhenChangesArePending)
{
    open(3);
    drag(2, 1);
    ASSERT_TRUE(view.contents.pChanged);
    ui->cautionAnswers = {CautionCancel};
    EXPECT_FALSE(view.Reload());
    EXPECT_EQ(view.model().pCId, (QList<qint64>{0, 2, 1, 3}));

    ui->cautionAnswers = {CautionCancel};
    // CloseWin answers the other way round from Reload: true keeps the window open, here because
    // the question was cancelled.
    EXPECT_TRUE(view.CloseWin(QRect(0, 0, 685, 590)));
    EXPECT_TRUE(view.contents.pChanged);

    // "保存しない": the folder is read again as it is; nothing is pending any more, and the
    // current entry of before names nothing.
    ui->cautionAnswers = {CautionAlternate};
    EXPECT_TRUE(view.Reload());
    EXPECT_EQ(view.model().pCId, (QList<qint64>{0, 1, 2, 3}));
    EXPECT_FALSE(view.contents.pChanged);
    EXPECT_EQ(view.model().pCidx, 0);
    EXPECT_FALSE(view.pointer.pCidxFlg);
    EXPECT_FALSE(view.EnableMenuItemsBinder().contains("BindDel"));
    EXPECT_EQ(ui->cautions.size(), 3);
    EXPECT_EQ(ui->cautions[0].message, "「B」フォルダは編集されています。保存しますか？");

    // Nothing pending: the reload asks nothing.
    EXPECT_TRUE(view.Reload());
    EXPECT_EQ(ui->cautions.size(), 3);
}

TEST_F(BinderView_, SavingAfterADragRenumbersTheFolderInTheNewOrder)
{
    open(3);
    // Taken before the save, because the renumbering gives the documents new names; afterwards the
    // colour of a pixel tells which one is which.
    const QImage third = gBinderPreview(dir.filePath("書類03.pnlds"));
    drag(3, 1);
    ui->cautionAnswers = {CautionAction}; // "連番化"
    view.ActionMenuBinder("FileSave");
    EXPECT_EQ(dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name),
              (QStringList{"0001.pnlds", "0002.pnlds", "0003.pnlds"}));
    EXPECT_FALSE(view.contents.pChanged);
    // The old third document is first now: its preview shows its colour.
    EXPECT_EQ(gBinderPreview(dir.filePath("0001.pnlds")).pixel(60, 80), third.pixel(60, 80));
    EXPECT_NE(gBinderPreview(dir.filePath("0002.pnlds")).pixel(60, 80), third.pixel(60, 80));
}

TEST_F(BinderView_, AResizeReflowsWithoutMarkingTheSettingsChanged)
{
    open(4);
    // At 250 pixels the entries stand one below the other, so four rows give a range of 4 * 188 +
    // 5 - 300 = 457. Reflowing is no edit, so neither change flag may be set.
    host.canvas = QSize(250, 300);
    view.Event_Resized();
    EXPECT_EQ(view.model().at(2).y, 193);
    EXPECT_TRUE(host.range.enabled);
    EXPECT_EQ(host.range.maximum, 4 * 188 + 5 - 300);
    EXPECT_FALSE(view.contents.pChanged3);
    EXPECT_FALSE(view.contents.pChanged);
}

TEST_F(BinderView_, WheelAndScrollBarMoveTheGridWithinItsRange)
{
    open(12);
    host.canvas = QSize(463, 300);
    view.Event_Resized();
    ASSERT_TRUE(view.scroll.enabled);
    // One wheel step is 9 pixels. Three steps back from 9 would give -18 and stop at 0; later, two
    // steps from 120 give 138.
    view.CanvasBack_MouseWheel(1);
    EXPECT_EQ(view.pScrY, 9);
    EXPECT_EQ(host.scrollValue, 9);
    view.CanvasBack_MouseWheel(-3);
    EXPECT_EQ(view.pScrY, 0);
    view.ScrollBarV_ValueChanged(120);
    EXPECT_EQ(view.pScrY, 120);
    // This preference makes the canvas ignore the wheel, while the scroll bar's own handler still
    // takes it.
    gAppSettings().gPref[pref::WheelOnScrollBarOnly] = 1;
    view.CanvasBack_MouseWheel(2);
    EXPECT_EQ(view.pScrY, 120);
    view.ScrollBarV_MouseWheel(2);
    EXPECT_EQ(view.pScrY, 138);
    view.ScrollBarV_MouseWheel(10000);
    EXPECT_EQ(view.pScrY, view.scroll.maximum);
}

TEST_F(BinderView_, DraggingAtTheEdgesScrollsByFivePixels)
{
    open(12);
    host.canvas = QSize(463, 300);
    view.Event_Resized();
    const QPoint a = centre(1);
    view.Event_MouseDown(a.x(), a.y(), false);
    view.Event_MouseMove(a.x(), a.y());
    ASSERT_TRUE(view.Event_MouseDown(a.x(), a.y(), false));
    // The pointer is 5 pixels from the bottom of 300. Each drag event there scrolls by 5, so the
    // same point is sent twice to reach 10; at y 3 one event scrolls back to 5.
    view.Event_MouseDrag(a.x(), 295);
    view.Event_MouseDrag(a.x(), 295);
    EXPECT_EQ(view.pScrY, 10);
    EXPECT_EQ(host.scrollValue, 10);
    view.Event_MouseDrag(a.x(), 3);
    EXPECT_EQ(view.pScrY, 5);
    // The outline stays under the pointer while the grid scrolls beneath it.
    const QRect outline = *view.outline();
    // The 5 is the top of the first box, moved by the pointer's way since the press, 3 - a.y(). It
    // is not the scroll position, which happens to be 5 as well and must not be added.
    EXPECT_EQ(outline.top(), 3 - a.y() + 5);
    view.Event_MouseUp(a.x(), 3);
}

TEST_F(BinderView_, RenameSheetAnswersChangeNameAndComment)
{
    open(2);
    const QPoint a = centre(1);
    view.Event_MouseDown(a.x(), a.y(), false);
    // Each BindRen below uses up one answer; nullopt is a cancelled sheet.
    host.names = {std::nullopt, BinderNameAnswer{"", "x"}, BinderNameAnswer{"表紙.pnlds", "一行目\n二行目"}};
    view.ActionMenuBinder("BindRen"); // cancelled
    EXPECT_FALSE(view.contents.pChanged);
    view.ActionMenuBinder("BindRen"); // an empty name is refused
    ASSERT_EQ(ui->cautions.size(), 1);
    EXPECT_EQ(view.model().at(1).name, "書類01.pnlds");
    view.ActionMenuBinder("BindRen");
    EXPECT_EQ(view.model().at(1).name, "表紙.pnlds");
    EXPECT_EQ(view.model().at(1).item, "一行目\n二行目");
    EXPECT_TRUE(view.contents.pChanged);
}

TEST_F(BinderView_, NewDocumentSavesOrDropsPendingChangesFirst)
{
    open(2);
    drag(2, 1);
    host.newDocuments = {BinderNewAnswer{"あたらしい.pnlds", ""}};
    ui->cautionAnswers = {CautionAlternate}; // "保存しない"
    view.ActionMenuBinder("BindNew");
    // The sheet lists the dragged order, with 02 before 01. Once the pending drag is dropped, the
    // list follows the folder again and 01 stands before 02.
    EXPECT_EQ(host.choicesShown.rows, (QStringList{"書類02.pnlds", "書類01.pnlds"}));
    EXPECT_EQ(host.choicesShown.preselected, 0);
    EXPECT_EQ(shownNames(), (QStringList{"あたらしい.pnlds", "書類01.pnlds", "書類02.pnlds"}));
    EXPECT_FALSE(view.contents.pChanged);
    EXPECT_EQ(ui->cautions.size(), 1);
}

TEST_F(BinderView_, SettingsSheetStoresItsValuesAndMarksThemForTheSettingsFile)
{
    open(1);
    // Starting from the current settings means that only the colour and the size differ. The first
    // of the two queued answers cancels, so pChanged3 must still be false after it.
    BinderPrefForm form = FillPrefForm(view.contents.settings);
    form.colour = 0x102030;
    form.fontSizeRow = 4; // 18
    host.prefs = {std::nullopt, form};
    view.ActionMenuBinder("BindPref");
    EXPECT_FALSE(view.contents.pChanged3);
    view.ActionMenuBinder("BindPref");
    EXPECT_EQ(view.contents.settings.pBkClr, 0x102030);
    EXPECT_EQ(view.contents.settings.pFsize, 18);
    EXPECT_TRUE(view.contents.pChanged3);
    EXPECT_TRUE(view.CloseWin(QRect(0, 0, 685, 590)) == false);
    EXPECT_TRUE(QFile::exists(dir.filePath("_pref")));
}

TEST_F(BinderView_, PaintingDrawsOnlyWhatIsVisible)
{
    open(12);
    // Rows start at y 5, 193 and 381, so a height of 300 cuts off everything from the third row
    // on.
    host.canvas = QSize(463, 300);
    view.Event_Resized();
    QImage canvas(host.canvas, QImage::Format_ARGB32_Premultiplied);
    QPainter g(&canvas);
    view.DrawCanvas(g, Qt::blue);
    // Two rows reach into 300 pixels: six thumbnails read of twelve.
    EXPECT_EQ(view.thumbnails.reads(), 6);
    view.DrawCanvas(g, Qt::blue);
    EXPECT_EQ(view.thumbnails.reads(), 6); // kept
    // The first thumbnail's pixels at its place; the background beside it.
    EXPECT_EQ(canvas.pixel(60, 90), gBinderPreview(dir.filePath("書類01.pnlds")).pixel(55, 85));
    EXPECT_EQ(QColor(canvas.pixel(450, 100)), gClrItoC(view.contents.settings.pBkClr));
}

} // namespace

namespace {

// Writes the binder of twelve documents used when the program is tried by hand:
// PINLOFT_BINDER_OUT=<folder> binder_tests --gtest_filter=BinderBuilder.*
TEST(BinderBuilder, WritesAFolderForTryingByHand)
{
    // Without the variable nothing is written, so an ordinary test run skips this case.
    const QString out = qEnvironmentVariable("PINLOFT_BINDER_OUT");
    if (out.isEmpty())
        GTEST_SKIP() << "PINLOFT_BINDER_OUT is not set";
    ASSERT_TRUE(test::makeBinderFolder(out, 12));
}

// A document whose name is not UTF-8 opens through a handle, with no word to the user;
// renaming it to a name too long for a file is refused at once, while leaving its long
// decoded name as it is keeps its bytes.
TEST_F(BinderView_, ADocumentWithAnUndecodableNameOpensThroughAHandleAndKeepsItsNameUnlessGivenAUsableOne)
{
    ASSERT_TRUE(test::makeBinderFolder(tmp.path(), 1));
    const QByteArray longName = QByteArray(90, '\xff') + ".pnlds";
    const QByteArray raw = QFile::encodeName(tmp.path()) + "/" + longName;
    // The folder is made with the system call because bytes of 0xff are not valid UTF-8 and would
    // not survive the way through a QString.
    ASSERT_EQ(::mkdir(raw.constData(), 0755), 0);
    view.InitApp();
    ASSERT_EQ(view.model().pCIcnt, 2);
    // Which place the odd name takes depends on the order of the list, so it is found by its
    // native field, which is empty for the ordinary document.
    const qint64 odd = view.model().at(1).native.isEmpty() ? 2 : 1;
    view.model().pCidx = odd;
    ui->cautions.clear();
    view.LinkLaunch();
    ASSERT_EQ(host.opened.size(), 1);
    EXPECT_TRUE(nativename::isHeldPath(host.opened[0])) << "reached through a handle, never a decoded name";
    EXPECT_TRUE(ui->cautions.isEmpty());

    const QString decoded = view.model().at(odd).name;
    // The first name has only 92 characters, but 86 of them take three bytes each in UTF-8: 258 +
    // 6 = 264 bytes, more than the 255 that common file systems allow.
    host.names = {BinderNameAnswer{QString(86, QChar(u'長')) + ".pnlds", {}}, BinderNameAnswer{decoded, "memo"}};
    view.GenNameCngDlg();
    EXPECT_EQ(view.model().at(odd).name, decoded);
    EXPECT_EQ(ui->cautions.last().message, QStringLiteral("この名前には変更できません。"));
    // Only the comment changes here: the decoded name comes back as it was, so it is not refused
    // for its length.
    view.GenNameCngDlg();
    EXPECT_EQ(view.model().at(odd).item, "memo");
    view.contents.SaveBinder(false, false);
    EXPECT_TRUE(view.contents.lastSaveReport.ok());
    EXPECT_TRUE(QFile::exists(tmp.path() + "/書類01.pnlds"));
}

} // namespace
