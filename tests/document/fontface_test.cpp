/*
 * Checks that a font name which denotes one face, such as a full name or a PostScript name, leads
 * to the right family and weight. The parameterized tests take each name through the lookup,
 * through a QFont and through PDF export, where the embedded font names tell which face was used.
 * The remaining tests cover names that the lookup leaves alone and text in an editor document.
 * Cases that need the Noto CJK fonts are skipped where these are not installed.
 */
#include "document/draw/fontface.h"

#include "common/attributedstring.h"
#include "document/export/pdfexport.h"
#include "document/pdftextfixture.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <gtest/gtest.h>

using namespace pinloft;
using namespace pinloft::test;

namespace {

// A name as the font chooser or a styled run gives it, and the face it names: its family,
// weight and PostScript name.
struct NameCase {
    QString name;
    QString family;
    int weight;
    // Compared with the font names found in the exported PDF.
    QString postScript;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// NameCase. Failures then show the font name instead of raw bytes.
void PrintTo(const NameCase &c, std::ostream *os)
{
    *os << c.name.toStdString();
}

// Full names and PostScript names are mixed on purpose: "Noto Sans CJK JP Bold" and
// "NotoSansCJKjp-Bold" must end at the same family, weight and face.
std::vector<NameCase> namedFaces()
{
    const QString sans = QStringLiteral("Noto Sans CJK JP");
    const QString serif = QStringLiteral("Noto Serif CJK JP");
    return {
        {QStringLiteral("Noto Sans CJK JP Bold"), sans, QFont::Bold, QStringLiteral("NotoSansCJKjp-Bold")},
        {QStringLiteral("Noto Serif CJK JP Bold"), serif, QFont::Bold, QStringLiteral("NotoSerifCJKjp-Bold")},
        {QStringLiteral("Noto Sans Mono CJK JP Bold"), QStringLiteral("Noto Sans Mono CJK JP"), QFont::Bold,
         QStringLiteral("NotoSansMonoCJKjp-Bold")},
        {QStringLiteral("NotoSansCJKjp-Regular"), sans, QFont::Normal, QStringLiteral("NotoSansCJKjp-Regular")},
        {QStringLiteral("NotoSerifCJKjp-Regular"), serif, QFont::Normal, QStringLiteral("NotoSerifCJKjp-Regular")},
        {QStringLiteral("NotoSansCJKjp-Bold"), sans, QFont::Bold, QStringLiteral("NotoSansCJKjp-Bold")},
    };
}

class NamedFaceTest : public ::testing::TestWithParam<NameCase>
{
protected:
    // A skip in SetUp also keeps the test body from running, so the bodies can count on the family
    // being there.
    void SetUp() override
    {
        if (!QFontDatabase::hasFamily(GetParam().family))
            GTEST_SKIP() << "the Noto CJK fonts are not installed";
    }
    QTemporaryDir dir;
};

} // namespace

TEST_P(NamedFaceTest, NameResolvesToTheFaceItNames)
{
    const NameCase &c = GetParam();
    const std::optional<NamedFace> face = namedFace(c.name);
    ASSERT_TRUE(face.has_value());
    EXPECT_EQ(face->family, c.family);
    EXPECT_EQ(face->weight, c.weight);
    EXPECT_FALSE(face->italic);
    QFont font;
    setFontName(font, c.name);
    font.setPixelSize(14);
    // QFontInfo reports the font that Qt really matched, not the one requested, so a silent
    // fallback to another family fails here.
    EXPECT_EQ(QFontInfo(font).family(), c.family);
    EXPECT_EQ(QFontInfo(font).weight(), c.weight);
}

// The card's text in a styled run of that name, and a plain card in a document whose font
// has that name: both are set in the face named.
TEST_P(NamedFaceTest, CardsInTheNameExportInTheFaceItNames)
{
    const NameCase &c = GetParam();
    const QString text = QStringLiteral("太字の見出し");
    // The two passes reach the face by different routes: a name in the styled run, or the document
    // font that a plain card takes.
    for (const bool styled : {true, false}) {
        ExportDoc d = styled ? textCardDocument(text, c.name, 0) : ExportDoc(200, 100);
        if (!styled) {
            // Replaces the IPAGothic that ExportDoc sets as the document font.
            d.page.pPrefS[1] = c.name;
            d.card(QStringLiteral("text"), 10, 10, 150, 40, text);
        }
        const QString pdf = dir.filePath(QStringLiteral("card.pdf"));
        // No value from writePdfFile means success. The second pass writes to the same path as the
        // first, so the checks below must stay inside the loop.
        ASSERT_EQ(writePdfFile(pdf, QString(), [&](PdfBook &book) { return SaveExportPDFNSX1(book, d.page, {}); }),
                  std::nullopt);
        // The list must hold exactly one name; a character set in a fallback font would add
        // another.
        EXPECT_EQ(pdfFontNames(pdf), QStringList{c.postScript}) << (styled ? "styled run" : "document font");
        // The right font alone is not enough: the text must also be readable from the page again.
        EXPECT_EQ(pdfPageText(pdf, 1), text);
    }
}

INSTANTIATE_TEST_SUITE_P(FullAndPostScriptNames, NamedFaceTest, ::testing::ValuesIn(namedFaces()));

// A plain family name, in either case of letters, gives no value, and neither does the empty name
// or "NoSuchFont-Bold", which only has the form of a PostScript name.
TEST(NamedFace, FamiliesAndUnknownNamesAreLeftToQt)
{
    for (const char *name : {"Noto Sans CJK JP", "IPAGothic", "noto sans cjk jp", "Osaka", "", "NoSuchFont-Bold"})
        EXPECT_FALSE(namedFace(QString::fromUtf8(name)).has_value()) << name;
}

// The editor lays its text out from formats that keep the stored name.
TEST(NamedFace, EditorTextInAFaceNameIsDrawnInThatFace)
{
    const QString name = QStringLiteral("Noto Sans CJK JP Bold");
    // This test does not use the fixture, so it needs its own check for the font.
    if (!QFontDatabase::hasFamily(QStringLiteral("Noto Sans CJK JP")))
        GTEST_SKIP() << "the Noto CJK fonts are not installed";
    QTextDocument document;
    QFont base;
    setFontName(base, name);
    base.setPixelSize(14);
    document.setDefaultFont(base);
    QTextCursor cursor(&document);
    QTextCharFormat format;
    // Stores the face name where Qt expects a family name, which is the situation that
    // useFaceNamesAsFamilies has to handle.
    format.setFontFamilies(QStringList{name});
    cursor.insertText(QStringLiteral("本文"), format);
    useFaceNamesAsFamilies(document, name);
    // Takes the first fragment of the first block. Resolving against the default font fills in
    // what the format leaves open, such as the pixel size of 14.
    const QFont drawn = document.begin().begin().fragment().charFormat().font().resolve(document.defaultFont());
    EXPECT_EQ(QFontInfo(drawn).family(), QStringLiteral("Noto Sans CJK JP"));
    EXPECT_EQ(QFontInfo(drawn).weight(), QFont::Bold);
    EXPECT_EQ(charFontName(document.begin().begin().fragment().charFormat()), name) << "the stored name is kept";
}
