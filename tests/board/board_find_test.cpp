// Find inside the board: the search step and the walk over the text cards.
#include "boardfixture.h"

using namespace pinloft;
using namespace pinloft::test;

namespace {

class BoardFind : public BoardTest
{
protected:
    void SetUp() override
    {
        BoardTest::SetUp();
        newDocument();
    }
    SearchSel step(const QString &text, const QStringList &words, qint64 from)
    {
        board.finder().state().pFindPos = from;
        return board.finder().GetNextSearchString(text, words);
    }
};

TEST_F(BoardFind, TheSearchStepFindsTheEarliestWord)
{
    struct Case {
        QString text;
        QStringList words;
        qint64 from;
        SearchSel expected;
    } cases[] = {
        {"ba", {"b", "a"}, 0, {1, 1}},
        {"xxBBBBYY", {"yy", "bbbb"}, 0, {3, 4}},
        {"xabcd", {"ab", "abc"}, 0, {2, 2}},
        {"cxb", {"q", "r", "b", "c"}, 0, {1, 1}},
        {"abc", {"a"}, 2, {}},
        {"a-a", {"a"}, 0, {1, 1}},
        {"a-a", {"a"}, 2, {3, 1}},
        {"a-a", {"a"}, 4, {}},
        {"a-a", {"a"}, 1, {1, 1}},
        {"日本語の本", {"本"}, 3, {5, 1}},
        {"anything", {}, 0, {}},
        {"anything", {""}, 0, {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(step(c.text, c.words, c.from), c.expected) << c.text.toStdString() << " from " << c.from;
}

TEST_F(BoardFind, RepeatedFindsStepThroughTheHitsThenSayNothingMore)
{
    addCard(QStringLiteral("リンク aa"), 0, 0);
    board.page().pCItem[1].kind = QStringLiteral("textFile"); // links are not searched
    const qint64 n = addCard(QStringLiteral("aaaa"), 10, 20);
    ui->textAnswers.push_back(QStringLiteral("aa"));
    board.ActionMenuBoard("FindFind");
    ASSERT_EQ(ui->textRequests.size(), 1);
    EXPECT_EQ(ui->textRequests[0].title, "検索");
    EXPECT_EQ(ui->textRequests[0].label, "検索文字列");
    EXPECT_TRUE(board.editor().state().pEdit);
    EXPECT_EQ(board.editor().state().pIno, n);
    EXPECT_EQ(view.selStart, 0);
    EXPECT_EQ(view.selLength, 2);
    EXPECT_EQ(board.page().pUndoPos, 0); // the find opens the editor without a step

    board.ActionMenuBoard("FindFindNext");
    EXPECT_EQ(view.selStart, 2);
    EXPECT_EQ(board.finder().state().pFindPos, 5);

    board.ActionMenuBoard("FindFindNext");
    ASSERT_EQ(ui->cautions.size(), 1);
    EXPECT_EQ(ui->cautions[0].message, "検索文字列が見つかりません。");
    EXPECT_EQ(board.finder().state().pFindIdx, 1);
    EXPECT_EQ(board.finder().state().pFindPos, 0);
}

TEST_F(BoardFind, CancelledAndEmptySearchesFindNothing)
{
    addCard(QStringLiteral("abc"), 0, 0);
    board.ActionMenuBoard("FindFind"); // cancelled
    EXPECT_EQ(board.finder().state().pFindIdx, 0);
    EXPECT_FALSE(board.editor().state().pEdit);

    board.finder().GenFindDlg1(QStringLiteral("　 ")); // only spaces: no word
    EXPECT_FALSE(board.editor().state().pEdit);
    ASSERT_EQ(ui->cautions.size(), 1);
    EXPECT_EQ(ui->cautions[0].message, "検索文字列が見つかりません。");
}

TEST_F(BoardFind, HiddenAndLockedCardsAreFoundAndTypedTextIsKept)
{
    const qint64 first = addCard(QStringLiteral("one"), 0, 0);
    const qint64 hidden = addCard(QStringLiteral("needle"), 0, 100);
    board.page().pCItem[hidden].gno = 5; // a group the document does not show
    board.page().pCItem[hidden].locked = true;
    board.editor().openEditorOnItem(first, true);
    type(QStringLiteral(" two"));
    board.finder().GenFindDlg1(QStringLiteral("NEEDLE"));
    EXPECT_EQ(board.editor().state().pIno, hidden);
    EXPECT_EQ(cardText(first).string(), "one two");
}

TEST_F(BoardFind, FindInFilesContinuesFromTheGivenPlace)
{
    addCard(QStringLiteral("xx"), 0, 0);
    const qint64 n = addCard(QStringLiteral("x-x-x"), 0, 50);
    board.finder().GenFindDlgFromFind(n, 2, QStringLiteral("x"));
    EXPECT_EQ(board.editor().state().pIno, n);
    EXPECT_EQ(view.selStart, 2);
}

// The place handed over by find in files may lie past the hit card's last match (a caret
// moved in the preview) or past its end: the card's own match is still the one shown.
TEST_F(BoardFind, FindInFilesShowsAMatchOfTheHitCardWhereverThePlaceLies)
{
    addCard(QStringLiteral("xx"), 0, 0);
    const qint64 hit = addCard(QStringLiteral("x-x-x"), 0, 50);
    addCard(QStringLiteral("later x"), 0, 100);
    struct Case {
        qint64 position;
        qint64 selStart;
    } cases[] = {{0, 0}, {3, 2}, {4, 4}, {5, 4}, {6, 0}, {500, 0}};
    for (const Case &c : cases) {
        board.editor().closeEditor();
        board.finder().GenFindDlgFromFind(hit, c.position, QStringLiteral("X"));
        EXPECT_EQ(board.editor().state().pIno, hit) << "from " << c.position;
        EXPECT_EQ(view.selStart, c.selStart) << "from " << c.position;
    }
    EXPECT_TRUE(ui->cautions.isEmpty());

    // A card that no longer holds the words hands the find on to the next one that does.
    board.editor().closeEditor();
    board.finder().GenFindDlgFromFind(1, 0, QStringLiteral("later"));
    EXPECT_EQ(board.editor().state().pIno, 3);
}

} // namespace
