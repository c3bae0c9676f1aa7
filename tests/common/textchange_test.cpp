// Edits recorded as the range they replaced: reading a range of a document, putting a range
// in place, finding what a run of edits changed and the whole text after them, checked
// against whole-text readings.
#include "common/textchange.h"

#include <QRandomGenerator>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <gtest/gtest.h>

using namespace pinloft;

namespace {

AttributedString mid(const AttributedString &text, qsizetype from, qsizetype to)
{
    AttributedString part;
    qsizetype start = 0;
    for (const AttributedString::Run &run : text.runs()) {
        const qsizetype a = std::max(from, start), b = std::min(to, start + run.length);
        if (a < b)
            part.append(text.string().mid(a, b - a), run.format);
        start += run.length;
    }
    return part;
}

QTextCharFormat sized(int size, bool bold = false)
{
    QTextCharFormat f;
    setCharFontSize(f, size);
    if (bold)
        f.setFontWeight(QFont::Bold);
    return f;
}

QTextCharFormat aligned(QTextCharFormat f, Qt::Alignment alignment)
{
    f.setProperty(QTextFormat::BlockAlignment, int(alignment));
    return f;
}

// Three paragraphs, the second centred, the third right-aligned, with runs of one and more
// characters and an empty line.
AttributedString sample()
{
    AttributedString text;
    text.append(QStringLiteral("ab"), sized(12));
    text.append(QStringLiteral("c"), sized(13, true));
    text.append(QStringLiteral("d\n"), sized(12));
    text.append(QStringLiteral("中央の行"), aligned(sized(14), Qt::AlignHCenter));
    text.append(QStringLiteral("\n\n"), aligned(sized(12), Qt::AlignHCenter));
    text.append(QStringLiteral("right"), aligned(sized(12), Qt::AlignRight));
    return text;
}

// The text with its paragraph ends shown and each run's alignment, size and weight, for
// failure messages.
std::string dump(const AttributedString &text)
{
    QString out = text.string();
    out.replace(u'\n', u'|');
    for (const AttributedString::Run &run : text.runs())
        out += QStringLiteral(" [%1 a%2 s%3 b%4]").arg(run.length).arg(run.format.intProperty(QTextFormat::BlockAlignment)).arg(run.format.intProperty(QTextFormat::FontPixelSize)).arg(run.format.fontWeight());
    return out.toStdString();
}

TEST(TextChange, RangesReadAsTheWholeTextReadsThem)
{
    QTextDocument doc;
    gAttrStringSetPtr(doc, sample());
    const AttributedString whole = gAttrStringGetPtr(doc);
    ASSERT_EQ(whole, sample());
    for (qsizetype from = 0; from <= whole.length(); ++from) {
        for (qsizetype to = from; to <= whole.length(); ++to) {
            EXPECT_EQ(gAttrStringGetRange(doc, from, to), mid(whole, from, to)) << from << ".." << to;
            AttributedString part(QStringLiteral("ab"), sized(12));
            part.append(whole, from, to - from);
            AttributedString expected(QStringLiteral("ab"), sized(12));
            expected.append(mid(whole, from, to));
            EXPECT_EQ(part, expected) << from << ".." << to;
        }
    }
}

// One edit of a kind the editor makes (typing, paragraph ends, deleting across paragraphs,
// formats and alignment) at a random place.
void randomEdit(QRandomGenerator &random, QTextDocument &edited)
{
    static const QList<Qt::Alignment> alignments{Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
    const int length = edited.characterCount() - 1;
    QTextCursor cursor(&edited);
    const int a = random.bounded(length + 1);
    const int b = std::min(length, a + random.bounded(6));
    cursor.setPosition(a);
    switch (random.bounded(6)) {
    case 0:
        cursor.insertText(QStringLiteral("x"));
        break;
    case 1:
        cursor.insertText(random.bounded(2) ? QStringLiteral("\n") : QStringLiteral("y\nz"), sized(12 + random.bounded(3)));
        break;
    case 2:
        cursor.setPosition(b, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
        break;
    case 3:
        cursor.deletePreviousChar();
        break;
    case 4:
        cursor.setPosition(b, QTextCursor::KeepAnchor);
        cursor.mergeCharFormat(sized(12 + random.bounded(3), random.bounded(2)));
        break;
    default: {
        QTextBlockFormat format;
        format.setAlignment(alignments[random.bounded(int(alignments.size()))]);
        cursor.mergeBlockFormat(format);
        break;
    }
    }
}

// Random edits of the kinds the editor makes (typing, paragraph ends, deleting across
// paragraphs, formats and alignment) on a document whose recorded copy follows it by the
// changes found: after each, the copy reads as the document, and taking the change back on
// the document and putting it in again reads as before and after.
class TextChangeRandom : public testing::TestWithParam<quint32>
{
};

TEST_P(TextChangeRandom, EachChangeTakenBackAndPutInAgainGivesBothTexts)
{
    QRandomGenerator random(GetParam());
    QTextDocument edited, recorded;
    gAttrStringSetPtr(edited, sample());
    gAttrStringSetPtr(recorded, sample());
    reportChanges(edited);
    ChangedSpan span;
    bool tracking = true;
    QObject::connect(&edited, &QTextDocument::contentsChange, [&](int position, int, int added) {
        if (tracking)
            span.add(position, added, edited.characterCount() - 1);
    });
    for (int step = 0; step < 400; ++step) {
        randomEdit(random, edited);
        const AttributedString before = gAttrStringGetPtr(recorded);
        const AttributedString after = gAttrStringGetPtr(edited);
        const std::optional<TextChange> change = textChangeBetween(recorded, edited, span);
        span.clear();
        if (!change) {
            ASSERT_EQ(before, after) << "step " << step;
            continue;
        }
        gAttrStringReplaceRange(recorded, change->at, change->before.length(), change->after);
        ASSERT_EQ(gAttrStringGetPtr(recorded), after) << "step " << step << "\n" << dump(gAttrStringGetPtr(recorded)) << "\n" << dump(after);

        tracking = false;
        gAttrStringReplaceRange(edited, change->at, change->after.length(), change->before);
        ASSERT_EQ(gAttrStringGetPtr(edited), before) << "undo, step " << step << "\n" << dump(gAttrStringGetPtr(edited)) << "\n" << dump(before);
        gAttrStringReplaceRange(edited, change->at, change->before.length(), change->after);
        ASSERT_EQ(gAttrStringGetPtr(edited), after) << "redo, step " << step;
        tracking = true;
    }
}
// Runs of a few edits, each gathered in a span from a text of many paragraphs: after each
// edit, the text as it read before the run with the span read again is the whole text read
// anew.
TEST_P(TextChangeRandom, TheTextAfterChangesReadsAsTheWholeDocument)
{
    QRandomGenerator random(GetParam());
    AttributedString paragraphs;
    for (int i = 0; i < 12; ++i) {
        paragraphs.append(sample());
        paragraphs.append(QStringLiteral("\n"), sized(12));
    }
    QTextDocument edited;
    gAttrStringSetPtr(edited, paragraphs);
    reportChanges(edited);
    ChangedSpan span;
    QObject::connect(&edited, &QTextDocument::contentsChange,
                     [&](int position, int, int added) { span.add(position, added, edited.characterCount() - 1); });
    for (int run = 0; run < 150; ++run) {
        const AttributedString loaded = gAttrStringGetPtr(edited);
        span.clear();
        ASSERT_EQ(textAfterChanges(loaded, edited, span), loaded);
        for (int edits = 1 + random.bounded(4); edits > 0; --edits) {
            randomEdit(random, edited);
            const AttributedString whole = gAttrStringGetPtr(edited);
            const AttributedString read = textAfterChanges(loaded, edited, span);
            ASSERT_EQ(read, whole) << "run " << run << "\n" << dump(read) << "\n" << dump(whole);
        }
    }
    // Replaced whole, as undoing a commit into the open editor does.
    const AttributedString last = gAttrStringGetPtr(edited);
    span.clear();
    gAttrStringSetPtr(edited, sample());
    EXPECT_EQ(textAfterChanges(last, edited, span), sample());
}

INSTANTIATE_TEST_SUITE_P(Seeds, TextChangeRandom, testing::Values(20261215u, 7u, 4242u, 99u));

// A key typed into a long paragraph records that key, not the paragraph.
TEST(TextChange, TypingIntoALongParagraphRecordsOnlyTheKey)
{
    AttributedString text;
    for (int i = 0; i < 5000; ++i)
        text.append(QStringLiteral("a"), sized(12 + i % 2));
    QTextDocument edited, recorded;
    gAttrStringSetPtr(edited, text);
    gAttrStringSetPtr(recorded, text);
    reportChanges(edited);
    ChangedSpan span;
    QObject::connect(&edited, &QTextDocument::contentsChange,
                     [&](int position, int, int added) { span.add(position, added, edited.characterCount() - 1); });
    QTextCursor cursor(&edited);
    cursor.setPosition(2500);
    cursor.insertText(QStringLiteral("字"));

    const std::optional<TextChange> change = textChangeBetween(recorded, edited, span);
    ASSERT_TRUE(change);
    EXPECT_EQ(change->at, 2500);
    EXPECT_EQ(change->before.length(), 0);
    EXPECT_EQ(change->after.string(), QStringLiteral("字"));
}

} // namespace
