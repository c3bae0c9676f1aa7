/*
 * Checks a text layout that sets Japanese and Latin text in columns running from right to left
 * (uflg 1 or 2) or in ordinary rows (uflg 0). Many tests go through one helper that configures and
 * runs the layout in its constructor; they then ask for line and caret rectangles, or render into
 * a white image and measure the box around the dark pixels. Two tests need a reference instead: a
 * partial layout is held against the full one, and horizontal drawing against QTextLayout, pixel
 * by pixel. Expected positions follow from the font's pixel size, 16 unless a test sets another.
 */
#include "common/verticallayout.h"

#include <QImage>
#include <QPainter>
#include <QTextDocument>

#include <memory>
#include <gtest/gtest.h>

using namespace pinloft;

namespace {

// Sized in pixels, not points, so that expected places such as 16 and 32 do not change with the
// screen's resolution.
QFont japaneseFont(int pixels = 16)
{
    QFont f(QStringLiteral("Noto Sans CJK JP"));
    f.setPixelSize(pixels);
    return f;
}

// A layout ready to be asked: mode, font, text and box are set first and doLayout comes last, so
// the rectangles read afterwards belong to these inputs.
struct Laid {
    VerticalLayout layout;
    Laid(const QString &text, qint64 uflg, QSizeF box,
         const QList<QTextLayout::FormatRange> &formats = {})
    {
        layout.setUflg(uflg);
        layout.setFont(japaneseFont());
        layout.setText(text, formats);
        layout.setBoxSize(box);
        layout.doLayout();
    }
    QImage render() const
    {
        QImage image(layout.boxSize().toSize(), QImage::Format_ARGB32);
        // A new QImage holds undefined pixels, and stray dark ones would count as ink.
        image.fill(Qt::white);
        QPainter p(&image);
        layout.draw(&p, QPointF(0, 0));
        return image;
    }
};

// Bounding box of the dark pixels, optionally inside a region.
QRect inkRect(const QImage &image, QRect region = {})
{
    if (region.isNull())
        region = image.rect();
    // Starts null, and uniting a null rectangle with another gives the other. A picture without
    // ink therefore returns null, which a caller can test for.
    QRect ink;
    for (int y = region.top(); y <= region.bottom(); ++y) {
        for (int x = region.left(); x <= region.right(); ++x) {
            if (qGray(image.pixel(x, y)) < 128)
                ink = ink.united(QRect(x, y, 1, 1));
        }
    }
    return ink;
}

} // namespace

TEST(VerticalLayoutTest, ColumnsRunTopToBottomAndRightToLeft)
{
    // Three characters of 16 pixels fit a column of 60.
    Laid l(QStringLiteral("あいうえおかきくけこ"), 1, QSizeF(120, 60));
    // 60 / 16 leaves room for three whole characters, so ten of them need columns of 3, 3, 3 and
    // 1.
    ASSERT_EQ(l.layout.lineCount(), 4);
    const QRectF c0 = l.layout.cursorRect(0), c1 = l.layout.cursorRect(1), c3 = l.layout.cursorRect(3);
    EXPECT_EQ(c1.x(), c0.x());
    EXPECT_GT(c1.y(), c0.y());
    EXPECT_LT(c3.x(), c0.x());
    EXPECT_EQ(c3.y(), 0);
    EXPECT_EQ(l.layout.lineRect(0).right(), 120);

    // Pixel probe: a short text has ink only at the right, starting at the top.
    Laid one(QStringLiteral("あ"), 1, QSizeF(120, 60));
    const QRect ink = inkRect(one.render());
    ASSERT_FALSE(ink.isNull());
    EXPECT_GT(ink.left(), 90);
    EXPECT_LT(ink.top(), 8);

    // The same text laid out horizontally starts at the left.
    Laid flat(QStringLiteral("あ"), 0, QSizeF(120, 60));
    EXPECT_LT(inkRect(flat.render()).left(), 10);
}

TEST(VerticalLayoutTest, GlyphOrientation)
{
    struct Case {
        const char16_t *text;
        qint64 uflg;
        bool tall; // ink taller than wide (else wider than tall)
    };
    // Every text here has ink with a clearly longer side, so the shape of the ink box shows which
    // way it was turned, without a reference picture.
    const Case cases[] = {
        {u"一", 1, false},       // CJK upright: a horizontal stroke stays horizontal
        {u"-----", 1, true},     // Latin turned clockwise
        {u"-----", 0, false},    // the same, horizontal writing
        {u"ー", 1, true},        // long vowel mark turned
        {u"……", 1, true},        // ellipsis in its vertical form
        {u"ll", 1, false},       // half-width letters lie on their side
        {u"ll", 2, true},        // ... or stand full-width with uflg 2
    };
    for (const Case &c : cases) {
        Laid l(QString::fromUtf16(c.text), c.uflg, QSizeF(200, 200));
        const QRect ink = inkRect(l.render());
        ASSERT_FALSE(ink.isNull()) << QString::fromUtf16(c.text).toStdString();
        if (c.tall)
            EXPECT_GT(ink.height(), ink.width()) << QString::fromUtf16(c.text).toStdString() << " " << c.uflg;
        else
            EXPECT_GT(ink.width(), ink.height()) << QString::fromUtf16(c.text).toStdString() << " " << c.uflg;
    }
}

TEST(VerticalLayoutTest, FullWidthLettersTakeAFullCell)
{
    Laid half(QStringLiteral("ab"), 1, QSizeF(100, 200));
    Laid full(QStringLiteral("ab"), 2, QSizeF(100, 200));
    // Position 1 lies after the "a". With uflg 1 it has moved on by the letter's own width, less
    // than 12 pixels; with uflg 2 by a whole cell, giving 16 and then 32.
    EXPECT_LT(half.layout.cursorRect(1).y(), 12);
    EXPECT_NEAR(full.layout.cursorRect(1).y(), 16, 1);
    EXPECT_NEAR(full.layout.cursorRect(2).y(), 32, 1);
}

TEST(VerticalLayoutTest, CommaAndStopSitTopRight)
{
    // Two marks that have vertical presentation forms in Unicode are mapped to them; あ has none
    // and comes back unchanged.
    EXPECT_EQ(VerticalLayout::verticalForm(0x3001, japaneseFont()), char32_t(0xFE11));
    EXPECT_EQ(VerticalLayout::verticalForm(0x300C, japaneseFont()), char32_t(0xFE41));
    EXPECT_EQ(VerticalLayout::verticalForm(U'あ', japaneseFont()), U'あ');
    Laid l(QStringLiteral("、"), 1, QSizeF(100, 100));
    const QRectF column = l.layout.lineRect(0);
    const QRect ink = inkRect(l.render());
    ASSERT_FALSE(ink.isNull());
    // In rows this comma sits at the lower left of its cell. In a column it belongs right of the
    // middle and in the upper half of 16 pixels, hence above 8.
    EXPECT_GT(ink.center().x(), column.center().x());
    EXPECT_LT(ink.center().y(), 8);
}

TEST(VerticalLayoutTest, CaretAndHitTestAgree)
{
    // Mixes ideographs, Latin words, digits, an empty paragraph and an emoji that takes two UTF-16
    // units; the first paragraph is too long for the box and wraps.
    const QString text = QStringLiteral("日本語とLatin text 123、テスト。\n\n二行目です😀");
    for (qint64 uflg : {0, 1, 2}) {
        Laid l(text, uflg, QSizeF(160, 90));
        for (int pos = 0; pos <= text.size(); ++pos) {
            // A position between the halves of a surrogate pair is no place for a caret. At 0
            // there is no character before it to look at.
            if (pos > 0 && text.at(pos - 1).isHighSurrogate())
                continue;
            const QRectF r = l.layout.cursorRect(pos);
            // Where a line wraps, one position could be shown at the end of one line or the start
            // of the next; both methods must pick the same one.
            EXPECT_EQ(l.layout.hitTest(r.center()), pos) << "uflg " << uflg << " pos " << pos;
        }
    }
}

TEST(VerticalLayoutTest, ParagraphsAndWordsStartNewColumns)
{
    Laid l(QStringLiteral("あ\nい"), 1, QSizeF(100, 100));
    EXPECT_EQ(l.layout.lineCount(), 2);
    EXPECT_LT(l.layout.cursorRect(2).x(), l.layout.cursorRect(0).x());
    EXPECT_EQ(l.layout.cursorRect(2).y(), 0);

    // Four ideographs fill 64 of 72 pixels; the word after them goes to the next column.
    Laid words(QStringLiteral("ああああ hello"), 1, QSizeF(100, 72));
    EXPECT_EQ(words.layout.cursorRect(5).y(), 0);
    EXPECT_LT(words.layout.cursorRect(5).x(), words.layout.cursorRect(0).x());

    // A word longer than a column is broken rather than looping or overflowing forever.
    Laid longWord(QStringLiteral("abcdefghijklmnopqrstuvwxyz"), 1, QSizeF(200, 40));
    EXPECT_GT(longWord.layout.lineCount(), 2);
    EXPECT_LE(longWord.layout.boundingRect().height(), 41);

    // A full stop hangs below a full column instead of opening a new one.
    Laid stop(QStringLiteral("あいう。え"), 1, QSizeF(100, 48));
    // Three cells fill the 48 pixels exactly, yet the stop at index 3 still belongs to the first
    // column; lineEnd is exclusive, so it is 4. That leaves え alone in the second.
    EXPECT_EQ(stop.layout.lineEnd(0), 4);
    EXPECT_EQ(stop.layout.lineCount(), 2);

    Laid empty(QString(), 1, QSizeF(100, 100));
    EXPECT_EQ(empty.layout.lineCount(), 1);
    EXPECT_EQ(empty.layout.hitTest(QPointF(50, 50)), 0);
}

TEST(VerticalLayoutTest, LargerFontWidensItsColumn)
{
    QTextCharFormat big;
    big.setFont(japaneseFont(32), QTextCharFormat::FontPropertiesSpecifiedOnly);
    Laid l(QStringLiteral("あい\nうえ"), 1, QSizeF(200, 200), {{0, 1, big}});
    ASSERT_EQ(l.layout.lineCount(), 2);
    EXPECT_GT(l.layout.lineRect(0).width(), 1.8 * l.layout.lineRect(1).width());
    EXPECT_NEAR(l.layout.cursorRect(1).y(), 32, 1);
}

TEST(VerticalLayoutTest, DocumentBlocksAndTheirFormats)
{
    QTextDocument doc;
    doc.setPlainText(QStringLiteral("縦書き\nabc"));
    VerticalLayout layout;
    layout.setUflg(1);
    layout.setFont(japaneseFont());
    layout.setDocument(doc);
    layout.setBoxSize(QSizeF(100, 100));
    layout.doLayout();
    // The break between two blocks takes one position: 3 + 1 + 3 = 7, and the second block starts
    // at 4.
    EXPECT_EQ(layout.textLength(), 7);
    EXPECT_EQ(layout.lineCount(), 2);
    EXPECT_EQ(layout.lineStart(1), 4);
    EXPECT_EQ(layout.lineEnd(1), 7);
}

// A long text laid out only as far as a position needs gives the same lines (rows, or
// columns in vertical writing) there as the whole layout, and says where its lines end.
TEST(VerticalLayoutTest, LayingOutUpToAPositionKeepsTheWholeLayoutsLines)
{
    QString text;
    for (int i = 0; i < 3000; ++i)
        text += QStringLiteral("語%1 word ").arg(i);
    // The text is near 32,000 characters long. The break goes in before "語911", and the needed
    // positions 8990, 9000 and 9001 lie just before it, on it and just after it.
    text.insert(9000, u'\n');
    for (const qint64 uflg : {0, 1}) {
        SCOPED_TRACE(uflg);
        const auto laid = [&](int needed) {
            auto layout = std::make_unique<VerticalLayout>();
            layout->setUflg(uflg);
            layout->setFont(japaneseFont(12));
            layout->setText(text);
            layout->setBoxSize(QSizeF(200, 100));
            layout->setNeeded(needed, 100);
            layout->doLayout();
            return layout;
        };
        const auto whole = laid(-1);
        EXPECT_EQ(whole->laidOutTo(), whole->textLength());
        for (const int needed : {0, 50, 8990, 9000, 9001, 20000, int(text.size())}) {
            const auto part = laid(needed);
            ASSERT_GT(part->lineCount(), 0) << needed;
            EXPECT_GE(part->laidOutTo(), needed) << needed;
            // A partial layout may go past the needed position, but it stops at the end of a line,
            // not inside one.
            EXPECT_EQ(part->laidOutTo(), part->lineEnd(part->lineCount() - 1)) << needed;
            EXPECT_LE(part->lineCount(), whole->lineCount()) << needed;
            for (int line = 0; line < part->lineCount(); ++line) {
                ASSERT_EQ(part->lineStart(line), whole->lineStart(line)) << needed << " line " << line;
                ASSERT_EQ(part->lineEnd(line), whole->lineEnd(line)) << needed << " line " << line;
                ASSERT_EQ(part->lineRect(line), whole->lineRect(line)) << needed << " line " << line;
            }
            // The caret's place is the same as in the whole layout.
            EXPECT_EQ(part->cursorRect(needed), whole->cursorRect(needed)) << needed;
        }
        // The comparisons above would also pass if the limit were ignored; this shows that a
        // partial layout really stops early.
        EXPECT_LT(laid(0)->lineCount(), whole->lineCount() / 10);
    }
}

// Horizontal text in one format is laid out and drawn just as Qt's own layout draws it in that
// format: in its font, its colour, its underline, its size, whatever the layout's own font.
TEST(VerticalLayoutTest, TextInOneFormatDrawsAsQtDrawsItsFormat)
{
    const QString text = QStringLiteral("縦書きとabc、一日人目口。ﾊﾟﾋﾟの列 word wrap 日本語のテキストが続く");
    const auto format = [](auto set) {
        QTextCharFormat f;
        set(f);
        return f;
    };
    const QTextCharFormat formats[] = {
        format([](QTextCharFormat &f) {
            f.setForeground(QColor(200, 0, 0));
            f.setFontWeight(QFont::Bold);
            f.setProperty(QTextFormat::FontPixelSize, 21);
        }),
        format([](QTextCharFormat &f) {
            f.setFontFamilies({QStringLiteral("IPAGothic")});
            f.setFontUnderline(true);
            f.setForeground(QColor(0, 0, 180));
        }),
        format([](QTextCharFormat &f) {
            f.setFontItalic(true);
            f.setFontUnderline(false);
            f.setFontLetterSpacingType(QFont::AbsoluteSpacing);
            f.setFontLetterSpacing(2);
        }),
        format([](QTextCharFormat &f) { f.setBackground(QColor(255, 255, 0)); }),
        format([](QTextCharFormat &f) { f.setUnderlineStyle(QTextCharFormat::WaveUnderline); }),
    };
    for (const QTextCharFormat &f : formats) {
        SCOPED_TRACE(testing::PrintToString(f.properties().keys()));
        // The same format given as one range or as three adjoining ones must draw alike.
        for (const int pieces : {1, 3}) {
            QList<QTextLayout::FormatRange> ranges;
            for (int k = 0; k < pieces; ++k) {
                // Integer division puts the ends at 14, 28 and 42 of the 42 characters, with no
                // gap. The cut at 28 falls inside "wrap", where the result must still match
                // QTextLayout.
                const int from = int(text.size()) * k / pieces, to = int(text.size()) * (k + 1) / pieces;
                ranges.append({from, to - from, f});
            }
            const QSizeF box(170, 200);
            const Laid laid(text, 0, box, ranges);

            QTextLayout qt(text, japaneseFont());
            qt.setFormats(ranges);
            QTextOption option;
            option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
            qt.setTextOption(option);
            qt.beginLayout();
            qreal y = 0;
            for (QTextLine line = qt.createLine(); line.isValid(); line = qt.createLine()) {
                // The width decides how much text the line takes, so it is set before height() is
                // read and before the next createLine.
                line.setLineWidth(box.width());
                line.setPosition(QPointF(0, y));
                y += line.height();
            }
            qt.endLayout();
            QImage drawn(box.toSize(), QImage::Format_ARGB32);
            drawn.fill(Qt::white);
            {
                QPainter p(&drawn);
                p.setPen(Qt::black);
                qt.draw(&p, QPointF(0, 0));
            }

            ASSERT_EQ(laid.layout.lineCount(), qt.lineCount());
            for (int k = 0; k < qt.lineCount(); ++k)
                EXPECT_EQ(laid.layout.lineEnd(k), qt.lineAt(k).textStart() + qt.lineAt(k).textLength()) << k;
            EXPECT_TRUE(laid.render() == drawn) << pieces;
        }
    }
}
