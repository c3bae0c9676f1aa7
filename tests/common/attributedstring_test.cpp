/*
 * Checks the attributed string, a text with character formats held in runs, through the
 * gAttrString functions that build, join, copy, compare and colour it. Building comes first, since
 * the other tests make their strings that way. The last test sends a string through a
 * QTextDocument and back, and relies on the comparison tested before it to see differences in
 * attributes as well as in text.
 */
#include "common/attributedstring.h"

#include <QFontDatabase>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <gtest/gtest.h>

using namespace pinloft;

namespace {

QColor black()
{
    return QColor(0, 0, 0);
}

} // namespace

TEST(AttributedString, GenWithParamSetsEveryCharacter)
{
    const AttributedString a = gAttrStringGenWithParam("abc", "System", 10, black(), kDefaultParagraph, 1);
    EXPECT_EQ(gAttrStringText(a), "abc");
    ASSERT_EQ(a.runs().size(), 1);
    // Index 2 is the last character, and as there is a single run its format stands for all three.
    const QTextCharFormat f = a.formatAt(2);
    // "System" is not looked up as a family name but stands for the platform's general font.
    EXPECT_EQ(charFontName(f), QFontDatabase::systemFont(QFontDatabase::GeneralFont).family());
    EXPECT_EQ(charFontSize(f, QFont()), 10);
    // The underline property is present but says "none", which is not the same as a format without
    // the property.
    EXPECT_TRUE(f.hasProperty(QTextFormat::TextUnderlineStyle));
    EXPECT_FALSE(f.fontUnderline());
    EXPECT_EQ(f.foreground().color(), black());
    EXPECT_FALSE(f.hasProperty(AttrLineBreakMode));
    EXPECT_TRUE(f.boolProperty(AttrVerticalForms));

    // Only 1 asks for vertical forms. For other values the property is absent rather than false,
    // which matters because formats are compared by their properties.
    for (qint64 vertical : {0, 2, -1})
        EXPECT_FALSE(gAttrStringGenWithParam("abc", "System", 10, black(), kDefaultParagraph, vertical)
                         .formatAt(0)
                         .hasProperty(AttrVerticalForms));

    // A name of no installed font is kept, not replaced.
    EXPECT_EQ(charFontName(gAttrStringGenWithParam("x", "HiraMinProN-W3", 12, black(), 999, 0).formatAt(0)),
              "HiraMinProN-W3");
    // A paragraph value other than the default is stored as the line break mode as it is.
    EXPECT_EQ(gAttrStringGenWithParam("x", "Osaka", 12, black(), 2, 0).formatAt(0).intProperty(AttrLineBreakMode), 2);
}

TEST(AttributedString, EmptyTextStaysEmpty)
{
    // Attributes live on runs and an empty text has none, so font, colour and the vertical flag
    // leave no trace and the result equals a plain empty string.
    const AttributedString e = gAttrStringGenWithParam(QString(), "Osaka", 12, black(), 999, 1);
    EXPECT_EQ(e.length(), 0);
    EXPECT_TRUE(e.runs().isEmpty());
    EXPECT_TRUE(gAttrStringCompare(e, gAttrStringGenFromText(QString())));
}

TEST(AttributedString, CompareSeesAttributes)
{
    const AttributedString red = gAttrStringGenWithParam("same", "Osaka", 12, QColor(255, 0, 0), 999, 0);
    const AttributedString blue = gAttrStringGenWithParam("same", "Osaka", 12, QColor(0, 0, 255), 999, 0);
    EXPECT_FALSE(gAttrStringCompare(red, blue));
    EXPECT_TRUE(gAttrStringCompare(red, gAttrStringDuplicate(red)));
    EXPECT_FALSE(gAttrStringCompare(red, gAttrStringGenWithParam("Same", "Osaka", 12, QColor(255, 0, 0), 999, 0)));

    // The same attributes reached in pieces compare equal to them set at once.
    AttributedString pieces = gAttrStringGenFromText("same");
    QTextCharFormat half;
    half.setFontWeight(QFont::Bold);
    // Bold goes on characters 0 and 1, then on 2 and 3. Where the pieces were joined must not show
    // in the comparison.
    pieces.addAttributes(half, 0, 2);
    pieces.addAttributes(half, 2, 2);
    EXPECT_TRUE(gAttrStringCompare(pieces, AttributedString("same", half)));

    // Attributes set in another order are the same attributes.
    QTextCharFormat colourFirst;
    colourFirst.setForeground(QColor(255, 0, 0));
    colourFirst.setFontItalic(true);
    QTextCharFormat italicFirst;
    italicFirst.setFontItalic(true);
    italicFirst.setForeground(QColor(255, 0, 0));
    EXPECT_TRUE(gAttrStringCompare(AttributedString("x", colourFirst), AttributedString("x", italicFirst)));
    AttributedString two("x", colourFirst);
    two.append("y", italicFirst);
    // Appending a run whose format equals that of the last one extends it, so "xy" is one run
    // although its formats were built in different orders.
    EXPECT_EQ(two.runs().size(), 1);
}

TEST(AttributedString, DuplicateIsIndependent)
{
    AttributedString a = gAttrStringGenWithParam("text", "Osaka", 12, black(), 999, 0);
    AttributedString copy = gAttrStringDuplicate(a);
    // Changes the copy in place; the original must not share the change.
    gAttrStringSetVertical(copy);
    EXPECT_FALSE(a.formatAt(0).hasProperty(AttrVerticalForms));
    EXPECT_TRUE(copy.formatAt(3).boolProperty(AttrVerticalForms));
}

TEST(AttributedString, AddAttrAppendsWithoutTouchingItsArguments)
{
    const AttributedString a = gAttrStringGenWithParam("縦書き", "Osaka", 12, black(), 999, 1);
    const AttributedString b = gAttrStringGenWithParam("abc", "Courier", 9, QColor(0, 128, 0), 999, 0);
    // Copies taken beforehand, to show that joining leaves both arguments as they were.
    const AttributedString aBefore = a;
    const AttributedString bBefore = b;
    const AttributedString joined = gAttrStringAddAttr(a, b);
    EXPECT_EQ(a, aBefore);
    EXPECT_EQ(b, bBefore);
    EXPECT_EQ(gAttrStringText(joined), "縦書きabc");
    ASSERT_EQ(joined.runs().size(), 2);
    // Index 2 is the last character of the first string and index 3 the first of the second, so
    // the two formats meet exactly at the join.
    EXPECT_EQ(joined.formatAt(2), a.formatAt(0));
    EXPECT_EQ(joined.formatAt(3), b.formatAt(0));
}

TEST(AttributedString, BackgroundOverARange)
{
    const QColor yellow(255, 255, 0);
    // The expected string has one digit for each character, 1 where the background is set.
    // Location 3 with length 2 colours indexes 3 and 4. Location -2 with length 3 covers -2, -1
    // and 0, so only index 0 is left after clipping.
    struct Case { qint64 location, length; QString coloured; };
    const Case cases[] = {
        {3, 2, "0001100000"},
        {0, 10, "1111111111"},
        {8, 5, "0000000011"},  // clipped at the end
        {-2, 3, "1000000000"}, // clipped at the start
        {10, 1, "0000000000"},
        {4, 0, "0000000000"},
        {2, -1, "0000000000"},
        {0, std::numeric_limits<qint64>::max(), "1111111111"},
    };
    for (const Case &c : cases) {
        AttributedString p = gAttrStringGenWithParam("0123456789", "Osaka", 12, black(), 999, 0);
        gAttrStringSetBGcolor(p, NSMakeRange(c.location, c.length), yellow);
        QString coloured;
        for (qsizetype i = 0; i < p.length(); ++i) {
            const QTextCharFormat f = p.formatAt(i);
            coloured += f.hasProperty(QTextFormat::BackgroundBrush) ? u'1' : u'0';
            if (f.hasProperty(QTextFormat::BackgroundBrush))
                EXPECT_EQ(f.background().color(), yellow);
            // The other attributes stay.
            EXPECT_EQ(f.foreground().color(), black());
        }
        EXPECT_EQ(coloured, c.coloured) << c.location << " " << c.length;
    }
}

TEST(AttributedString, DocumentRoundTrip)
{
    // The line ends carry formats too: the second piece is nothing but a line end with its own
    // size and colour, and these must survive the way through the document.
    AttributedString a = gAttrStringGenWithParam("line one\n", "Osaka", 12, black(), 999, 0);
    a.append(gAttrStringGenWithParam("\n", "Osaka", 30, QColor(255, 0, 0), 999, 0));
    a.append(gAttrStringGenWithParam("縦\nlast", "HiraMinProN-W3", 18, QColor(0, 0, 255), 999, 1));
    // Characters 5 to 7 are "one", so the format changes in the middle of a line as well.
    gAttrStringSetBGcolor(a, NSMakeRange(5, 3), QColor(255, 255, 0));

    QTextDocument doc;
    gAttrStringSetPtr(doc, a);
    EXPECT_EQ(doc.toPlainText(), gAttrStringText(a));
    // Three line ends make four blocks, the second of them empty.
    EXPECT_EQ(doc.blockCount(), 4);
    EXPECT_TRUE(gAttrStringCompare(gAttrStringGetPtr(doc), a));

    // A soft line break reads as a line end.
    QTextCursor(&doc).insertText(QString(QChar::LineSeparator));
    // A new cursor stands at position 0, so the separator lands before the "l" of "line one".
    EXPECT_EQ(gAttrStringText(gAttrStringGetPtr(doc)).left(2), "\nl");

    gAttrStringSetText(doc, QString());
    EXPECT_TRUE(doc.isEmpty());
    gAttrStringSetText(doc, "plain");
    // The comparison sees attributes, so this also shows that no format of the earlier content
    // clings to the new text.
    EXPECT_TRUE(gAttrStringCompare(gAttrStringGetPtr(doc), gAttrStringGenFromText("plain")));
}
