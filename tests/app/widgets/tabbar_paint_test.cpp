#include "common/appsettings.h"
#include "app/tabbook.h"
#include "app/widgets/canvasback.h"
#include "app/widgets/tabpainter.h"
#include "mainwindow_fakes.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHelpEvent>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QStackedWidget>
#include <QTest>
#include <QToolTip>

using namespace pinloft;
using pinloft::test::FakePane;

namespace {

struct Strip {
    Strip()
    {
        test::fillShellColours();
        gAppSettings().gPref2[9] = 0;
        canvas.resize(685, 590);
        canvas.closePictures().InitCloseBtnPic();
        canvas.setActive(true);
        book.appendTab(&a, 685);
        book.appendTab(&b, 685);
        book.ChangeTab(-1);  // tab 1 current
    }
    QImage grab() { return canvas.grab().toImage().convertToFormat(QImage::Format_RGB32); }

    FakePane a{PaneBoard, QStringLiteral("A")};
    FakePane b{PaneBinder, QStringLiteral("B")};
    TabBook book;
    CanvasBack canvas{book};
};

// The colour expected where a chip of colour c lies over a grey g at the given opacity.
QRgb blend(qint64 c, int g, double opacity)
{
    const auto mix = [&](int part) { return int(std::lround(part * opacity + g * (1.0 - opacity))); };
    return qRgb(mix(int(c >> 16) & 255), mix(int(c >> 8) & 255), mix(int(c) & 255));
}

::testing::AssertionResult near(QRgb actual, QRgb expected)
{
    const int d = std::max({std::abs(qRed(actual) - qRed(expected)), std::abs(qGreen(actual) - qGreen(expected)),
                            std::abs(qBlue(actual) - qBlue(expected))});
    if (d <= 2)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << QColor(actual).name().toStdString() << " vs "
                                         << QColor(expected).name().toStdString();
}

QRgb grey(int g)
{
    return qRgb(g, g, g);
}

} // namespace

TEST(TabBarPaint, ChipsBlendOverTheTabFill)
{
    Strip s;
    const QImage img = s.grab();
    // Current document tab: blue chip at 30 % transparency over grey 231.
    EXPECT_TRUE(near(img.pixel(4, 10), blend(0x43AFF7, 231, 0.7)));
    // The other (binder) tab: green chip at 60 % transparency over grey 200.
    EXPECT_TRUE(near(img.pixel(154, 10), blend(0x76DF52, 200, 0.4)));
    // Fills beside the chips, outlines, the strip right of the tabs, the background.
    EXPECT_TRUE(near(img.pixel(100, 3), grey(231)));
    EXPECT_TRUE(near(img.pixel(250, 3), grey(200)));
    EXPECT_TRUE(near(img.pixel(0, 10), grey(171)));
    EXPECT_TRUE(near(img.pixel(400, 10), grey(191)));
    EXPECT_TRUE(near(img.pixel(600, 10), grey(231)));  // the right 205 pixels keep the background
    EXPECT_TRUE(near(img.pixel(0, 300), grey(191)));   // left edge
    EXPECT_TRUE(near(img.pixel(300, 589), grey(191))); // bottom edge
}

TEST(TabBarPaint, CloseButtonSquaresInEachLayout)
{
    struct Case {
        qint64 layout, left;  // close button of tab 2, which is not current
    };
    for (const Case &c : {Case{0, 160}, Case{1, 154}, Case{2, 284}}) {
        Strip s;
        gAppSettings().gPref2[9] = c.layout;
        const QImage img = s.grab();
        const int x = int(c.left);
        EXPECT_TRUE(near(img.pixel(x, 5), grey(200))) << "layout " << c.layout;       // picture 3's square
        EXPECT_TRUE(near(img.pixel(x + 11, 16), grey(200))) << "layout " << c.layout;
        EXPECT_TRUE(near(img.pixel(x + 2, 7), grey(90))) << "layout " << c.layout;    // the cross
        EXPECT_TRUE(near(img.pixel(x + 9, 14), grey(90))) << "layout " << c.layout;
        EXPECT_TRUE(near(img.pixel(x + 5, 8), grey(200))) << "layout " << c.layout;
        // Tab 1 (current) carries picture 1 on grey 231 at the same offset.
        EXPECT_TRUE(near(img.pixel(x - 150, 5), grey(231))) << "layout " << c.layout;
        // Layout 1 has no chip.
        if (c.layout == 1)
            EXPECT_TRUE(near(img.pixel(4, 3), grey(231)));
    }
}

TEST(TabBarPaint, HoverAndInactiveLooks)
{
    Strip s;
    s.book.MouseMove(165, 10);  // into tab 2's close button
    ASSERT_TRUE(s.book.pCloseBtnInside);
    QImage img = s.grab();
    EXPECT_TRUE(near(img.pixel(160, 5), grey(171)));  // picture 4
    s.book.MouseMove(15, 10);
    s.book.MouseMove(15, 10);
    img = s.grab();
    EXPECT_TRUE(near(img.pixel(10, 5), grey(191)));   // picture 2 over the current tab
    EXPECT_TRUE(near(img.pixel(160, 5), grey(200)));
    s.canvas.setActive(false);
    img = s.grab();
    EXPECT_TRUE(near(img.pixel(400, 10), grey(231)));  // strip
    EXPECT_TRUE(near(img.pixel(250, 3), grey(231)));   // other tab's fill
    EXPECT_TRUE(near(img.pixel(154, 10), blend(0x76DF52, 231, 0.4)));
}

// The help tag is the strip's: a tab's title shows while the pointer rests on the tab, and
// none once it rests on the board below, whose moves the strip never sees.
TEST(TabBarPaint, ATabsTitleShowsOnTheTabAndNotOverTheBoardBelow)
{
    Strip s;
    auto *board = new QWidget;
    s.canvas.PagePanel1()->addWidget(board);
    s.canvas.PagePanel1()->setCurrentWidget(board);
    s.canvas.show();
    // A tip shows at once and goes when its hide timer runs out.
    QApplication::setEffectEnabled(Qt::UI_FadeTooltip, false);
    QApplication::setEffectEnabled(Qt::UI_AnimateTooltip, false);
    const auto move = [&s](QPointF at) {
        QMouseEvent e(QEvent::MouseMove, at, s.canvas.mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&s.canvas, &e);
    };
    const auto rest = [](QWidget *on, QPoint at) {
        QHelpEvent help(QEvent::ToolTip, at, on->mapToGlobal(at));
        QApplication::sendEvent(on, &help);
    };
    const auto shown = [] { return QToolTip::isVisible() ? QToolTip::text() : QString(); };
    const auto gone = [] { return QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 2000); };
    ASSERT_FALSE(s.book.GetFileName(2).isEmpty());
    move(QPointF(160, 10));
    rest(&s.canvas, QPoint(160, 10));
    EXPECT_EQ(shown(), s.book.GetFileName(2));
    move(QPointF(600, 10)); // the strip right of the tabs
    rest(&s.canvas, QPoint(600, 10));
    EXPECT_TRUE(gone());

    // Over tab 1, then straight down onto the board.
    move(QPointF(10, 10));
    rest(board, QPoint(10, 100));
    EXPECT_EQ(shown(), QString());
    EXPECT_TRUE(s.book.helpTag().isEmpty());
    rest(&s.canvas, QPoint(10, 10));
    EXPECT_EQ(shown(), s.book.GetFileName(1));
    QToolTip::hideText();
    EXPECT_TRUE(gone());
}

TEST(TabBarPaint, DragShowsTheEmptyStripAndTheCanvases)
{
    Strip s;
    ASSERT_TRUE(s.book.MouseDown(50, 10));
    s.book.MouseDrag(60, 10);
    s.canvas.placeTabCanvases();
    const QImage img = s.grab();
    // The strip shows no tab of its own; the canvases carry both, the dragged one with the
    // current look at its own slot.
    EXPECT_TRUE(near(img.pixel(100, 3), grey(231)));
    EXPECT_TRUE(near(img.pixel(4, 10), blend(0x43AFF7, 231, 0.7)));
    EXPECT_TRUE(near(img.pixel(250, 3), grey(200)));
    s.book.MouseUp(60, 10);
    s.canvas.placeTabCanvases();
    const QImage after = s.grab();
    EXPECT_TRUE(near(after.pixel(400, 10), grey(191)));
}

TEST(TabBarPaint, ALongTitleEndsInAnEllipsisBeforeTheOutlineAndTheCloseButton)
{
    test::fillShellColours();
    // Where the title's room ends in each layout: the outline, or the close button at the right.
    struct Case {
        qint64 layout;
        int limit;
    };
    for (const Case &c : {Case{0, 149}, Case{1, 149}, Case{2, 134}}) {
        gAppSettings().gPref2[9] = c.layout;
        const auto painted = [](const QString &title) {
            QImage img(150, 20, QImage::Format_RGB32);
            img.fill(Qt::white);
            QPainter p(&img);
            TabLook look;
            look.title = title;
            paintTab(p, 0, 150, look); // no close picture: what it would cover shows
            return img;
        };
        const QImage bare = painted(QString());
        for (const QString &title : {QStringLiteral("名称未設定 - ページ"), QStringLiteral("名称未設定のとても長い書類の名前 - ページ")}) {
            const QImage img = painted(title);
            int last = -1;
            for (int x = 0; x < 150; ++x)
                for (int y = 0; y < 20; ++y)
                    if (img.pixel(x, y) != bare.pixel(x, y))
                        last = x;
            ASSERT_GT(last, 0);
            EXPECT_LT(last, c.limit) << "layout " << c.layout << " " << title.toStdString();
        }
    }
    gAppSettings().gPref2[9] = 0;
}
