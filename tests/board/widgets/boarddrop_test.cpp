// Drops onto a board: what each drag is taken as, and the one way in on the canvas, where a
// drop is accepted as a copy and carried out after the drag has ended.
#include "../boardfixture.h"
#include "panefixture.h"

#include "board/boardrecord.h"
#include "board/widgets/boardlistpage.h"
#include "board/widgets/containerboard.h"
#include "support/scripteduserinteraction.h"
#include "support/testutil.h"

#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

namespace pinloft::test {
namespace {

// Fills one QMimeData for each case and works out from the members set in the single resulting
// item what the drag was taken as. An empty list stands for data that cannot be dropped.
TEST(BoardDrop, EachDragIsTakenAsWhatItCarries)
{
    enum Taken { Nothing, Part, Plfz, Plf2, File, Picture, Text };
    struct Case {
        const char *what;
        std::function<void(QMimeData &)> fill;
        Taken taken;
        // The palette entry expected; 0 means the case has none and the number is not compared.
        qint64 entry = 0;
    } cases[] = {
        // Text from elsewhere stays text, marker or not: only the palette's own type names a part.
        {"palette text", [](QMimeData &d) { d.setText(QStringLiteral("from_Fennik_of_Pinloft:3")); }, Text},
        {"palette type",
         [](QMimeData &d) { d.setData(QStringLiteral("application/x-pinloft-fennik"), "from_Fennik_of_Pinloft:3"); },
         Part, 3},
        {"palette type, further field",
         [](QMimeData &d) { d.setData(QStringLiteral("application/x-pinloft-fennik"), "from_Fennik_of_Pinloft:12:3"); },
         Part, 12},
        {"plf2", [](QMimeData &d) { d.setData(QString::fromLatin1(kMimeBoardRecord), "text\t0"); }, Plf2},
        {"plfz before plf2",
         [](QMimeData &d) {
             // Both record formats are offered together, so this case settles which of them wins.
             d.setData(QString::fromLatin1(kMimeBoardRecordZ), "rect\t1");
             d.setData(QString::fromLatin1(kMimeBoardRecord), "text\t0");
         },
         Plfz},
        {"plain text", [](QMimeData &d) { d.setText(QStringLiteral("just words")); }, Text},
        {"a file", [](QMimeData &d) { d.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/a.png"))}); }, File},
        {"a picture", [](QMimeData &d) { d.setImageData(QImage(4, 4, QImage::Format_RGB32)); }, Picture},
        {"unknown data", [](QMimeData &d) { d.setData(QStringLiteral("application/x-other"), "?"); }, Nothing},
    };
    for (const Case &c : cases) {
        QMimeData data;
        c.fill(data);
        const QList<BoardDragItem> items = boardDragItems(data);
        if (c.taken == Nothing) {
            EXPECT_TRUE(items.isEmpty()) << c.what;
            // There is no first item to look at in this case, so the checks below must be skipped.
            continue;
        }
        ASSERT_EQ(items.size(), 1) << c.what;
        const BoardDragItem &i = items[0];
        // The members are tried from the most specific to the least. Text comes last as the
        // fallback, so an item with none of the others set counts as text.
        const Taken got = i.fennikEntry ? Part
                          : i.plfz      ? Plfz
                          : i.plf2      ? Plf2
                          : !i.file.isEmpty() ? File
                          : !i.picture.isNull() ? Picture
                                                : Text;
        EXPECT_EQ(got, c.taken) << c.what;
        // The number is the field after the first colon: "…:12:3" gives 12, and the further field
        // does not change it.
        if (c.entry)
            EXPECT_EQ(i.fennikEntry.value_or(0), c.entry) << c.what;
    }
}

// Shows a board pane and plays a drag onto its canvas area by sending the events straight to the
// widget. The events are handled before drop() returns, but the cards are made only once the event
// loop runs, so a test calls processEvents() before it counts them.
class DropOnPane : public BoardPaneTest
{
protected:
    void SetUp() override
    {
        BoardPaneTest::SetUp();
        // A fatal assertion in the base SetUp leaves only that function, so without this check the
        // pane would be shown half prepared.
        if (HasFatalFailure())
            return;
        showPane();
    }
    // Drops data at a point of the canvas area; the answer the drag gets.
    Qt::DropAction drop(const QMimeData &data, QPoint at, bool *accepted = nullptr)
    {
        // Copy and move are both offered, so a copy in the answer is the board's own choice. The
        // enter event goes first, as in a real drag.
        QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(pane.CanvasBack(), &enter);
        QDropEvent event(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(pane.CanvasBack(), &event);
        if (accepted)
            *accepted = event.isAccepted();
        // Read straight after delivery, before any queued work has run: this is what the source of
        // the drag would be told.
        return event.dropAction();
    }
    const Page &page() { return pane.board().page(); }
};

TEST_F(DropOnPane, ADropIsACopyMadeAfterTheDragAtThePointer)
{
    QMimeData record;
    // The record carries its own place, 500, 600, and size, 80 x 40. The checks below expect the
    // pointer's place to replace the first and the size to be kept.
    record.setData(QString::fromLatin1(kMimeBoardRecord), "text\t1\t16777215\t0\t0\t\t0\t500\t600\t80\t40");
    record.setText(QStringLiteral("dropped"));
    bool accepted = false;
    EXPECT_EQ(drop(record, QPoint(100, 58), &accepted), Qt::CopyAction);
    EXPECT_TRUE(accepted);
    // Nothing is made while the drag is still in progress.
    EXPECT_EQ(page().pCIcnt, 0);
    QApplication::processEvents();
    ASSERT_EQ(page().pCIcnt, 1);
    // dropViewPosition is given a point in the pane's coordinates, so the point on the canvas area
    // is mapped to the pane first.
    const QPoint expected = pane.board().clipboard().dropViewPosition(pane.CanvasBack()->mapTo(&pane, QPoint(100, 58)));
    // Cards are numbered from 1, so the newest card's number equals pCIcnt.
    EXPECT_EQ(page().pCItem[1].x, expected.x());
    EXPECT_EQ(page().pCItem[1].y, 58);
    EXPECT_EQ(page().pCItem[1].w, 80);
    EXPECT_EQ(page().pCItem[1].item, QStringLiteral("dropped"));

    // A palette part comes the same way, by its entry number.
    PartEntry part;
    part.kind = QStringLiteral("pict");
    // The place 9999, 9999 is far from the pointer, so a part put where its entry says would fail
    // the check on y below.
    part.w = 40, part.h = 30, part.x = 9999, part.y = 9999, part.scale = 100;
    shell.parts.append(part);
    QMimeData palette;
    palette.setData(QStringLiteral("application/x-pinloft-fennik"), "from_Fennik_of_Pinloft:1");
    EXPECT_EQ(drop(palette, QPoint(10, 20)), Qt::CopyAction);
    QApplication::processEvents();
    ASSERT_EQ(page().pCIcnt, 2);
    EXPECT_EQ(page().pCItem[2].kind, QStringLiteral("pict"));
    EXPECT_EQ(page().pCItem[2].y, 20);

    // Data the board can make nothing of is refused at once.
    QMimeData other;
    other.setData(QStringLiteral("application/x-other"), "?");
    // No events are processed here: the refusal has to be in the answer to the drag itself.
    drop(other, QPoint(10, 20), &accepted);
    EXPECT_FALSE(accepted);
}

TEST_F(DropOnPane, OutsideTheNormalViewTheRefusalIsSaidOnceAfterTheDrag)
{
    showView(pane.board(), ViewWhole);
    QMimeData text;
    text.setText(QStringLiteral("words"));
    drop(text, QPoint(50, 50));
    // The message must wait for the event loop, since a dialog opened inside the drop would hold
    // up the drag that is still going on.
    EXPECT_TRUE(ui->cautions.isEmpty());
    QApplication::processEvents();
    // Enter and drop were both sent, yet the refusal is said only once.
    ASSERT_EQ(ui->cautions.size(), 1);
    EXPECT_EQ(ui->cautions[0].message, QStringLiteral("リストモードまたは全体表示ではドロップできません。"));
    EXPECT_EQ(page().pCIcnt, 0);
}

// The kinds of the cards made, in number order.
QStringList kinds(const Page &page)
{
    QStringList made;
    // Counts from 1 to pCIcnt inclusive. A card without a kind gives an empty string, so the list
    // keeps one entry per card.
    for (qint64 n = 1; n <= page.pCIcnt; ++n)
        made << page.pCItem[n].kind.value_or(QString());
    return made;
}

TEST_F(DropOnPane, AFileListPastedMakesWhatADropOfTheSameFilesMakes)
{
    QTemporaryDir dir;
    const QString text = dir.filePath(QStringLiteral("note.txt"));
    const QString picture = dir.filePath(QStringLiteral("dot.png"));
    const QString unknown = dir.filePath(QStringLiteral("data.xyz"));
    ASSERT_TRUE(writeFile(text, "words"));
    QImage dot(3, 2, QImage::Format_RGB32);
    dot.fill(Qt::green);
    ASSERT_TRUE(dot.save(picture));
    // The length is given because the first byte is zero, and a plain C string would end there and
    // leave the file empty.
    ASSERT_TRUE(writeFile(unknown, QByteArray("\x00\x01\x02", 3)));
    const QList<QUrl> urls{QUrl::fromLocalFile(text), QUrl::fromLocalFile(picture), QUrl::fromLocalFile(unknown)};

    QMimeData dragged;
    dragged.setUrls(urls);
    drop(dragged, QPoint(100, 58));
    QApplication::processEvents();
    const QStringList dropped = kinds(page());
    // Three files make two cards; the unknown one gives a message instead and does not stop the
    // others.
    ASSERT_EQ(dropped, (QStringList{"textFile", "pictFile"}));
    ASSERT_EQ(ui->cautions.size(), 1);
    const QString refusal = ui->cautions[0].message;

    // As a file manager copies: the list alone, with the addresses as text beside it.
    auto *copied = new QMimeData;
    copied->setUrls(urls);
    // The text beside the list is the trap: if it were preferred to the files, the paste would
    // make one text card.
    copied->setText(QUrl::fromLocalFile(text).toString());
    QGuiApplication::clipboard()->setMimeData(copied);
    RecordingMenu menu;
    pane.board().EnableMenuItemsBoard(menu);
    EXPECT_TRUE(menu.enabled.contains(QStringLiteral("EditPaste")));
    EXPECT_TRUE(pane.board().clipboard().ActionMenuBoardFnc(QStringLiteral("EditPaste")));
    // The page still holds the two dropped cards, so after the paste the same two kinds must
    // appear twice in the same order.
    EXPECT_EQ(kinds(page()), dropped + dropped) << "link cards, not a text card of addresses";
    // Card 3 is the first one pasted and card 1 the first one dropped, both from note.txt.
    EXPECT_EQ(page().pCItem[3].path, page().pCItem[1].path);
    ASSERT_EQ(ui->cautions.size(), 2);
    EXPECT_EQ(ui->cautions[1].message, refusal);
}

TEST_F(DropOnPane, HtmlAlonePastesItsTextAsATextCard)
{
    auto *html = new QMimeData;
    html->setHtml(QStringLiteral("<html><body><p>Hello <b>world</b></p><p>二行目</p></body></html>"));
    // Makes sure the data offers no plain text beside the HTML; otherwise the paste could take the
    // ordinary way for text and prove nothing.
    ASSERT_FALSE(html->hasText());
    QGuiApplication::clipboard()->setMimeData(html);
    RecordingMenu menu;
    pane.board().EnableMenuItemsBoard(menu);
    EXPECT_TRUE(menu.enabled.contains(QStringLiteral("EditPaste")));
    EXPECT_TRUE(pane.board().clipboard().ActionMenuBoardFnc(QStringLiteral("EditPaste")));
    ASSERT_EQ(page().pCIcnt, 1);
    EXPECT_EQ(page().pCItem[1].kind, QStringLiteral("text"));
    // The tags are gone, the bold word stays in its line, and the second paragraph starts a new
    // line.
    EXPECT_EQ(page().pCItem[1].item, QStringLiteral("Hello world\n二行目"));
}

TEST_F(DropOnPane, TheListViewSaysItTakesNoDrop)
{
    showView(pane.board(), ViewList);
    BoardListPage *lists = pane.findChild<BoardListPage *>();
    ASSERT_NE(lists, nullptr);
    QMimeData text;
    text.setText(QStringLiteral("words"));
    QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(lists, &enter);
    // The drag is accepted though nothing will be made of it: Qt delivers a drop only where the
    // drag was accepted, and it is after the drop that the reason is given.
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent event(QPoint(20, 20), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(lists, &event);
    QApplication::processEvents();
    ASSERT_EQ(ui->cautions.size(), 1);
    EXPECT_EQ(ui->cautions[0].message, QStringLiteral("リストモードまたは全体表示ではドロップできません。"));
    EXPECT_EQ(page().pCIcnt, 0);
}

TEST_F(DropOnPane, AManyFileDropStopsWhenAskedAndIsOneUndoStep)
{
    QTemporaryDir files;
    QList<QUrl> urls;
    // Each file holds its own number, so the text of a card tells which file it came from.
    for (int i = 1; i <= 120; ++i) {
        const QString path = files.filePath(QStringLiteral("note%1.txt").arg(i));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("note " + QByteArray::number(i));
        urls.append(QUrl::fromLocalFile(path));
    }
    QMimeData data;
    data.setUrls(urls);
    Board &board = pane.board();

    // The scripted user asks to stop at step 50 of 120; the 50 cards made by then are kept.
    ui->stopStepsAt = 50;
    drop(data, QPoint(40, 40));
    QApplication::processEvents();
    EXPECT_EQ(page().pCIcnt, 50);
    EXPECT_EQ(ui->stepsSeen.first(), 0);
    // The last step reported is the total even though the work stopped at 50.
    EXPECT_EQ(ui->stepsSeen.last(), 120) << "the progress is closed";
    // One position for 50 cards: the whole drop is a single step, and one undo takes all of them
    // away.
    EXPECT_EQ(page().pUndoPos, 1);
    board.undoRedo(true);
    EXPECT_EQ(page().pCIcnt, 0);

    // With the stop removed, the same drop runs through to the end.
    ui->stopStepsAt.reset();
    drop(data, QPoint(40, 40));
    QApplication::processEvents();
    ASSERT_EQ(page().pCIcnt, 120);
    EXPECT_EQ(page().pCItem[120].item, QStringLiteral("note 120"));
    // Again 1 and not 2, since the undo above had stepped back before this drop was recorded.
    EXPECT_EQ(page().pUndoPos, 1);
    board.undoRedo(true);
    EXPECT_EQ(page().pCIcnt, 0);
    board.undoRedo(false);
    // The redo has to bring back all 120 cards, each with its own text, from the one step.
    EXPECT_EQ(page().pCIcnt, 120);
    EXPECT_EQ(page().pCItem[1].item, QStringLiteral("note 1"));
}

TEST_F(DropOnPane, PicturesDroppedTogetherComeBackEachItsOwnOnRedo)
{
    QTemporaryDir files;
    QList<QUrl> urls;
    const QList<QColor> colours{Qt::red, Qt::green, Qt::blue};
    for (int i = 0; i < colours.size(); ++i) {
        QImage picture(30, 30, QImage::Format_RGB32);
        // One solid colour for each file, so a single pixel is enough to tell whose picture a card
        // has.
        picture.fill(colours[i]);
        const QString path = files.filePath(QStringLiteral("p%1.png").arg(i));
        ASSERT_TRUE(picture.save(path));
        urls.append(QUrl::fromLocalFile(path));
    }
    QMimeData data;
    data.setUrls(urls);
    drop(data, QPoint(40, 40));
    QApplication::processEvents();
    ASSERT_EQ(page().pCIcnt, 3);
    pane.board().undoRedo(true);
    EXPECT_EQ(page().pCIcnt, 0);
    // The pictures are compared only after undo and redo, so what is checked is the picture each
    // card gets back from the undo step.
    pane.board().undoRedo(false);
    ASSERT_EQ(page().pCIcnt, 3);
    // Colours count from 0 and cards from 1, hence i + 1. A picture shared or swapped between the
    // cards would fail for at least one of them.
    for (int i = 0; i < colours.size(); ++i)
        EXPECT_EQ(page().pCItem[i + 1].pict().value_or(Picture()).image().pixelColor(5, 5), colours[i]) << i;
}

} // namespace
} // namespace pinloft::test
