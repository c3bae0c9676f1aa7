#include "common/cautiondlg.h"
#include "document/archive/attributedarchive.h"
#include "document/draw/drawcanvas.h"
#include "document/draw/drawtext.h"

#include "drawfixture.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>
#include <functional>
#include <string>
#include <utility>

#include <gtest/gtest.h>

using namespace pinloft;
using namespace pinloft::test;

namespace {

const QString kFont = QStringLiteral("DejaVu Sans");
const QColor kRed(255, 0, 0), kWhite(255, 255, 255), kBlack(0, 0, 0);

QImage render(DrawFixture &f, int w, int h, QColor under = kWhite)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(under);
    QPainter g(&image);
    DrawCanvas2(f.view(), g, false, 0, 0, 0, 0, 1.0); // no background: what is beneath shows
    return image;
}

// Bounding box of the pixels that are neither the background nor near it.
QRect inkRect(const QImage &image, QColor background, QRect region = {})
{
    if (region.isNull())
        region = image.rect();
    QRect ink;
    for (int y = region.top(); y <= region.bottom(); ++y)
        for (int x = region.left(); x <= region.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (qAbs(c.red() - background.red()) + qAbs(c.green() - background.green())
                    + qAbs(c.blue() - background.blue())
                > 200)
                ink = ink.united(QRect(x, y, 1, 1));
        }
    return ink;
}

int countPixels(const QImage &image, const std::function<bool(QColor)> &match)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += match(image.pixelColor(x, y)) ? 1 : 0;
    return n;
}

double advance(const QString &text)
{
    QFont font(kFont);
    font.setPixelSize(12);
    return QFontMetricsF(font).horizontalAdvance(text);
}

} // namespace

TEST(DrawTextCutTest, FittingTextIntoABox)
{
    bool wrap = true;
    // One line that fits comes back unchanged, without a line end, and unwrapped.
    EXPECT_EQ(DrawCanvasTextCut(QStringLiteral("abc"), kFont, 12, 200, 100, wrap), QStringLiteral("abc"));
    EXPECT_FALSE(wrap);
    // Several lines that fit: each followed by the platform line end, whatever the text used.
    EXPECT_EQ(DrawCanvasTextCut(QStringLiteral("ab\r\ncd"), kFont, 12, 200, 100, wrap), QStringLiteral("ab\ncd\n"));
    EXPECT_FALSE(wrap);
    EXPECT_EQ(DrawCanvasTextCut(QStringLiteral("ab\rcd"), kFont, 12, 200, 100, wrap), QStringLiteral("ab\ncd\n"));
    // Lines after the first one that passes the bottom are dropped; that one stays, even
    // when it is the first.
    EXPECT_EQ(DrawCanvasTextCut(QStringLiteral("ab\ncd\nef"), kFont, 12, 200, 1, wrap), QStringLiteral("ab\n"));
    // A closing line end leaves an empty last line; a line end of another kind than the text's
    // own stays within its line.
    EXPECT_EQ(DrawCanvasTextCut(QStringLiteral("ab\n"), kFont, 12, 200, 100, wrap), QStringLiteral("ab\n\n"));
    EXPECT_EQ(DrawCanvasTextCut(QStringLiteral("a\rb\nc\nd"), kFont, 12, 200, 100, wrap),
              QStringLiteral("a\rb\nc\nd\n"));
    // An empty text comes back empty.
    EXPECT_EQ(DrawCanvasTextCut(QString(), kFont, 12, 200, 100, wrap), QString());
    // No room beside the margins, or no font size: nothing to draw, and no division by zero.
    EXPECT_EQ(DrawCanvasTextCut(QStringLiteral("ab\ncd"), kFont, 12, 6, 100, wrap), QString());
    EXPECT_EQ(DrawCanvasTextCut(QStringLiteral("ab"), kFont, 12, 0, 100, wrap), QString());
    EXPECT_EQ(DrawCanvasTextCut(QStringLiteral("ab"), kFont, 0, 100, 100, wrap), QString());
}

TEST(DrawTextCutTest, WideLinesWrap)
{
    const QString line = QStringLiteral("MMMMMMMMMM");
    const double width = advance(line);
    bool wrap = false;
    // A single line with room for it is left alone.
    const qint64 roomy = qint64(std::ceil(width)) + 6;
    EXPECT_EQ(DrawCanvasTextCut(line, kFont, 12, roomy, 100, wrap), line);
    EXPECT_FALSE(wrap);
    // In a text of several lines, a line as wide as the room counts as wrapped.
    const qint64 exact = qint64(width) + 6;
    EXPECT_EQ(DrawCanvasTextCut(line + QStringLiteral("\nx"), kFont, 12, exact, 100, wrap), line + "\nx\n");
    EXPECT_TRUE(wrap);
    // The wrapped line's extra height counts toward the box: a line four rooms wide fills a
    // box of three line heights by itself.
    QFont font(kFont);
    font.setPixelSize(12);
    const qint64 lineHeight = qint64(QFontMetricsF(font).lineSpacing());
    const qint64 narrow = qint64(width / 4) + 6;
    EXPECT_EQ(DrawCanvasTextCut(line + QStringLiteral("\nx\ny"), kFont, 12, narrow, 3 * lineHeight, wrap),
              line + "\n");
}

TEST(DrawTextTest, LinkCardsShowPathAndText)
{
    ItemRecord child;
    child.kind = QStringLiteral("child");
    child.path = QStringLiteral("/home/u/a.pnlds");
    child.item = QStringLiteral("comment");
    EXPECT_EQ(plainCardText(child), QStringLiteral("/home/u/a.pnlds\n\ncomment"));
    child.kind = QStringLiteral("webFile");
    EXPECT_EQ(plainCardText(child), QStringLiteral("comment"));
}

TEST(DrawTextTest, BackgroundsOfPlainAndStyledCards)
{
    // Plain pictures: 0 is black; -1 and below show what lies beneath.
    // Styled pictures: 0 and every negative value are clear. Black chosen for a card is stored
    // as a value both show black.
    const QColor chosenBlack = QColor::fromRgb(QRgb(kChosenBlackBackground));
    struct Case {
        const char *kind;
        qint64 bkclr;
        QColor corner;
    } cases[] = {
        {"textFile", 0, kBlack}, {"textFile", 0xFFFF00, QColor(255, 255, 0)}, {"textFile", -1, kRed},
        {"textFile", -2, kRed},  {"webFile", 0, kBlack},                      {"text", 0, kRed},
        {"text", -1, kRed},      {"text", -2, kRed},                          {"text", 0x00FF00, QColor(0, 255, 0)},
        {"text", kChosenBlackBackground, chosenBlack}, {"textFile", kChosenBlackBackground, chosenBlack},
    };
    for (const Case &c : cases) {
        DrawFixture f;
        f.card(QString::fromLatin1(c.kind), 0, 0, 60, 40, c.bkclr).item = QStringLiteral("x");
        EXPECT_EQ(pixelAt(render(f, 80, 60, kRed), 58, 38), c.corner) << c.kind << " " << c.bkclr;
    }
}

TEST(DrawTextTest, VerticalCardStartsOnTheRight)
{
    DrawFixture f;
    f.doc.settings.fontName = QStringLiteral("Noto Sans CJK JP");
    f.doc.settings.fontSize = 16;
    f.card(QStringLiteral("text"), 0, 0, 100, 60, 0xFFFFFF).item = QStringLiteral("あいう");
    f.items.last().uflg = 1;
    const QRect vertical = inkRect(render(f, 100, 60), kWhite);
    ASSERT_FALSE(vertical.isNull());
    EXPECT_GT(vertical.left(), 70);
    EXPECT_GT(vertical.height(), vertical.width()); // one column down
    EXPECT_LE(vertical.right(), 96);                // inside the margin

    f.items.last().uflg = 0;
    const QRect horizontal = inkRect(render(f, 100, 60), kWhite);
    ASSERT_FALSE(horizontal.isNull());
    EXPECT_LT(horizontal.left(), 10);
    EXPECT_GT(horizontal.width(), horizontal.height());
}

TEST(DrawTextTest, StyledTextFollowsTheDocumentSetting)
{
    QTextCharFormat red;
    red.setForeground(QColor(255, 0, 0));
    setCharFontName(red, QStringLiteral("DejaVu Sans"));
    setCharFontSize(red, 20);
    DrawFixture f;
    f.card(QStringLiteral("text"), 0, 0, 120, 60, 0xFFFFFF).itemA =
        EncodeNSData(AttributedString(QStringLiteral("HHHH"), red), 0);
    auto reddish = [](QColor c) { return c.red() > 200 && c.green() < 80 && c.blue() < 80; };
    auto dark = [](QColor c) { return c.red() < 60 && c.green() < 60 && c.blue() < 60; };
    f.doc.settings.styled = true;
    QImage image = render(f, 120, 60);
    EXPECT_GT(countPixels(image, reddish), 20);
    EXPECT_EQ(countPixels(image, dark), 0);
    // Styles off: the card's text in the document font, in black.
    f.doc.settings.styled = false;
    image = render(f, 120, 60);
    EXPECT_EQ(countPixels(image, reddish), 0);
    EXPECT_GT(countPixels(image, dark), 10);
}

TEST(DrawTextTest, CardPictures)
{
    DrawFixture f;
    f.card(QStringLiteral("textFile"), 10, 10, 100, 64, -2).item = QStringLiteral("abc");
    f.card(QStringLiteral("text"), 0, 0, 100, 64, -1).item = QStringLiteral("abc");
    f.card(QStringLiteral("pict"), 0, 0, 100, 64);
    f.card(QStringLiteral("webFile"), 0, 0, 100, 64, 0x0000FF).item = QStringLiteral("http://example.com");
    const DrawDoc &doc = f.view();

    // The thumbnail of a card that shows what is beneath copies the corner of the picture.
    const QImage under = solidPicture(200, 200, kRed);
    const QImage thumb = DrawCanvasTextS0(doc, 1, false, 0, 0, 1.0, &under);
    ASSERT_EQ(thumb.size(), QSize(100, 64));
    EXPECT_EQ(pixelAt(thumb, 1, 60), kRed);
    // At scale 0.5 the box halves.
    EXPECT_EQ(DrawCanvasTextS0(doc, 1, false, 0, 0, 0.5).size(), QSize(50, 32));
    EXPECT_EQ(DrawCanvasTextNS(doc, 2, false, 0, 0, 0.5).size(), QSize(50, 32));
    // Thumbnail sources by kind.
    EXPECT_EQ(DrawCanvasTN(doc, 2).size(), QSize(100, 64));
    EXPECT_TRUE(DrawCanvasTN(doc, 3).isNull());
    EXPECT_EQ(DrawCanvasTN(doc, 4).size(), QSize(100, 64));
    // Printing without backgrounds paints none, whatever "bkclr" holds.
    f.doc.settings.printWithoutBackground = true;
    EXPECT_EQ(pixelAt(DrawCanvasTextS0(f.view(), 4, true, 0, 0, 1.0), 1, 60), kWhite);
    EXPECT_EQ(pixelAt(DrawCanvasTextS0(f.view(), 4, false, 0, 0, 1.0), 1, 60), QColor(0, 0, 255));
}

// The pictures of a text-file card made through one cache (a drag's picture, the clipboard's)
// at one document font size and then another are those made without a cache at each size.
TEST(DrawTextTest, CardPicturesThroughOneCacheFollowTheFontSize)
{
    const std::pair<const char *, std::function<QImage(const DrawDoc &)>> makers[] = {
        {"card's box", [](const DrawDoc &doc) { return DrawCanvasTextS0(doc, 1, false, 0, 0, 1.0); }},
        {"clipboard", [](const DrawDoc &doc) { return DrawCanvasItemPicture(doc, 1); }},
    };
    for (const auto &[what, make] : makers) {
        for (const qint64 bkclr : {qint64(0xFFFFE0), qint64(-1)}) {
            SCOPED_TRACE(std::string(what) + " " + std::to_string(bkclr));
            DrawFixture f;
            f.card(QStringLiteral("textFile"), 0, 0, 160, 70, bkclr).item = QStringLiteral("a linked text file\nsecond line");
            DrawCache cache;
            for (const qint64 size : {12, 24, 12}) {
                f.doc.settings.fontSize = size;
                DrawDoc plain = f.view();
                plain.cache = nullptr;
                const QImage expected = make(plain);
                DrawDoc cached = f.view();
                cached.cache = &cache;
                for (int pass = 0; pass < 2; ++pass)
                    EXPECT_TRUE(make(cached) == expected) << "size " << size << " pass " << pass;
            }
        }
    }
}

TEST(DrawTextTest, BoxesTooSmallForTextAreSkipped)
{
    DrawFixture f;
    for (const char *kind : {"text", "textFile", "child"}) {
        f.card(QString::fromLatin1(kind), 0, 0, 5, 40, 0xFFFFFF).item = QStringLiteral("abc\ndef");
        f.items.last().frame = 1;
        f.card(QString::fromLatin1(kind), 10, 0, 0, 0, 0xFFFFFF).item = QStringLiteral("abc");
    }
    const QImage image = render(f, 40, 50);
    EXPECT_EQ(pixelAt(image, 0, 0), kBlack); // the frame is still drawn
    EXPECT_TRUE(DrawCanvasTextS0(f.view(), 2, false, 0, 0, 1.0).isNull());
    EXPECT_TRUE(DrawCanvasTextNS(f.view(), 2, false, 0, 0, 1.0).isNull());
}

// Every line end starts a paragraph of a plain face, CR LF as one; one closing the text starts
// none: each text paints as its form with LF alone.
TEST(DrawTextTest, PlainFacesSplitTheirParagraphsAtEveryLineEnd)
{
    const struct {
        const char *text, *same;
    } cases[] = {
        {"one\r\ntwo\rthree\nfour", "one\ntwo\nthree\nfour"},
        {"one\r\rtwo", "one\n\ntwo"},
        {"one\r\n\r\ntwo", "one\n\ntwo"},
        {"one\n", "one"},
        {"\rone", "\none"},
        {"\n\r\n", "\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        const auto paint = [](const char *text) {
            DrawFixture f;
            f.card(QStringLiteral("textFile"), 0, 0, 150, 90).item = QString::fromLatin1(text);
            return render(f, 150, 90);
        };
        EXPECT_TRUE(paint(c.text) == paint(c.same));
    }
}

// A paragraph's alignment from the styled text places its lines: along the row of a
// horizontal card, along the column of a vertical one (left at the top, right at the bottom).
TEST(DrawTextTest, ParagraphAlignmentPlacesTheLines)
{
    struct Case {
        const char *name;
        Qt::Alignment alignment;
        qint64 uflg;
    };
    const Case cases[] = {
        {"left", Qt::AlignLeft, 0},   {"centre", Qt::AlignHCenter, 0},   {"right", Qt::AlignRight, 0},
        {"top", Qt::AlignLeft, 1},    {"middle", Qt::AlignHCenter, 1},   {"bottom", Qt::AlignRight, 1},
    };
    constexpr int kBox = 200, kMargin = 3;
    for (const Case &c : cases) {
        QTextCharFormat format;
        setCharFontName(format, QStringLiteral("Noto Sans CJK JP"));
        setCharFontSize(format, 16);
        format.setForeground(QColor(0, 0, 0));
        format.setProperty(QTextFormat::BlockAlignment, int(c.alignment));
        DrawFixture f;
        f.doc.settings.styled = true;
        ItemRecord &card = f.card(QStringLiteral("text"), 0, 0, kBox, kBox, 0xFFFFFF);
        card.uflg = c.uflg;
        card.itemA = EncodeNSData(AttributedString(QStringLiteral("あいう"), format), 0);
        const QRect ink = inkRect(render(f, kBox, kBox), kWhite);
        ASSERT_FALSE(ink.isNull()) << c.name;
        // The distance from the start of the line and from its end.
        const int before = c.uflg ? ink.top() - kMargin : ink.left() - kMargin;
        const int after = c.uflg ? kBox - kMargin - 1 - ink.bottom() : kBox - kMargin - 1 - ink.right();
        if (c.alignment == Qt::AlignLeft)
            EXPECT_LT(before, 6) << c.name;
        else if (c.alignment == Qt::AlignRight)
            EXPECT_LT(after, 6) << c.name;
        else
            EXPECT_LE(std::abs(before - after), 4) << c.name << " " << before << " " << after;
        if (c.alignment != Qt::AlignLeft)
            EXPECT_GT(before, 60) << c.name;
    }
}

// A justified paragraph fills every line but its last to the box's width, horizontally and
// vertically.
TEST(DrawTextTest, JustifiedLinesFillTheBox)
{
    for (const qint64 uflg : {0, 1}) {
        QTextCharFormat format;
        setCharFontName(format, QStringLiteral("Noto Sans CJK JP"));
        setCharFontSize(format, 16);
        format.setForeground(QColor(0, 0, 0));
        format.setProperty(QTextFormat::BlockAlignment, int(Qt::AlignJustify));
        DrawFixture f;
        f.doc.settings.styled = true;
        // The first line ends well short of the box: the next word does not fit on it.
        ItemRecord &card = f.card(QStringLiteral("text"), 0, 0, 150, 150, 0xFFFFFF);
        card.uflg = uflg;
        // Rows stretch at their spaces; columns between their upright characters.
        const QString text = uflg ? QStringLiteral("あいうえお abcdefghijklmnopqrstuvwxyz")
                                  : QStringLiteral("ab cd efg hijklmnopqrstuvwxyz");
        card.itemA = EncodeNSData(AttributedString(text, format), 0);
        const QImage image = render(f, 150, 150);
        // The first line: its ink reaches both ends of the inner box.
        const QRect firstLine = uflg ? inkRect(image, kWhite, QRect(128, 0, 22, 150)) : inkRect(image, kWhite, QRect(0, 0, 150, 20));
        ASSERT_FALSE(firstLine.isNull()) << uflg;
        if (uflg) {
            EXPECT_LT(firstLine.top(), 6);
            EXPECT_GT(firstLine.bottom(), 140);
        } else {
            EXPECT_LT(firstLine.left(), 6);
            EXPECT_GT(firstLine.right(), 140);
        }
    }
}
