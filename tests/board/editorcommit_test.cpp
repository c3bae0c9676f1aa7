// Committing the in-place editor on a card of many paragraphs: the card stores what the editor
// shows, in the same bytes as ever, wherever the edits fell.
#include "boardfixture.h"

#include "support/testutil.h"

#include <QTextBlock>
#include <QTextCursor>

using namespace pinloft;
using namespace pinloft::test;

namespace {

QTextCharFormat styled(int size, bool bold = false, int alignment = 0)
{
    QTextCharFormat f;
    setCharFontSize(f, size);
    if (bold)
        f.setFontWeight(QFont::Bold);
    if (alignment)
        f.setProperty(QTextFormat::BlockAlignment, alignment);
    return f;
}

// 300 short paragraphs: every fifth centred and every seventh right-aligned, a bold larger
// word in every third, an empty line every eleventh.
AttributedString manyParagraphs()
{
    AttributedString text;
    for (int i = 0; i < 300; ++i) {
        const int alignment = i % 5 == 0 ? int(Qt::AlignHCenter) : i % 7 == 0 ? int(Qt::AlignRight) : 0;
        if (i % 11 == 0) {
            text.append(QStringLiteral("\n"), styled(12, false, alignment));
            continue;
        }
        text.append(QStringLiteral("行%1 短い ").arg(i), styled(12, false, alignment));
        if (i % 3 == 0)
            text.append(QStringLiteral("太字"), styled(14, true, alignment));
        text.append(QStringLiteral(" words\n"), styled(12, false, alignment));
    }
    return text;
}

class EditorCommit : public BoardTest
{
protected:
    void SetUp() override
    {
        BoardTest::SetUp();
        newDocument();
    }
    QTextCursor atBlock(int block, bool end = false)
    {
        const QTextBlock b = view.editor.findBlockByNumber(block);
        QTextCursor cursor(b);
        if (end)
            cursor.setPosition(b.position() + b.length() - 1);
        return cursor;
    }
};

// Typing at a paragraph's start, joining and splitting paragraphs, aligning one and making a
// word bold, each far from the others, then a key at the end: the card's styled text and
// styled-text string are those the program stored for these edits before (fixtures).
TEST_F(EditorCommit, AManyParagraphCardStoresItsEditsInTheBytesItAlwaysHad)
{
    const qint64 n = addCard(manyParagraphs(), 40, 40, 300, 200);
    board.editor().openEditorOnItem(n, true);
    ASSERT_EQ(view.editor.blockCount(), 301);

    atBlock(100).insertText(QStringLiteral("先頭"));
    atBlock(150, true).deleteChar();
    QTextCursor split = atBlock(199);
    split.movePosition(QTextCursor::NextCharacter, QTextCursor::MoveAnchor, 3);
    split.insertBlock();
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    atBlock(241).mergeBlockFormat(centred);
    QTextCursor word = atBlock(121);
    word.movePosition(QTextCursor::EndOfWord, QTextCursor::KeepAnchor);
    word.mergeCharFormat(styled(12, true));
    type(QStringLiteral("x"));

    board.editor().EditFieldDone();
    board.editor().EditFieldDisable();
    const ItemRecord &card = board.page().pCItem[n];
    EXPECT_EQ(card.item, view.editor.toPlainText());
    EXPECT_EQ(card.itemA, readFile(fixturePath(QStringLiteral("attributed/many_paragraphs_committed.bplist"))));
    EXPECT_EQ(card.style(), readFile(fixturePath(QStringLiteral("attributed/many_paragraphs_committed.style"))));
}

// A commit that comes while a long card's text is still being made for the editor (a click
// outside, Escape, a save) takes the text first: the card keeps it, rather than taking the
// empty editor's.
TEST_F(EditorCommit, ACommitBeforeALongCardsTextIsInPlaceKeepsTheText)
{
    QString text;
    while (text.size() < 100000)
        text += QStringLiteral("長い行のテキスト\n");
    const qint64 n = addCard(AttributedString(text), 40, 40, 300, 200);
    const std::optional<QByteArray> archive = board.page().pCItem[n].itemA;
    board.editor().openEditorOnItem(n, true);
    board.editor().EditFieldDone();
    board.editor().EditFieldDisable();
    EXPECT_EQ(board.page().pCItem[n].item, text);
    EXPECT_EQ(board.page().pCItem[n].itemA, archive);
}

} // namespace
