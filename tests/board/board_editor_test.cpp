// The in-place editor: opening, journalling each change, committing, and undo/redo of a whole
// editing session.
#include "boardfixture.h"

#include "common/docprefs.h"
#include "document/undo/undojournal.h"

#include <QFileInfo>
#include <QTextBlock>
#include <QTextCursor>

#include <functional>
#include <vector>

using namespace pinloft;
using namespace pinloft::test;

namespace {

AttributedString bold(const QString &text)
{
    QTextCharFormat f;
    f.setFontWeight(QFont::Bold);
    return AttributedString(text, f);
}

class BoardEditor : public BoardTest
{
protected:
    void SetUp() override
    {
        BoardTest::SetUp();
        newDocument();
    }
    qint64 steps() const { return board.page().pUndoPos; }
};

TEST_F(BoardEditor, OpeningRecordsOnePlacementStepAndNoTextChange)
{
    const qint64 n = addCard(QStringLiteral("メモ abc"), 100, 50);
    view.scroll = QPoint(30, 10);
    board.editor().openEditorOnItem(n, true);

    EXPECT_TRUE(board.editor().state().pEdit);
    EXPECT_EQ(board.editor().state().pIno, n);
    // x = card x - scroll - origin, from the canvas's left edge; y from the pane's top.
    EXPECT_EQ(board.editor().state().left, 100 - 30 + view.canvas.left());
    EXPECT_EQ(board.editor().state().top, 50 - 10 + view.canvas.top());
    EXPECT_EQ(board.editor().state().width, 150 + 16);
    EXPECT_EQ(board.editor().state().height, 60);
    EXPECT_TRUE(board.editor().state().verticalScroller);
    EXPECT_EQ(view.editor.toPlainText(), "メモ abc");
    EXPECT_EQ(view.editorFocus, 1);
    // Clearing and loading the editor are the program's changes: one step, the placement.
    EXPECT_EQ(steps(), 1);

    // Find opens without recording.
    board.editor().EditFieldDisable();
    board.editor().openEditorOnItem(n, false);
    EXPECT_EQ(steps(), 1);
}

TEST_F(BoardEditor, VerticalCardsOpenTallerAndWriteDownwards)
{
    const qint64 n = addCard(AttributedString(QStringLiteral("縦書き")), 40, 40, 80, 200, 1);
    board.editor().openEditorOnItem(n, true);
    EXPECT_EQ(board.editor().state().uflg, 1);
    EXPECT_EQ(board.editor().state().width, 80);
    EXPECT_EQ(board.editor().state().height, 200 + 16);
    EXPECT_TRUE(board.editor().state().horizontalScroller);
    EXPECT_EQ(board.editor().state().pScrEF, QRectF(40, 40, 80, 200));
}

TEST_F(BoardEditor, TypingJournalsEachChangeAndTheCommitStoresTheText)
{
    const qint64 n = addCard(QStringLiteral("旧"), 10, 10);
    board.editor().openEditorOnItem(n, true);
    type(QStringLiteral("新しいAb"));
    EXPECT_EQ(steps(), 1 + 5);
    EXPECT_EQ(cardText(n).string(), "旧"); // nothing reaches the card before the commit
    EXPECT_TRUE(board.pChanged()) << "what is typed is a change that Save stores";

    board.editor().EditFieldDone();
    EXPECT_EQ(steps(), 7);
    EXPECT_EQ(cardText(n).string(), "旧新しいAb");
    EXPECT_EQ(board.page().pCItem[n].item, "旧新しいAb");
    EXPECT_TRUE(board.page().pCItem[n].style().has_value());
    EXPECT_TRUE(board.pChanged());
    EXPECT_EQ(view.saveStates.last(), true);
    // The commit leaves the editor open; a second commit finds nothing new.
    EXPECT_TRUE(board.editor().state().pEdit);
    board.editor().EditFieldDone();
    EXPECT_EQ(steps(), 7);
}

TEST_F(BoardEditor, UndoAndRedoWalkTheSessionBackAndForthWithoutNewSteps)
{
    board.page().pPref[docpref::Styled] = 1;
    board.editor().InitEditField1(true);
    const qint64 n = addCard(bold(QStringLiteral("A")), 10, 10);
    const AttributedString original = cardText(n);
    board.editor().openEditorOnItem(n, true);
    type(QStringLiteral("bc"));
    board.editor().EditFieldDone();
    board.editor().EditFieldDisable();
    ASSERT_EQ(steps(), 4); // efSet, edit, edit, textS
    const AttributedString edited = cardText(n);
    EXPECT_EQ(edited.string(), "Abc");
    EXPECT_TRUE(edited.formatAt(0).fontWeight() == QFont::Bold);

    // textS: the editor comes back showing the edited text; the card keeps it.
    board.undoRedo(true);
    EXPECT_EQ(view.editor.toPlainText(), "Abc");
    EXPECT_EQ(cardText(n).string(), "Abc");
    // edit steps: the editor goes back one change each.
    board.undoRedo(true);
    EXPECT_EQ(view.editor.toPlainText(), "Ab");
    board.undoRedo(true);
    EXPECT_EQ(view.editor.toPlainText(), "A");
    // efSet: the editor parks, the card has its first text and style again.
    board.undoRedo(true);
    EXPECT_FALSE(board.editor().state().pEdit);
    EXPECT_EQ(board.editor().state().top, kEditorParked);
    EXPECT_EQ(cardText(n), original);
    EXPECT_TRUE(original.formatAt(0).fontWeight() == QFont::Bold);
    // Replays put text into the editor without recording it: the redo steps are all there.
    EXPECT_EQ(board.page().pUndoPos, 0);
    EXPECT_EQ(board.page().pUndoMax, 4);
    EXPECT_TRUE(board.page().pRedo);

    for (int i = 0; i < 4; ++i)
        board.undoRedo(false);
    EXPECT_EQ(board.page().pUndoPos, 4);
    EXPECT_EQ(cardText(n), edited);
    EXPECT_EQ(board.editor().state().top, kEditorParked);
}

// An editing session on a plain board undone after a later step: every undo leaves the card's
// plain text, styled-text string and attributed text telling the same text, and the editor
// that comes back open is open on its card, so what is typed there is kept.
TEST_F(BoardEditor, UndoingASessionKeepsTheCardsThreeTextsTogetherAndTheEditorLive)
{
    board.editor().InitEditField1(false);
    const qint64 other = addCard(QStringLiteral("other"), 300, 10);
    const qint64 n = board.page().pCIcnt + 1;
    board.objects().MakeItemText(QStringLiteral("メモ"), 10, 10, false, std::nullopt);
    const ItemRecord original = board.page().pCItem[n];
    board.editor().openEditorOnItem(n, true);
    type(QStringLiteral("xy"));
    board.editor().EditFieldDone();
    board.editor().EditFieldDisable();
    const ItemRecord edited = board.page().pCItem[n];
    EXPECT_EQ(edited.item, QStringLiteral("メモxy"));
    // A later step on another card, then the editor on that card.
    board.editor().openEditorOnItem(other, true);
    board.editor().EditFieldDone();
    board.editor().EditFieldDisable();

    board.undoRedo(true); // the other card's opening
    const int focused = view.editorFocus;
    board.undoRedo(true); // the commit: the editor is back, open on its card, and takes the keys
    EXPECT_TRUE(board.editor().state().pEdit);
    EXPECT_EQ(board.editor().state().pIno, n);
    EXPECT_EQ(view.editorFocus, focused + 1);
    EXPECT_EQ(board.page().pCItem[n], edited);
    board.undoRedo(true); // "y" goes from the editor
    EXPECT_EQ(view.editor.toPlainText(), QStringLiteral("メモx"));
    // Typing now continues from what the editor shows: its undo gives that text back.
    QTextCursor cursor(&view.editor);
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(QStringLiteral("!"));
    board.undoRedo(true);
    EXPECT_EQ(view.editor.toPlainText(), QStringLiteral("メモx"));
    board.undoRedo(false);
    board.editor().EditFieldDone();
    EXPECT_EQ(board.page().pCItem[n].item, QStringLiteral("メモx!"));
    board.editor().EditFieldDisable();

    // Back to the start: the card is as it was made, all three texts.
    while (board.page().pUndo)
        board.undoRedo(true);
    EXPECT_FALSE(board.editor().state().pEdit);
    EXPECT_EQ(board.page().pCItem[n], original);
    // And forward again to the newest step: the last commit's texts.
    while (board.page().pRedo)
        board.undoRedo(false);
    EXPECT_EQ(board.page().pCItem[n].item, QStringLiteral("メモx!"));
    EXPECT_EQ(cardText(n).string(), QStringLiteral("メモx!"));
}

// Each change in the editor is one step that undo takes back to exactly the text before it,
// whatever it touched: typing inside a line, a paragraph end, deleting across paragraphs,
// a format and a paragraph's alignment.
TEST_F(BoardEditor, EveryKindOfChangeUndoesAndRedoesToTheExactText)
{
    board.page().pPref[docpref::Styled] = 1;
    board.editor().InitEditField1(true);
    AttributedString text = bold(QStringLiteral("first line\n"));
    text.append(AttributedString(QStringLiteral("second line\nthird")));
    const qint64 n = addCard(text, 10, 10);
    board.editor().openEditorOnItem(n, true);
    const qint64 opened = steps();

    const auto centre = [](QTextCursor &c) {
        QTextBlockFormat f;
        f.setAlignment(Qt::AlignHCenter);
        c.mergeBlockFormat(f);
    };
    const std::vector<std::function<void(QTextCursor &)>> edits{
        [](QTextCursor &c) { c.setPosition(3); c.insertText(QStringLiteral("字")); },
        [](QTextCursor &c) { c.setPosition(8); c.insertText(QStringLiteral("\n")); },
        [](QTextCursor &c) { c.setPosition(6); c.setPosition(16, QTextCursor::KeepAnchor); c.removeSelectedText(); },
        [centre](QTextCursor &c) { c.setPosition(10); centre(c); },
        [](QTextCursor &c) {
            c.setPosition(2);
            c.setPosition(12, QTextCursor::KeepAnchor);
            QTextCharFormat red;
            red.setForeground(QColor(255, 0, 0));
            c.mergeCharFormat(red);
        },
        [](QTextCursor &c) { c.movePosition(QTextCursor::End); c.deletePreviousChar(); },
    };
    QList<AttributedString> texts{gAttrStringGetPtr(view.editor)};
    for (const auto &edit : edits) {
        QTextCursor cursor(&view.editor);
        edit(cursor);
        texts.append(gAttrStringGetPtr(view.editor));
        ASSERT_NE(texts.last(), texts[texts.size() - 2]);
    }
    ASSERT_EQ(steps(), opened + qint64(edits.size()));

    for (qsizetype k = edits.size(); k > 0; --k) {
        board.undoRedo(true);
        EXPECT_EQ(gAttrStringGetPtr(view.editor), texts[k - 1]) << "undo to " << k - 1;
    }
    for (qsizetype k = 1; k <= qsizetype(edits.size()); ++k) {
        board.undoRedo(false);
        EXPECT_EQ(gAttrStringGetPtr(view.editor), texts[k]) << "redo to " << k;
    }
    // Typing after undo and redo is recorded from what the editor shows.
    board.undoRedo(true);
    type(QStringLiteral("!"));
    board.undoRedo(true);
    EXPECT_EQ(gAttrStringGetPtr(view.editor), texts[edits.size() - 1]);
    board.undoRedo(false);
    board.editor().EditFieldDone();
    EXPECT_EQ(cardText(n).string(), texts[edits.size() - 1].string() + u'!');
}

// A key typed into a long text journals that key, not the text.
TEST_F(BoardEditor, AKeyInALongTextJournalsOnlyWhatItChanged)
{
    board.page().pPref[docpref::Styled] = 1;
    board.editor().InitEditField1(true);
    QTextCharFormat heavy;
    heavy.setFontWeight(QFont::Bold);
    AttributedString text;
    for (int i = 0; i < 20000; ++i)
        text.append(QStringLiteral("長"), i % 2 ? heavy : QTextCharFormat());
    const qint64 n = addCard(text, 10, 10);
    board.editor().openEditorOnItem(n, true);
    // A text this long is made on a worker: taken here once made.
    board.editor().finishEditorText();
    const AttributedString opened = gAttrStringGetPtr(view.editor);
    QTextCursor cursor(&view.editor);
    cursor.setPosition(10000);
    cursor.insertText(QStringLiteral("x"));
    ASSERT_EQ(steps(), 2);
    EXPECT_LT(QFileInfo(undoStepFile(board.page(), 2)).size(), 2000);
    board.undoRedo(true);
    EXPECT_EQ(gAttrStringGetPtr(view.editor), opened);
}

TEST_F(BoardEditor, PlainDocumentsCommitCharactersOnlyStyledDocumentsAttributesToo)
{
    for (const bool styled : {false, true}) {
        SCOPED_TRACE(styled);
        board.page().pPref[docpref::Styled] = styled ? 1 : 0;
        board.editor().InitEditField1(styled);
        const qint64 n = addCard(QStringLiteral("色"), 10, 10);
        board.editor().openEditorOnItem(n, true);
        const qint64 before = steps();
        QTextCursor all(&view.editor);
        all.select(QTextCursor::Document);
        QTextCharFormat red;
        red.setForeground(QColor(255, 0, 0));
        all.mergeCharFormat(red);
        board.editor().EditFieldDone();
        // The format change itself is an edit step in both; only styled text commits it.
        EXPECT_EQ(steps(), before + (styled ? 2 : 1));
        EXPECT_EQ(cardText(n).formatAt(0).foreground().color() == QColor(255, 0, 0), styled);
        board.editor().EditFieldDisable();
    }
}

TEST_F(BoardEditor, PlainDocumentsShowTheCardInTheDocumentFont)
{
    board.page().pPref[docpref::Styled] = 0;
    board.page().pPref[docpref::FontSize] = 18;
    board.page().pPrefS[docprefS::FontName] = QStringLiteral("Noto Sans CJK JP");
    board.editor().InitEditField1(false);
    const qint64 n = addCard(bold(QStringLiteral("太字")), 10, 10);
    board.editor().openEditorOnItem(n, true);
    const AttributedString shown = gAttrStringGetPtr(view.editor);
    EXPECT_EQ(shown.string(), "太字");
    EXPECT_EQ(charFontName(shown.formatAt(0)), "Noto Sans CJK JP");
    EXPECT_EQ(charFontSize(shown.formatAt(0), view.editor.defaultFont()), 18);
    EXPECT_NE(shown.formatAt(0).fontWeight(), QFont::Bold);
    EXPECT_EQ(view.selStart, 0);
    EXPECT_EQ(view.selLength, 0);
    // Opening and closing without typing changes nothing.
    board.editor().EditFieldDone();
    EXPECT_FALSE(board.pChanged());
}

// Runs without a text colour keep none when the card is typed into: a reader shows them in
// its own text colour rather than in a black the user never chose.
TEST_F(BoardEditor, RunsWithoutAColourStayWithoutOne)
{
    board.page().pPref[docpref::Styled] = 1;
    board.editor().InitEditField1(true);
    QTextCharFormat red;
    red.setForeground(QColor(255, 0, 0));
    AttributedString text(QStringLiteral("plain "));
    text.append(QStringLiteral("red"), red);
    text.append(QStringLiteral(" plain"), QTextCharFormat());
    const qint64 n = addCard(text, 10, 10);
    board.editor().openEditorOnItem(n, true);
    type(QStringLiteral("!"));
    board.editor().EditFieldDone();
    const AttributedString stored = cardText(n);
    ASSERT_EQ(stored.string(), "plain red plain!");
    EXPECT_EQ(stored.formatAt(6).foreground().color(), QColor(255, 0, 0));
    for (const qsizetype at : {0, 10, 15})
        EXPECT_FALSE(stored.formatAt(at).hasProperty(QTextFormat::ForegroundBrush)) << at;
}

TEST_F(BoardEditor, SavingCommitsWheneverTheEditorIsOpenWhereverItStands)
{
    const qint64 n = addCard(QStringLiteral("x"), 10, -30); // above the visible canvas
    board.editor().openEditorOnItem(n, true);
    board.editor().state().top = -8;
    type(QStringLiteral("y"));
    board.editor().SavePresentItem();
    EXPECT_EQ(cardText(n).string(), "xy");

    board.editor().EditFieldDisable();
    type(QStringLiteral("z")); // a closed editor's text is not the card's
    board.editor().SavePresentItem();
    EXPECT_EQ(cardText(n).string(), "xy");
}

TEST_F(BoardEditor, TheEditorFollowsItsCardInsideTheCanvas)
{
    const qint64 n = addCard(AttributedString(QStringLiteral("t")), 100, 50, 150, 60);
    board.editor().openEditorOnItem(n, false);
    struct Case {
        QPoint scroll;
        qint64 left, top;
    } cases[] = {
        {{0, 0}, 2 + 100, 22 + 50},
        {{30, 0}, 2 + 70, 22 + 50},
        {{200, 0}, 2, 22 + 50},           // would leave the canvas on the left
        {{0, -500}, 102, 22 + 552 - 60}, // past the bottom: aligned with it
    };
    for (const Case &c : cases) {
        view.scroll = c.scroll;
        board.editor().DrawCanvasSelectEF();
        EXPECT_EQ(board.editor().state().left, c.left) << c.scroll.x();
        EXPECT_EQ(board.editor().state().top, c.top) << c.scroll.y();
        EXPECT_EQ(board.editor().state().width, 166); // placement never resizes
    }
    board.editor().EditFieldDisable();
    view.scroll = {};
    board.editor().DrawCanvasSelectEF();
    EXPECT_EQ(board.editor().state().top, kEditorParked);
}

TEST_F(BoardEditor, ADoubleClickOpensTheCardUnderItAndAClickOutsideStoresAndCloses)
{
    const qint64 a = addCard(QStringLiteral("A"), 10, 10);
    addCard(QStringLiteral("pict"), 300, 10);
    board.page().pCItem[2].kind = QStringLiteral("pict");
    board.gestures().Event_MouseDown(20, 20, {});
    board.gestures().Event_MouseUp(20, 20, {});
    board.gestures().CanvasBack_DoubleClick(20, 20);
    EXPECT_TRUE(board.editor().state().pEdit);
    EXPECT_EQ(board.editor().state().pIno, a);
    board.gestures().Event_MouseUp(20, 20, {}); // the release of the double click
    EXPECT_TRUE(board.editor().state().pEdit);

    type(QStringLiteral("b"));
    board.gestures().Event_MouseDown(250, 400, {});
    board.gestures().Event_MouseUp(250, 400, {});
    EXPECT_FALSE(board.editor().state().pEdit);
    EXPECT_EQ(cardText(a).string(), "Ab");

    board.gestures().CanvasBack_DoubleClick(310, 20); // a picture card opens no editor
    EXPECT_FALSE(board.editor().state().pEdit);
}

} // namespace
