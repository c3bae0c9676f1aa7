#include "document/pdfexport.h"
#include "document/pdftextfixture.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace pinloft;
using namespace pinloft::test;

namespace {

struct TextCase {
    QString text;
    QString font;
    qint64 uflg;
};

void PrintTo(const TextCase &c, std::ostream *os)
{
    *os << c.font.toStdString() << (c.uflg == 1 ? " vertical " : " horizontal ") << c.text.left(8).toStdString();
}

class PdfTextTest : public ::testing::TestWithParam<TextCase>
{
protected:
    void SetUp() override
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            GTEST_SKIP() << "poppler-utils are not installed";
    }
    QTemporaryDir dir;
};

std::vector<TextCase> everyJisCharacter()
{
    std::vector<TextCase> cases;
    for (const FontDirection &f : everyFontDirection())
        cases.push_back({jisKanaAndKanji(), f.font, f.uflg});
    return cases;
}

// Characters whose glyph the font shares with another code point, or reaches otherwise than
// through a code point below U+10000.
std::vector<TextCase> sharedGlyphs()
{
    const QString noto = QStringLiteral("Noto Sans CJK JP");
    const QString card = QStringLiteral("「日本語のテキスト、カード一枚目。」");
    return {
        {card, noto, 0},
        {card, noto, 1},                                            // vertical forms of 「、。」
        {card, QStringLiteral("IPAGothic"), 1},
        {QStringLiteral("⽇⼀⽬と日一目"), QStringLiteral("IPAGothic"), 0}, // radicals drawn as such
        {QStringLiteral("⽇⼀⽬"), noto, 0},
        {QStringLiteral("朗塚神祥"), noto, 0},                      // compatibility ideographs
        {QStringLiteral("𠮷野家の𠀋"), noto, 0},                    // beyond U+FFFF
        {QStringLiteral("office file"), noto, 0},                   // a ligature's letters
    };
}

} // namespace

TEST_P(PdfTextTest, ExportedTextReadsBackAsTheCardHoldsIt)
{
    const TextCase &c = GetParam();
    const ExportDoc d = textCardDocument(c.text, c.font, c.uflg);
    const QString pdf = dir.filePath(QStringLiteral("card.pdf"));
    ASSERT_EQ(writePdfFile(pdf, QStringLiteral("card"), [&](PdfBook &book) { return SaveExportPDFNSX1(book, d.page, {}); }),
              std::nullopt);
    const QString &expected = c.text;
    const QString read = pdfPageText(pdf, 1);
    EXPECT_EQ(read.size(), expected.size());
    // The first difference, not thousands of characters.
    qsizetype at = 0;
    while (at < read.size() && at < expected.size() && read[at] == expected[at])
        ++at;
    EXPECT_EQ(read.mid(at, 8), expected.mid(at, 8)) << "at " << at;
}

INSTANTIATE_TEST_SUITE_P(EveryJisCharacter, PdfTextTest, ::testing::ValuesIn(everyJisCharacter()));
INSTANTIATE_TEST_SUITE_P(SharedGlyphs, PdfTextTest, ::testing::ValuesIn(sharedGlyphs()));

TEST(JisCharacters, AreEveryKanaAndKanjiOfBothLevels)
{
    const QString all = jisKanaAndKanji();
    // 83 hiragana, 86 katakana, 2965 kanji of level 1 and 3390 of level 2.
    EXPECT_EQ(all.size(), 83 + 86 + 2965 + 3390);
    EXPECT_TRUE(all.startsWith(QStringLiteral("ぁあぃ")));
    EXPECT_TRUE(all.contains(QStringLiteral("亜唖娃"))) << "level 1 starts at row 16";
    EXPECT_TRUE(all.endsWith(QStringLiteral("堯槇遙瑤凜熙"))) << "level 2 ends at row 84";
    EXPECT_TRUE(all.contains(QStringLiteral("日")) && all.contains(QStringLiteral("一")) && all.contains(QStringLiteral("目")));
}
