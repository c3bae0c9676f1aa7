// Text dragged out of the in-place editor: a press on the selection drags it away as plain
// text, a copy for any program; dropped on the board it leaves its card for a new card there.
#include "panefixture.h"

#include "common/editordrag.h"
#include "common/widgets/verticaltextarea.h"

#include <QDrag>
#include <QDropEvent>
#include <QMimeData>
#include <QTest>

namespace pinloft::test {
namespace {

class TextDrag : public BoardPaneTest
{
protected:
    VerticalTextArea *editor() { return pane.EditField1(); }
    // The caret place before letter k of the editor.
    QPoint before(int k)
    {
        const QTextCursor kept = editor()->textCursor();
        QTextCursor at = kept;
        at.setPosition(k);
        editor()->setTextCursor(at);
        const QPoint point = editor()->cursorRect().center();
        editor()->setTextCursor(kept);
        return point;
    }
    QDrag *dragStarted() { return editor()->findChild<QDrag *>(); }
    void forgetDrags() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    void dropOnCanvas(const QMimeData &dragged, QPoint at)
    {
        QMimeData data;
        for (const QString &format : dragged.formats())
            data.setData(format, dragged.data(format));
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(canvas(), &enter);
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(canvas(), &drop);
        QApplication::processEvents();
    }
};

TEST_F(TextDrag, TheSelectionDraggedOntoTheBoardBecomesACardThatUndoTakesBack)
{
    Board &board = pane.board();
    for (qint64 uflg : {0, 1}) {
        SCOPED_TRACE(uflg ? "vertical" : "horizontal");
        const qint64 n = textCard(QStringLiteral("abcdef"), 40, 40, 150, 150);
        item(n).uflg = uflg;
        const std::optional<QByteArray> original = item(n).itemA;
        showPane();
        board.editor().openEditorOnItem(n, true);
        QApplication::processEvents();
        pane.setEditorSelection(2, 2);

        const QPoint on = before(3);
        QTest::mousePress(editor(), Qt::LeftButton, {}, on);
        QTest::mouseMove(editor(), on + QPoint(25, 25));
        QDrag *drag = dragStarted();
        ASSERT_NE(drag, nullptr);
        // Other programs get plain text, and only ever a copy.
        EXPECT_EQ(drag->mimeData()->text(), "cd");
        EXPECT_EQ(drag->supportedActions(), Qt::CopyAction);
        EXPECT_TRUE(isOwnEditorDrag(*drag->mimeData()));
        QTest::mouseRelease(editor(), Qt::LeftButton, {}, on + QPoint(25, 25));
        EXPECT_EQ(editor()->toPlainText(), "abcdef"); // the drag alone takes nothing away

        const qint64 steps = board.page().pUndoPos;
        dropOnCanvas(*drag->mimeData(), QPoint(300, 260));
        forgetDrags();
        const qint64 made = board.page().pCIcnt;
        ASSERT_EQ(made, n + 1);
        EXPECT_EQ(item(n).item, "abef");
        EXPECT_EQ(item(made).item, "cd");
        EXPECT_EQ(item(made).y, 260);
        EXPECT_EQ(board.editor().state().pIno, made);
        EXPECT_EQ(editor()->toPlainText(), "cd");
        EXPECT_EQ(board.page().pUndoPos, steps + 1);

        board.undoRedo(true);
        EXPECT_EQ(board.page().pCIcnt, n);
        EXPECT_EQ(item(n).itemA, original);
        EXPECT_FALSE(board.editor().state().pEdit);
    }
}

TEST_F(TextDrag, APressOffTheSelectionStillSelectsAndAClickOnItPlacesTheCaret)
{
    const qint64 n = textCard(QStringLiteral("abcdef"), 40, 40, 150, 60);
    showPane();
    pane.board().editor().openEditorOnItem(n, true);
    QApplication::processEvents();
    const QPoint start = before(0);
    const QPoint end = before(5);
    // The caret places lie a pixel or less apart: the place a click at end gives, which the
    // font chosen for the locale decides, is where the selection ends, beyond the caret.
    QTest::mouseClick(editor(), Qt::LeftButton, {}, end);
    const int endPlace = editor()->textCursor().position();
    ASSERT_GT(endPlace, 2);
    pane.setEditorSelection(2, 2);
    QTest::mousePress(editor(), Qt::LeftButton, {}, start);
    QTest::mouseMove(editor(), end);
    QTest::mouseRelease(editor(), Qt::LeftButton, {}, end);
    EXPECT_EQ(dragStarted(), nullptr);
    EXPECT_EQ(editor()->textCursor().selectionStart(), 0);
    EXPECT_EQ(editor()->textCursor().selectionEnd(), endPlace);

    // A click on the selection puts the caret where a click there without one would.
    const QPoint on = before(3);
    QTest::mouseClick(editor(), Qt::LeftButton, {}, on);
    const int caret = editor()->textCursor().position();
    pane.setEditorSelection(0, 5);
    QTest::mouseClick(editor(), Qt::LeftButton, {}, on);
    EXPECT_EQ(dragStarted(), nullptr);
    EXPECT_FALSE(editor()->textCursor().hasSelection());
    EXPECT_EQ(editor()->textCursor().position(), caret);
}

} // namespace
} // namespace pinloft::test
