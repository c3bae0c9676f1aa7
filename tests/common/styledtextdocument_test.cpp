/*
 * Checks that styled text survives a trip through a QTextDocument. setStyledText fills the
 * document from runs, styledTextFromDocument reads runs back, and gStyleGet on a document gives
 * the stored bytes directly. Documents edited through a cursor are read too, where formats may
 * lack a font, a size or a colour.
 */
#include "common/styledtextdocument.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include "stylerun_maker.h"

#include <gtest/gtest.h>

using namespace pinloft;
using pinloft::test::makeRun;

TEST(StyledTextDocument, MultiRunRoundTrip)
{
    StyledText styled;
    styled.runs.append(makeRun("見出し", "HiraKakuProN-W6", 24, 0x102030, true, false, false));
    styled.runs.append(makeRun("\n", "HiraKakuProN-W3", 12, 0, false, false, false));
    // An empty line whose line end carries another style than its neighbours.
    styled.runs.append(makeRun("\n", "Osaka", 9, 0xFF0000, false, true, true));
    styled.runs.append(makeRun("body ", "HiraKakuProN-W3", 12, 0, false, false, false));
    styled.runs.append(makeRun("under", "HiraKakuProN-W3", 12, 0, false, false, true));
    styled.runs.append(makeRun("\n\nend", "NoSuchFont-Regular", 36, 0xFFFFFF, true, true, false));

    QTextDocument doc;
    setStyledText(doc, styled);
    EXPECT_EQ(doc.toPlainText(), styled.text());
    // Four line ends make five blocks: the heading, an empty line, "body under", an empty line and
    // "end".
    EXPECT_EQ(doc.blockCount(), 5);
    // Qt keeps a line end as a block boundary, outside the text fragments, so its style has to be
    // carried separately for the "\n" runs to come back equal.
    EXPECT_EQ(styledTextFromDocument(doc), styled);
    EXPECT_EQ(gStyleGet(doc), gStyleGet(styled));

    // Sizes are pixel sizes on the 72 dpi board; unknown font names are kept as stored.
    const QFont heading = doc.begin().begin().fragment().charFormat().font();
    EXPECT_EQ(heading.pixelSize(), 24);
    EXPECT_TRUE(heading.bold());
    EXPECT_EQ(doc.lastBlock().begin().fragment().charFormat().fontFamilies().toStringList(),
              QStringList{"NoSuchFont-Regular"});

    // Setting again replaces the content, and is not an undoable step.
    setStyledText(doc, StyledText());
    EXPECT_TRUE(doc.isEmpty());
    EXPECT_FALSE(doc.isUndoAvailable());
}

TEST(StyledTextDocument, EditedDocumentGivesItsRuns)
{
    QTextDocument doc;
    QFont defaultFont("Osaka");
    defaultFont.setPixelSize(14);
    // Only the size of this font shows up in the runs below; its name does not, so text without a
    // font stays open to the reader's fallback.
    doc.setDefaultFont(defaultFont);
    QTextCursor cursor(&doc);
    cursor.insertText("plain ");
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    bold.setForeground(QColor(0, 0, 255));
    cursor.insertText("bold", bold);
    // The empty format is passed explicitly because the cursor would otherwise go on in bold blue,
    // giving two runs instead of three.
    cursor.insertText(" plain", QTextCharFormat());

    const StyledText styled = styledTextFromDocument(doc);
    ASSERT_EQ(styled.runs.size(), 3);
    // No font attribute: no name, and the document's size.
    EXPECT_EQ(styled.runs[0], makeRun("plain ", QString(), 14, 0, false, false, false));
    EXPECT_EQ(styled.runs[1], makeRun("bold", QString(), 14, 0x0000FF, true, false, false));

    bool ok = false;
    const StyledText read = gStyleSetAlt(gStyleGet(doc), "IPAGothic", &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(read.text(), "plain bold plain");
    EXPECT_EQ(read.runs[2].font, "IPAGothic");
}

TEST(StyledTextDocument, EmptyDocumentGivesEmptyString)
{
    QTextDocument doc;
    // An empty QTextDocument still has one block, which must not turn into a record with an empty
    // text.
    EXPECT_TRUE(gStyleGet(doc).isEmpty());
    setStyledText(doc, gStyleSet(QByteArray()));
    EXPECT_TRUE(doc.isEmpty());
}
