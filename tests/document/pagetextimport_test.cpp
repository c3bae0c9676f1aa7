/*
 * Checks how a plain text file becomes text cards on a Page. The fixture gives the page known
 * preferences and writes given bytes to a temporary file; LoadFileText then reads that file
 * through pIdxPath and pInEnc. The tests look at the cards in pCItem, which start at index 1, and
 * at their count in pCIcnt. They cover decoding and line ends, the values a new card takes from
 * the preferences, and a file that cannot be read.
 */
#include "document/page/page.h"

#include "common/appsettings.h"
#include "common/globals.h"
#include "common/styledtext.h"
#include "common/textencoding.h"
#include "support/testutil.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace pinloft {
namespace {

class TextImportTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        gAppSettings() = AppSettings{};
        page.InitApp();
        page.pPref[1] = 14;
        page.pPrefS[1] = QStringLiteral("Osaka");
        page.pPref[8] = 120;
        page.pPref[9] = 60;
        // Three different colours, so that a card's background shows which preference it came
        // from.
        page.pPref[11] = 111;
        page.pPref[12] = 222;
        page.pPref[14] = 333;
        page.pPref[32] = 1;
    }
    bool import(const QByteArray &bytes, const QString &encoding)
    {
        const QString file = dir.filePath("in.txt");
        // The bytes are stored as given; the encoding name only tells the loader how to decode
        // them, so the caller must encode to match.
        EXPECT_TRUE(test::writeFile(file, bytes));
        page.pIdxPath = file;
        page.pInEnc = encoding;
        return page.LoadFileText();
    }
    QTemporaryDir dir;
    Page page;
};

TEST_F(TextImportTest, EveryEncodingAndLineEndGivesTheSameCards)
{
    const QString text = QStringLiteral("一行目\n二行目\n\nＢ段落 ü\n");
    for (const char *encoding : {"デフォルト", "Shift-JIS", "UTF-8", "UTF-16", "JIS", "EUC"}) {
        for (const char *lineEnd : {"\n", "\r", "\r\n"}) {
            QString source = text;
            // Done before encoding, so that in UTF-16 a line end is encoded like the rest of the
            // text.
            source.replace(u'\n', QString::fromLatin1(lineEnd));
            const QString name = QString::fromUtf8(encoding);
            // Mac Japanese and the JIS forms hold no ü.
            if (name != u"UTF-8" && name != u"UTF-16" && name != u"デフォルト")
                source.replace(QStringLiteral(" ü"), QString());
            // Back to entry 0 alone, so that each round counts its cards from 1 again.
            page.pCItem.resize(1);
            page.pCIcnt = 0;
            ASSERT_TRUE(import(gEncEncode(source, gEncGet(name)), name));
            ASSERT_EQ(page.pCIcnt, 2) << encoding << lineEnd;
            // All three line ends come out as a line feed, and the blank line between the
            // paragraphs is in neither card.
            EXPECT_EQ(page.pCItem[1].item, QStringLiteral("一行目\n二行目\n")) << encoding;
            const QString second = name == u"UTF-8" || name == u"UTF-16" || name == u"デフォルト"
                ? QStringLiteral("Ｂ段落 ü\n")
                : QStringLiteral("Ｂ段落\n");
            EXPECT_EQ(page.pCItem[2].item, second) << encoding;
        }
    }
}

TEST_F(TextImportTest, CardsCarryTheDocumentDefaults)
{
    ASSERT_TRUE(import("first\n\nsecond", QStringLiteral("UTF-8")));
    ASSERT_EQ(page.pCIcnt, 2);
    ASSERT_EQ(page.pCItem.size(), 3);
    const ItemRecord &card = page.pCItem[2];
    EXPECT_EQ(card.kind, QStringLiteral("text"));
    EXPECT_EQ(card.gno, 0);
    EXPECT_EQ(card.frame, 1);
    EXPECT_EQ(card.bkclr, 333);
    EXPECT_EQ(card.x, 110);
    EXPECT_EQ(card.y, 110);
    EXPECT_EQ(card.w, 120);
    EXPECT_EQ(card.h, 60);
    EXPECT_EQ(card.selected, false);
    EXPECT_EQ(card.locked, false);
    EXPECT_EQ(card.uflg, 0);
    EXPECT_EQ(card.effect(), false);
    EXPECT_FALSE(card.path || card.pict() || card.scale || card.enco || card.effStr());
    const StyledText styled = gStyleSet(card.style().value_or(QByteArray()));
    ASSERT_EQ(styled.runs.size(), 1);
    // The file has no line end after its last line, yet the card's text ends in one.
    EXPECT_EQ(styled.runs[0].text, QStringLiteral("second\n"));
    EXPECT_EQ(styled.runs[0].font, QStringLiteral("Osaka"));
    EXPECT_EQ(styled.runs[0].size, 14);
    EXPECT_TRUE(page.pDateC.isValid());
    EXPECT_TRUE(page.pDateM.isValid());
}

TEST_F(TextImportTest, BackgroundFollowsTheDocumentSettings)
{
    struct Case {
        qint64 follows, documentFollowsWindow, expected;
    };
    // Only a first value of exactly 1 looks at the second, which picks preference 11 (111) or 12
    // (222). For 0, and also for 2, the card takes preference 14 (333).
    for (const Case c : {Case{1, 1, 111}, Case{1, 0, 222}, Case{0, 1, 333}, Case{0, 0, 333}, Case{2, 1, 333}}) {
        page.pPref[15] = c.follows;
        page.pPref[13] = c.documentFollowsWindow;
        page.pCItem.resize(1);
        page.pCIcnt = 0;
        ASSERT_TRUE(import("a", QStringLiteral("UTF-8")));
        EXPECT_EQ(page.pCItem[1].bkclr, c.expected) << c.follows << c.documentFollowsWindow;
    }
}

TEST_F(TextImportTest, UnreadableFileFailsTheImport)
{
    // Set by hand, since import() would create the file.
    page.pIdxPath = dir.filePath("missing.txt");
    EXPECT_FALSE(page.LoadFileText());
    EXPECT_EQ(page.pCIcnt, 0);
}

} // namespace
} // namespace pinloft
