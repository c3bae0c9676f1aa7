// Edits recorded as the range they replaced: reading a range of a document, putting a range
// in place, finding what a run of edits changed and the whole text after them, checked
// against whole-text readings.
#include "common/textchange.h"

#include <QRandomGenerator>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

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
// Runs of edits gathered in changed parts, from a text of many paragraphs: after each edit,
// the text as it read before the run with the parts read again is the whole text read anew.
// Edits land anywhere, so parts stay apart, grow and join.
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
    ChangedParts parts;
    QObject::connect(&edited, &QTextDocument::contentsChange,
                     [&](int position, int, int added) { parts.add(position, added, edited.characterCount() - 1); });
    for (int run = 0; run < 150; ++run) {
        const AttributedString loaded = gAttrStringGetPtr(edited);
        parts.clear(loaded.length());
        ASSERT_EQ(textAfterChanges(loaded, edited, parts), loaded);
        for (int edits = 1 + random.bounded(8); edits > 0; --edits) {
            randomEdit(random, edited);
            const AttributedString whole = gAttrStringGetPtr(edited);
            const AttributedString read = textAfterChanges(loaded, edited, parts);
            ASSERT_EQ(read, whole) << "run " << run << "\n" << dump(read) << "\n" << dump(whole);
        }
    }
    // Replaced whole, as undoing a commit into the open editor does.
    const AttributedString last = gAttrStringGetPtr(edited);
    parts.clear(last.length());
    gAttrStringSetPtr(edited, sample());
    EXPECT_EQ(textAfterChanges(last, edited, parts), sample());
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

// 2,000 lines of ten characters ("line 0042" and its end) in an editor whose changes are
// gathered in parts from the start.
class TextChangeLines : public testing::Test
{
protected:
    void SetUp() override
    {
        QString lines;
        for (int i = 0; i < 2000; ++i)
            lines += QStringLiteral("line %1\n").arg(i, 4, 10, QLatin1Char('0'));
        loaded = AttributedString(lines, sized(12));
        gAttrStringSetPtr(edited, loaded);
        reportChanges(edited);
        parts.clear(loaded.length());
        QObject::connect(&edited, &QTextDocument::contentsChange, [this](int position, int, int added) {
            parts.add(position, added, edited.characterCount() - 1);
        });
    }

    static int lineStart(int line) { return line * 10; }

    AttributedString loaded;
    QTextDocument edited;
    ChangedParts parts;
};

// Edits far apart in a long text stay apart, each with the range it replaced, until an edit
// reaches from one to the other; the text read after them is the whole text.
TEST_F(TextChangeLines, EditsFarApartStayApartUntilOneJoinsThem)
{
    QTextCursor cursor(&edited);
    cursor.setPosition(lineStart(1990));
    cursor.insertText(QStringLiteral("xyz"));
    cursor.setPosition(lineStart(10));
    cursor.insertText(QStringLiteral("字"));
    cursor.setPosition(lineStart(1000) + 1);
    cursor.setPosition(lineStart(1000) + 5, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();

    // Each part: where it stands now, and the range of the loaded text it replaced.
    using Ranges = std::tuple<qsizetype, qsizetype, qsizetype, qsizetype>;
    const auto rangesOf = [](const ChangedParts::Part &p) { return Ranges(p.start, p.end, p.oldStart, p.oldEnd); };
    std::vector<Ranges> found;
    for (const ChangedParts::Part &part : parts.parts())
        found.push_back(rangesOf(part));
    const std::vector<Ranges> expected{
        {100, 101, 100, 100},
        {10001, 10001, 10000, 10004},
        {19897, 19900, 19900, 19900},
    };
    EXPECT_EQ(found, expected);
    EXPECT_EQ(textAfterChanges(loaded, edited, parts), gAttrStringGetPtr(edited));

    // One deletion from the first part into the second leaves two.
    cursor.setPosition(100);
    cursor.setPosition(10002, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    ASSERT_EQ(parts.parts().size(), 2u);
    EXPECT_EQ(rangesOf(parts.parts().front()), Ranges(100, 100, 100, 10005));
    EXPECT_EQ(textAfterChanges(loaded, edited, parts), gAttrStringGetPtr(edited));
}

// Edits in more places than parts are kept for never make more parts than that, and the
// text read after them is still the whole text.
TEST_F(TextChangeLines, EditsInVeryManyPlacesKeepFewParts)
{
    size_t most = 0;
    QTextCursor cursor(&edited);
    for (int line = 1999; line >= 0; line -= 5) {
        cursor.setPosition(lineStart(line) + 2);
        cursor.insertText(QStringLiteral("字"));
        most = std::max(most, parts.parts().size());
    }
    EXPECT_LE(most, ChangedParts::kMostParts);
    EXPECT_EQ(textAfterChanges(loaded, edited, parts), gAttrStringGetPtr(edited));
}

// Parts that do not fit the texts they are read with, or that count everything changed, give
// the whole document read anew, never a text pieced together wrongly.
TEST(TextChange, PartsThatDoNotFitTheTextsReadTheWholeDocument)
{
    const AttributedString loaded(QStringLiteral("one\ntwo\nthree"), sized(12));
    QTextDocument edited;
    gAttrStringSetPtr(edited, loaded);
    QTextCursor(&edited).insertText(QStringLiteral("zero\n"));
    const AttributedString whole = gAttrStringGetPtr(edited);
    ASSERT_NE(whole, loaded);

    struct Case {
        const char *name;
        ChangedParts parts;
    };
    std::vector<Case> cases;
    cases.push_back({"a change missed", {}});
    cases.back().parts.clear(loaded.length());
    cases.push_back({"cleared at another length", {}});
    cases.back().parts.clear(loaded.length() + 3);
    cases.back().parts.add(0, 5, whole.length());
    cases.push_back({"never cleared", {}});
    cases.push_back({"everything changed", {}});
    cases.back().parts.clear(loaded.length());
    cases.back().parts.changeAll();
    for (const Case &c : cases)
        EXPECT_EQ(textAfterChanges(loaded, edited, c.parts), whole) << c.name;
}

} // namespace
