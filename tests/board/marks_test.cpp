// The selection marks drawn over the canvas: where the frame and the handles land at full size,
// after a scroll, for figures drawn backwards, and through the whole view's scale.
#include "boardfixture.h"

#include "common/docprefs.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPalette>

using namespace pinloft;
using namespace pinloft::test;

namespace {

class MarksTest : public BoardTest
{
protected:
    void SetUp() override
    {
        BoardTest::SetUp();
        newDocument();
        view.canvas = QRect(2, 22, 500, 400);
    }
    QImage marks()
    {
        QImage image(500, 400, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter g(&image);
        g.setPen(Qt::black);
        board.selection().DrawCanvasSelect2(g);
        EXPECT_EQ(g.pen().color(), QColor(Qt::black)) << "the painter is left as it was";
        return image;
    }
    bool marked(const QImage &image, int x, int y) const { return image.pixelColor(x, y) == highlight; }
    const QColor highlight = QGuiApplication::palette().color(QPalette::Highlight);
};

TEST_F(MarksTest, ItemsAndFiguresAtFullSizeAndScrolled)
{
    const qint64 a = addCard(AttributedString(QStringLiteral("札")), 100, 100, 6, 6);
    board.page().pCItem[a].selected = true;
    const qint64 gone = addCard(AttributedString(QStringLiteral("消")), 300, 300, 50, 50);
    board.page().pCItem[gone].selected = true;
    board.page().pCItem[gone].kind = QStringLiteral("del");
    addFigure(QStringLiteral("line"), 250, 150, 200, 100, true); // drawn up and left

    QImage image = marks();
    // A card narrower than its handle: the handle still ends on its right and bottom edges.
    EXPECT_TRUE(marked(image, 97, 97));
    EXPECT_TRUE(marked(image, 105, 105));
    EXPECT_FALSE(marked(image, 112, 112));
    EXPECT_FALSE(marked(image, 320, 320)) << "a deleted slot has no mark";
    // Handle 1 lies up and left of (250, 150), handle 2 down and right of (200, 100).
    EXPECT_TRUE(marked(image, 245, 145));
    EXPECT_TRUE(marked(image, 205, 105));
    EXPECT_FALSE(marked(image, 225, 125));

    view.scroll = QPoint(50, 20);
    image = marks();
    EXPECT_TRUE(marked(image, 195, 125));
    EXPECT_FALSE(marked(image, 245, 145));
}

TEST_F(MarksTest, ObjectsOfAHiddenGroupShowNoMarkTillItIsShownAgain)
{
    GroupRecord zero, hiddenGroup;
    zero.gno = 0, zero.gnam = QStringLiteral("未分類"), zero.gact = true;
    hiddenGroup.gno = 1, hiddenGroup.gnam = QStringLiteral("組"), hiddenGroup.gact = false;
    board.page().pGroup = {zero, hiddenGroup};
    const qint64 a = addCard(AttributedString(QStringLiteral("札")), 100, 100, 40, 40);
    board.page().pCItem[a].selected = true;
    board.page().pCItem[a].gno = 1;
    const qint64 f = addFigure(QStringLiteral("rect"), 200, 200, 260, 260, true);
    board.page().pDItem[f].gno = 1;
    const qint64 shownCard = addCard(AttributedString(QStringLiteral("表")), 300, 100, 40, 40);
    board.page().pCItem[shownCard].selected = true;

    // The corner handles: card (135, 135), rectangle (255, 255), shown card (335, 135).
    QImage image = marks();
    EXPECT_FALSE(marked(image, 135, 135));
    EXPECT_FALSE(marked(image, 255, 255));
    EXPECT_TRUE(marked(image, 335, 135));
    board.page().pGroup[1].gact = true;
    image = marks();
    EXPECT_TRUE(marked(image, 135, 135));
    EXPECT_TRUE(marked(image, 255, 255));
}

TEST_F(MarksTest, WholeViewMarksFollowItsScale)
{
    auto &p = board.page().pPref;
    p[docpref::Paper] = docpref::PaperUnbounded;
    p[docpref::MinX] = p[docpref::MinY] = 0;
    p[docpref::MaxX] = 1000;
    p[docpref::MaxY] = 800;
    board.sheet().InitOffset();
    showView(board, ViewWhole);
    const qint64 a = addCard(AttributedString(QStringLiteral("札")), 400, 200, 200, 100);
    board.page().pCItem[a].selected = true;
    const QImage image = marks();
    // Half size: the card's bottom right corner at (300, 150).
    EXPECT_TRUE(marked(image, 295, 145));
    EXPECT_TRUE(marked(image, 198, 120)) << "the frame 2 pixels left of the edge at x 200";
    EXPECT_FALSE(marked(image, 450, 250));
}

} // namespace
