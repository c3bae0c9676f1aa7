// A styled text of many characters, every character a run of its own: the board draws the
// card as it draws a short card holding only what the box shows, and the card takes typing.
#include "panefixture.h"

#include "common/docprefs.h"
#include "document/pagehost.h"
#include "document/pagetesthost.h"
#include "document/undojournal.h"

#include <QImage>
#include <QTemporaryDir>
#include <QTextCursor>

#include <utility>
#include <vector>

using namespace pinloft;
using namespace pinloft::test;

namespace {

AttributedString runPerCharacter(qsizetype length)
{
    const QString words = QStringLiteral("長い文章の一部 and some latin words, ");
    QTextCharFormat a, b;
    setCharFontSize(a, 12);
    setCharFontSize(b, 13);
    AttributedString text;
    for (qsizetype i = 0; i < length; ++i)
        text.append(words.mid(i % words.size(), 1), i % 2 ? b : a);
    return text;
}

class LongTextTest : public BoardPaneTest
{
protected:
    qint64 styledCard(const AttributedString &text, qint64 y)
    {
        UndoItemMake v;
        v.itemkind = QStringLiteral("text");
        v.x = 40, v.y = y, v.w = 300, v.h = 200;
        v.frame = 1;
        v.bkclr = 0xFFFFFF;
        v.st = text.string();
        v.attr = EncodeNSData(text, 0);
        pane.board().MakeItem(v, false);
        return pane.board().page.pCIcnt;
    }
};

} // namespace

TEST_F(LongTextTest, AStyledCardOfTwoMillionRunsIsDrawnAsItsHead)
{
    // The short card holds more than its box can show, in any font.
    const qint64 whole = styledCard(runPerCharacter(2000000), 20);
    const qint64 head = styledCard(runPerCharacter(200000), 240);
    showPane();
    ASSERT_EQ(item(whole).kind, QStringLiteral("text"));
    const QImage shown = canvas()->grab().toImage();
    const QPoint origin = -pane.scrollPosition();
    const QRect a(origin + QPoint(40, 20), QSize(300, 200));
    ASSERT_TRUE(shown.rect().contains(a.translated(0, 220)));
    EXPECT_EQ(shown.copy(a), shown.copy(a.translated(0, 220)));
    // Something of the text is drawn: the card is not blank.
    const QImage card = shown.copy(a.adjusted(4, 4, -4, -4));
    bool inked = false;
    for (int y = 0; y < card.height() && !inked; ++y)
        for (int x = 0; x < card.width() && !inked; ++x)
            inked = qGray(card.pixel(x, y)) < 240;
    EXPECT_TRUE(inked);
    EXPECT_EQ(item(head).w, 300);
}

// Typing into a long styled card: the characters typed land where the caret stood with the
// format of the character before them, every other character keeps its own, and the saved
// document gives the same archive back.
TEST_F(LongTextTest, ALongStyledCardTakesTypingAndSavesWhatWasTyped)
{
    constexpr qsizetype kLength = 60000;
    const AttributedString original = runPerCharacter(kLength);
    const qint64 n = styledCard(original, 20);
    showPane();
    Board &b = pane.board();
    // A document that edits styled text.
    b.page.pPref[docpref::Styled] = 1;
    b.InitEditField1(true);
    b.openEditorOnItem(n, true);
    const qint64 stepsBefore = b.page.pUndoPos;
    QTextCursor cursor(&pane.editorDocument());
    cursor.setPosition(1001);
    cursor.insertText(QStringLiteral("x"));
    cursor.insertText(QStringLiteral("y"));
    cursor.setPosition(int(kLength) + 2);
    cursor.insertText(QStringLiteral("z"));
    cursor.setPosition(5);
    cursor.deletePreviousChar();
    QApplication::processEvents();
    EXPECT_EQ(b.page.pUndoPos, stepsBefore + 4);

    // Undoing the deletion gives the character back in the editor.
    ASSERT_TRUE(EditUndo(b.page));
    EXPECT_EQ(pane.editorDocument().characterCount() - 1, kLength + 3);
    EXPECT_EQ(pane.editorDocument().characterAt(4), original.string().at(4));
    ASSERT_TRUE(EditRedo(b.page));
    b.EditFieldDone();

    QString expected = original.string();
    expected.insert(1001, QStringLiteral("xy"));
    expected.append(u'z');
    expected.remove(4, 1);
    const std::optional<AttributedString> stored = attributedFromArchive(*item(n).itemA);
    ASSERT_TRUE(stored);
    ASSERT_EQ(stored->string(), expected);
    EXPECT_EQ(item(n).item, expected);
    const QFont font = pane.editorDocument().defaultFont();
    // Size 12 at even positions of the original text, 13 at odd ones; typed characters take
    // the size before them. The fifth character is gone, "xy" stands at 1000.
    const auto sizeAt = [&](qsizetype i) { return charFontSize(stored->formatAt(i), font); };
    for (const auto &[at, size] : std::vector<std::pair<qsizetype, double>>{
             {0, 12}, {3, 13}, {4, 13}, {5, 12}, {999, 12}, {1000, 12}, {1001, 12}, {1002, 13},
             {kLength, 13}, {kLength + 1, 13}})
        EXPECT_EQ(sizeAt(at), size) << at;

    // Saved and read back as it stands.
    QTemporaryDir dir;
    b.page.pDoc = dir.filePath(QStringLiteral("Long.pnlds"));
    b.page.pIdxPath = b.page.pDoc;
    ui->cautionAnswers = {CautionCancel, CautionCancel};
    ASSERT_TRUE(b.page.SaveBDB(QString(), false));
    FakePageHost host;
    Page read;
    read.pBrd = &host;
    read.InitApp();
    read.pIdxPath = b.page.pDoc;
    ASSERT_TRUE(read.LoadFile());
    ASSERT_GT(read.pCItem.size(), n);
    EXPECT_EQ(read.pCItem[n].itemA, item(n).itemA);
}
