// A styled text of millions of characters, every character a run of its own, makes a card
// that the board draws as it draws a short card holding only what the box shows.
#include "panefixture.h"

#include "document/pagehost.h"

#include <QImage>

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
