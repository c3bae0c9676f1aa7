// Caret steps and words found in a window around the caret, checked against Qt's boundary
// finder run over whole paragraphs.
#include "common/caretsteps.h"

#include <QTextBoundaryFinder>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <vector>

using namespace pinloft;

namespace {

// Clusters of every kind the window must keep whole, some longer than a window.
const QStringList kClusters = {
    QStringLiteral("a"),
    QStringLiteral("語"),
    QStringLiteral(" "),
    QString::fromUtf8("e\u0301"),                       // a combining acute
    QString::fromUtf8("\U0001F600"),                    // a surrogate pair
    QString::fromUtf8("\U0001F468\u200D\U0001F469\u200D\U0001F467"), // a family joined by ZWJ
    QString::fromUtf8("\U0001F1EF\U0001F1F5"),          // a flag: two regional indicators
    QString::fromUtf8("\U0001F1EF\U0001F1F5\U0001F1EF\U0001F1F5"), // two flags in a row
    QString::fromUtf8("\u1112\u1161\u11AB"),            // Hangul jamo making one syllable
    QString::fromUtf8("\u845B\U000E0100"),              // an ideograph with a variation selector
    QStringLiteral("o") + QString(90, QChar(0x0308)),   // more marks than a window holds
    QString::fromUtf8("\u0600\u0661"),                  // a prepended number sign
};

std::vector<int> boundaries(const QString &text)
{
    std::vector<int> bounds;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    for (qsizetype b = 0; b >= 0; b = finder.toNextBoundary())
        bounds.push_back(int(b));
    return bounds;
}

} // namespace

TEST(CaretSteps, StepOverWholeClustersAsAFinderOverTheParagraphDoes)
{
    // Clusters in a changing order, so that each meets a window's edge somewhere.
    QString text;
    for (int i = 0; text.size() < 10000; ++i)
        text += kClusters[(i * 7 + i / kClusters.size()) % kClusters.size()];
    QTextDocument document;
    document.setPlainText(text);
    const std::vector<int> bounds = boundaries(text);
    ASSERT_GT(bounds.size(), 1000u);
    for (size_t k = 0; k + 1 < bounds.size(); ++k) {
        ASSERT_EQ(nextCaretPosition(document, bounds[k]), bounds[k + 1]) << bounds[k];
        ASSERT_EQ(previousCaretPosition(document, bounds[k + 1]), bounds[k]) << bounds[k + 1];
    }
}

TEST(CaretSteps, ParagraphEndsAndTheTextsEndsAreOneStep)
{
    QTextDocument document;
    document.setPlainText(QString::fromUtf8("ab\n\n\U0001F600"));
    // a b | | 😀: the paragraphs start at 0, 3 and 4; the text ends at 6.
    for (const auto &[from, next, previous] : std::vector<std::tuple<int, int, int>>{
             {0, 1, 0}, {2, 3, 1}, {3, 4, 2}, {4, 6, 3}, {6, 6, 4}, {-5, 1, 0}, {99, 6, 4}}) {
        EXPECT_EQ(nextCaretPosition(document, from), next) << from;
        EXPECT_EQ(previousCaretPosition(document, from), previous) << from;
    }
    QTextDocument empty;
    EXPECT_EQ(nextCaretPosition(empty, 0), 0);
    EXPECT_EQ(previousCaretPosition(empty, 0), 0);
}

TEST(CaretSteps, AWordIsFoundInsideAParagraphOfManyWords)
{
    QString text;
    while (text.size() < 300000)
        text += QStringLiteral("alpha beta ");
    const int middle = int(text.size() / 2) / 11 * 11; // where an "alpha" starts
    text.insert(middle, QStringLiteral("long") + QString(700, u'o') + QStringLiteral("word "));
    QTextDocument document;
    document.setPlainText(text + QStringLiteral("\nend"));
    const int wordEnd = middle + 4 + 700 + 4;
    for (const auto &[at, first, last] : std::vector<std::tuple<int, int, int>>{
             {middle, middle, wordEnd},          // at the start of a word
             {middle + 350, middle, wordEnd},    // inside a word longer than any window
             {wordEnd, middle, wordEnd},         // on the space just after it
             {wordEnd + 1, wordEnd + 1, wordEnd + 6},
             {0, 0, 5},
             {int(text.size()), int(text.size()) - 5, int(text.size()) - 1}, // at the paragraph's end
             {int(text.size()) + 2, int(text.size()) + 1, int(text.size()) + 4}}) {
        EXPECT_EQ(wordAt(document, at), std::pair(first, last)) << at;
    }
}

TEST(CaretSteps, CharactersAreReadFromTheMiddleOfALongText)
{
    QTextDocument document;
    document.setPlainText(QStringLiteral("abc\ndef"));
    EXPECT_EQ(charactersIn(document, 2, 5), QStringLiteral("c") + QChar(QChar::ParagraphSeparator) + u'd');
    EXPECT_EQ(charactersIn(document, -3, 1), QStringLiteral("a"));
    EXPECT_EQ(charactersIn(document, 6, 99), QStringLiteral("f") + QChar(QChar::ParagraphSeparator));
}
