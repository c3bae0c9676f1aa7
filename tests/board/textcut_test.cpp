// Text moved out of the card being edited onto the board: the selection leaves its card and
// becomes a new card at the drop point, one undo step; text from elsewhere is copied.
#include "boardfixture.h"

#include <QFont>

using namespace pinloft;
using namespace pinloft::test;

namespace {

class TextCut : public BoardTest
{
protected:
    void SetUp() override
    {
        BoardTest::SetUp();
        newDocument();
        board.editor().InitEditField1(true);
    }
    // "ab", then "cd" in bold, then "ef".
    static AttributedString sample()
    {
        QTextCharFormat bold;
        bold.setFontWeight(QFont::Bold);
        AttributedString text(QStringLiteral("ab"));
        text.append(QStringLiteral("cd"), bold);
        text.append(QStringLiteral("ef"), QTextCharFormat());
        return text;
    }
    void drop(const QString &text, bool fromEditor, QPoint panePoint)
    {
        BoardDragItem item;
        item.text = text;
        item.editorText = fromEditor;
        const QPoint at = board.clipboard().dropViewPosition(panePoint);
        board.clipboard().Event_DropObject({item}, at.x(), at.y());
    }
};

TEST_F(TextCut, TheSelectionBecomesACardAtTheDropPointAndUndoPutsItBack)
{
    struct Case {
        const char *what;
        qint64 start, length, uflg;
        QString left, moved;
        qsizetype boldAt, plainAt; // a bold and a plain letter of the moved text; -1 none
    } cases[] = {
        {"the middle", 2, 2, 0, "abef", "cd", 0, -1},
        {"the start", 0, 3, 1, "def", "abc", 2, 0},
        {"the end", 3, 3, 0, "abc", "def", 0, 1},
        {"all of it", 0, 6, 1, "", "abcdef", 3, 5},
    };
    view.scroll = QPoint(0, 300);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const qint64 n = addCard(sample(), 10, 10, 150, 60, c.uflg);
        board.editor().openEditorOnItem(n, true);
        view.setEditorSelection(c.start, c.length);
        const qint64 steps = board.page().pUndoPos;

        drop(c.moved, true, QPoint(100, 80));
        const qint64 made = board.page().pCIcnt;
        ASSERT_EQ(made, n + 1);
        EXPECT_EQ(board.page().pUndoPos, steps + 1);
        EXPECT_EQ(board.page().pCItem[n].item, c.left);
        EXPECT_EQ(cardText(n).string(), c.left);
        EXPECT_EQ(board.page().pCItem[made].item, c.moved);
        EXPECT_EQ(cardText(made).string(), c.moved);
        // The styles go with the text.
        EXPECT_EQ(cardText(made).formatAt(c.boldAt).fontWeight(), QFont::Bold);
        if (c.plainAt >= 0)
            EXPECT_NE(cardText(made).formatAt(c.plainAt).fontWeight(), QFont::Bold);
        // Released at pane y 80 with the canvas 22 down, on a board scrolled down by 300.
        EXPECT_EQ(board.page().pCItem[made].y, 358);
        EXPECT_FALSE(board.page().pCItem[n].selected.value_or(true));
        // The editing goes on in the new card.
        EXPECT_TRUE(board.editor().state().pEdit);
        EXPECT_EQ(board.editor().state().pIno, made);
        EXPECT_EQ(view.editor.toPlainText(), c.moved);

        board.undoRedo(true);
        EXPECT_EQ(board.page().pCIcnt, n);
        EXPECT_EQ(board.page().pCItem[n].item, "abcdef");
        EXPECT_EQ(cardText(n).string(), "abcdef");
        EXPECT_EQ(cardText(n).formatAt(2).fontWeight(), QFont::Bold);
        EXPECT_FALSE(board.editor().state().pEdit);

        board.undoRedo(false);
        ASSERT_EQ(board.page().pCIcnt, made);
        EXPECT_EQ(cardText(n).string(), c.left);
        EXPECT_EQ(board.page().pCItem[made].item, c.moved);
    }
}

TEST_F(TextCut, WhatWasTypedIsKeptAndTextFromElsewhereIsCopied)
{
    const qint64 n = addCard(QStringLiteral("abc"), 10, 10);
    board.editor().openEditorOnItem(n, true);
    type(QStringLiteral("de"));
    view.setEditorSelection(1, 3);
    drop(QStringLiteral("bcd"), true, QPoint(50, 50));
    EXPECT_EQ(cardText(n).string(), "ae");
    EXPECT_EQ(cardText(n + 1).string(), "bcd");
    // One undo gives the card what was typed into it.
    board.undoRedo(true);
    EXPECT_EQ(cardText(n).string(), "abcde");

    // Text of another program, while a card is edited: a copy in a new card.
    board.editor().openEditorOnItem(n, false);
    view.setEditorSelection(0, 2);
    drop(QStringLiteral("外から"), false, QPoint(50, 50));
    EXPECT_EQ(cardText(n).string(), "abcde");
    EXPECT_EQ(board.page().pCItem[board.page().pCIcnt].item, "外から");
}

// A long card's rest is put back into the editor the way an undo step's text is, which for a
// long text is made apart: the card is given the rest, not the whole text it held.
TEST_F(TextCut, TheRestOfALongCardStaysInItAndTheEditor)
{
    QString whole;
    for (int i = 0; whole.size() < 100000; ++i)
        whole += QStringLiteral("行 %1\n").arg(i);
    const qint64 n = addCard(whole, 10, 10);
    board.editor().openEditorOnItem(n, true);
    board.editor().finishEditorText();
    const qsizetype start = 50000, length = 20;
    view.setEditorSelection(start, length);
    drop(whole.mid(start, length), true, QPoint(50, 50));
    const QString rest = whole.left(start) + whole.mid(start + length);
    EXPECT_EQ(board.page().pCItem[n].item, rest);
    EXPECT_EQ(cardText(n).string(), rest);
    EXPECT_EQ(board.page().pCItem[n + 1].item, whole.mid(start, length));
    board.editor().finishEditorText();
    EXPECT_EQ(view.editor.toPlainText(), whole.mid(start, length));
}

// With no card being edited a text drop is ignored, wherever the text comes from: no card,
// no step, no message, the document unchanged.
TEST_F(TextCut, TextDroppedWithNoCardBeingEditedIsIgnored)
{
    const qint64 n = addCard(QStringLiteral("abc"), 10, 10);
    board.editor().openEditorOnItem(n, true);
    board.editor().EditFieldDone();
    board.editor().EditFieldDisable();
    board.wChanged(false);
    const qint64 steps = board.page().pUndoPos;
    for (const bool fromEditor : {true, false}) {
        SCOPED_TRACE(fromEditor ? "the editor's text" : "text of another program");
        drop(QStringLiteral("ab"), fromEditor, QPoint(50, 50));
        EXPECT_EQ(board.page().pCIcnt, n);
        EXPECT_EQ(cardText(n).string(), "abc");
        EXPECT_EQ(board.page().pUndoPos, steps);
        EXPECT_FALSE(board.pChanged());
        EXPECT_TRUE(ui->cautions.isEmpty());
    }
}

} // namespace
