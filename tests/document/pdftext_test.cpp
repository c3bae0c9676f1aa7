#include "document/export/pdfexport.h"
#include "document/pdftextfixture.h"

#include <QRegularExpression>
#include <QTemporaryDir>

#include <tuple>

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

class PdfFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            GTEST_SKIP() << "poppler-utils are not installed";
    }
    QTemporaryDir dir;
};

class PdfTextTest : public PdfFileTest, public ::testing::WithParamInterface<TextCase>
{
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
        // Ideographs and the radicals of the same glyph on one page, in either order.
        {QStringLiteral("一と⼀、日と⽇、人と⼈、目と⽬"), noto, 0},
        {QStringLiteral("⼀と一、⽇と日、⼈と人、⽬と目"), noto, 0},
        {QStringLiteral("一と⼀、日と⽇、人と⼈、目と⽬"), noto, 1},
        // A variation selector and a combining mark drawn within their character's glyph.
        {QStringLiteral("葛\U000E0100と葛、e\u0301とé"), noto, 0},
        {QStringLiteral("é、e\u0301、葛と葛\U000E0100"), noto, 0},
        // Marks drawn in a fall-back font, two selectors of one character, one beyond U+FFFF.
        {QStringLiteral("a\u0308o\u0308äö、辻\U000E0100辻\U000E0101辻、𠮷と吉、fiとfi"), noto, 0},
        {QStringLiteral("a\u0308o\u0308äö、辻\U000E0100辻\U000E0101辻、𠮷と吉、⼀一"), QStringLiteral("IPAGothic"), 0},
        {QStringLiteral("辻\U000E0100辻と葛\U000E0100葛、⽇日"), noto, 1},
        // Radicals the font lacks, drawn in the fall-back font beside its ideographs.
        {QStringLiteral("一と⼀、日と⽇、人と⼈、目と⽬"), QStringLiteral("IPAGothic"), 0},
        {QStringLiteral("⼀と一、⽇と日、⼈と人、⽬と目"), QStringLiteral("IPAPGothic"), 0},
        {QStringLiteral("一と⼀、日と⽇、人と⼈、目と⽬"), QStringLiteral("IPAPGothic"), 1},
    };
}

// Every Kangxi radical beside its ideograph, in every font and direction: a font that lacks
// the radicals draws them in a fall-back font, one that has them in the ideograph's glyph.
QString radicalsAndIdeographs()
{
    QString text;
    for (char32_t radical = 0x2F00; radical <= 0x2FD5; ++radical) {
        const QString r = QString::fromUcs4(&radical, 1);
        text += r + r.normalized(QString::NormalizationForm_KC);
    }
    return text;
}

std::vector<TextCase> everyRadical()
{
    std::vector<TextCase> cases;
    for (const FontDirection &f : everyFontDirection())
        cases.push_back({radicalsAndIdeographs(), f.font, f.uflg});
    return cases;
}

} // namespace

TEST_P(PdfTextTest, ExportedTextReadsBackAsTheCardHoldsIt)
{
    const TextCase &c = GetParam();
    const ExportDoc d = textCardDocument(c.text, c.font, c.uflg);
    const QString pdf = dir.filePath(QStringLiteral("card.pdf"));
    ASSERT_EQ(writePdfFile(pdf, QStringLiteral("card"), [&](PdfBook &book) { return SaveExportPDFNSX1(book, d.page, {}); }),
              std::nullopt);
    EXPECT_TRUE(pdfWellFormed(pdf));
    const QString &expected = c.text;
    for (const PdfReader &reader : pdfReaders()) {
        const QString read = reader.pageText(pdf, 1);
        EXPECT_EQ(read.size(), expected.size()) << reader.name;
        // The first difference, not thousands of characters.
        qsizetype at = 0;
        while (at < read.size() && at < expected.size() && read[at] == expected[at])
            ++at;
        EXPECT_EQ(read.mid(at, 8).toStdString(), expected.mid(at, 8).toStdString()) << reader.name << " at " << at;
    }
}

INSTANTIATE_TEST_SUITE_P(EveryJisCharacter, PdfTextTest, ::testing::ValuesIn(everyJisCharacter()));
INSTANTIATE_TEST_SUITE_P(SharedGlyphs, PdfTextTest, ::testing::ValuesIn(sharedGlyphs()));
INSTANTIATE_TEST_SUITE_P(EveryRadical, PdfTextTest, ::testing::ValuesIn(everyRadical()));

// Vertical cards whose characters are set otherwise than one full-width glyph to a square:
// each reads back once, down its columns, whichever way pdftotext lays out the page.
class PdfColumnTest : public PdfFileTest, public ::testing::WithParamInterface<TextCase>
{
};

std::vector<TextCase> columnsOfMixedGlyphs()
{
    // Half-width katakana with their (half-width) sound marks, one grapheme of two glyphs.
    const QString halfWidth = QStringLiteral("半角ﾊﾟﾋﾟの列。");
    // The box-drawing characters of JIS row 8.
    const QString boxes = QStringLiteral("┃┏┓┛┗┣┳┫┻╋┠┯┨┷┿┝");
    std::vector<TextCase> cases;
    for (const QString &font : packageFonts()) {
        cases.push_back({halfWidth, font, 1});
        cases.push_back({boxes, font, 1});
    }
    return cases;
}

TEST_P(PdfColumnTest, VerticalCardReadsBackOnceInOrderInEveryLayout)
{
    const TextCase &c = GetParam();
    const ExportDoc d = textCardDocument(c.text, c.font, c.uflg);
    const QString pdf = dir.filePath(QStringLiteral("card.pdf"));
    ASSERT_EQ(writePdfFile(pdf, QStringLiteral("card"), [&](PdfBook &book) { return SaveExportPDFNSX1(book, d.page, {}); }),
              std::nullopt);
    EXPECT_EQ(mupdfPageText(pdf, 1).remove(u' ').toStdString(), c.text.toStdString()) << "mutool";
    for (const QString &mode : {QString(), QStringLiteral("-layout"), QStringLiteral("-raw")}) {
        // -layout pads columns apart with spaces.
        const QString read = pdfPageText(pdf, 1, mode).remove(u' ');
        EXPECT_EQ(read.toStdString(), c.text.toStdString()) << "pdftotext " << mode.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(MixedGlyphs, PdfColumnTest, ::testing::ValuesIn(columnsOfMixedGlyphs()));

// A binder's merged PDF: each document's page reads back as it holds its text, whatever the
// documents before it drew in the same glyphs.
TEST_F(PdfFileTest, EachDocumentOfOneFileReadsBackAsItHoldsIt)
{
    const QString noto = QStringLiteral("Noto Sans CJK JP");
    const QString radicals = QStringLiteral("⼀⽇⼈⽬⼝");
    const QString ideographs = QStringLiteral("一日人目口");
    const struct {
        QString first, second, font;
    } files[] = {
        {radicals, ideographs, noto},
        {ideographs, radicals, noto},
        {radicals, ideographs, QStringLiteral("IPAGothic")},
        {QStringLiteral("葛飾"), QStringLiteral("葛\U000E0100飾"), noto},
        {QStringLiteral("e\u0301t\u00E9"), QStringLiteral("\u00E9te\u0301"), noto},
    };
    for (const auto &f : files) {
        const ExportDoc docs[]{textCardDocument(f.first, f.font, 0), textCardDocument(f.second, f.font, 0)};
        const QString pdf = dir.filePath(QStringLiteral("binder.pdf"));
        ASSERT_EQ(writePdfFile(pdf, QStringLiteral("binder"),
                               [&](PdfBook &book) {
                                   for (const ExportDoc &d : docs) {
                                       if (!SaveExportPDFNSX1(book, d.page, {}))
                                           return false;
                                   }
                                   return true;
                               }),
                  std::nullopt);
        for (const PdfReader &reader : pdfReaders()) {
            EXPECT_EQ(reader.pageText(pdf, 1).toStdString(), f.first.toStdString()) << reader.name;
            EXPECT_EQ(reader.pageText(pdf, 2).toStdString(), f.second.toStdString()) << reader.name;
        }
    }
}

// Pages drawn in runs on several threads, each run a file of its own fonts, joined into one:
// each page, whichever run drew it, reads back as its document holds its text, in the order
// added, at its size, under the book's title. The twins of a glyph fall into different runs
// and into the same one; the upright columns' run is rewritten by the text layer.
TEST_F(PdfFileTest, PagesDrawnInRunsReadBackInOrderThroughTheirOwnFonts)
{
    const QString noto = QStringLiteral("Noto Sans CJK JP");
    const QString ipa = QStringLiteral("IPAGothic");
    const std::vector<TextCase> pages{
        {QStringLiteral("⼀⽇⼈⽬⼝"), noto, 0},
        {QStringLiteral("一日人目口"), noto, 0},
        {QStringLiteral("一日人目口と縦書き"), noto, 1},
        {QStringLiteral("一と⼀、日と⽇"), ipa, 0},
        {QStringLiteral("葛\U000E0100飾の一枚目と二枚目の三枚目"), noto, 0},
        {QStringLiteral("⼀⽇⼈"), noto, 0},
        {QStringLiteral("最後"), ipa, 0},
    };
    std::vector<ExportDoc> docs;
    for (const TextCase &c : pages)
        docs.push_back(textCardDocument(c.text, c.font, c.uflg));
    const QString pdf = dir.filePath(QStringLiteral("binder.pdf"));
    ASSERT_EQ(writePdfFile(pdf, QStringLiteral("バインダの本"),
                           [&](PdfBook &book) {
                               // Runs of two pages, the last one page.
                               book.expectPages(qint64(docs.size()), 4);
                               for (const ExportDoc &d : docs) {
                                   if (!SaveExportPDFNSX1(book, d.page, {}))
                                       return false;
                               }
                               return true;
                           }),
              std::nullopt);
    EXPECT_TRUE(pdfWellFormed(pdf));
    const std::optional<PdfInfo> info = pdfInfo(pdf);
    ASSERT_TRUE(info.has_value());
    ASSERT_EQ(info->pages, int(docs.size()));
    for (size_t k = 0; k < docs.size(); ++k) {
        EXPECT_EQ(info->sizes.value(int(k)), QSizeF(docs[k].page.pPref[3], docs[k].page.pPref[4])) << k;
        for (const PdfReader &reader : pdfReaders())
            EXPECT_EQ(reader.pageText(pdf, int(k) + 1).toStdString(), pages[k].text.toStdString()) << reader.name << " page " << k + 1;
    }
    const std::optional<QByteArray> about = poppler(QStringLiteral("pdfinfo"), {pdf});
    ASSERT_TRUE(about.has_value());
    EXPECT_TRUE(QString::fromUtf8(*about).contains(QRegularExpression(QStringLiteral("^Title: +バインダの本$"),
                                                                      QRegularExpression::MultilineOption)))
        << about->toStdString();
}

// The text a link card shows (a file's text, a page's address) reads back as the card shows it.
TEST_F(PdfFileTest, LinkCardTextReadsBackAsShown)
{
    const QString shown = QStringLiteral("二行目 目次 今日");
    for (const QString kind : {QStringLiteral("textFile"), QStringLiteral("webFile"), QStringLiteral("mailFile")}) {
        for (const QString &font : packageFonts()) {
            ExportDoc d(300, 100);
            d.page.pPrefS[1] = font;
            d.card(kind, 20, 20, 260, 40, shown);
            const QString pdf = dir.filePath(QStringLiteral("link.pdf"));
            ASSERT_EQ(writePdfFile(pdf, QString(), [&](PdfBook &book) { return SaveExportPDFNSX1(book, d.page, {}); }),
                      std::nullopt);
            for (const PdfReader &reader : pdfReaders()) {
                EXPECT_EQ(reader.pageText(pdf, 1).trimmed().toStdString(), shown.toStdString())
                    << reader.name << " " << kind.toStdString() << " " << font.toStdString();
            }
        }
    }
}

// Text that follows an upright column on the page, in the same font, reads as a row.
TEST_F(PdfFileTest, TextAfterAnUprightColumnStaysARow)
{
    const QString font = QStringLiteral("IPAGothic");
    const QString column = QStringLiteral("縦の列");
    const QString row = QStringLiteral("横の行です");
    ExportDoc d(300, 200);
    d.page.pPrefS[1] = font;
    for (const auto &[text, uflg, x, w, h] : {std::tuple{column, 1, 240, 30, 150}, std::tuple{row, 0, 20, 150, 30}}) {
        ItemRecord &card = d.card(QStringLiteral("text"), x, 20, w, h, text);
        card.uflg = uflg;
        card.itemA = EncodeNSData(gAttrStringGenWithParam(text, font, 14, QColor(0, 0, 0), kDefaultParagraph, uflg), 0);
    }
    const QString pdf = dir.filePath(QStringLiteral("card.pdf"));
    ASSERT_EQ(writePdfFile(pdf, QString(), [&](PdfBook &book) { return SaveExportPDFNSX1(book, d.page, {}); }),
              std::nullopt);
    const std::optional<QByteArray> out = poppler(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    ASSERT_TRUE(out.has_value());
    const QStringList lines = QString::fromUtf8(*out).split(QRegularExpression(QStringLiteral("[\\n\\f]")), Qt::SkipEmptyParts);
    EXPECT_TRUE(lines.contains(row)) << QString::fromUtf8(*out).toStdString();
    EXPECT_TRUE(lines.contains(column)) << QString::fromUtf8(*out).toStdString();
}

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
