#include "common/searchsplit.h"

#include <gtest/gtest.h>

using namespace pinloft;

namespace {

// The cases are written with visible marks: ″ a double quote, ⎵ an ASCII space, □ a
// full-width space; words are separated by commas.
QString unmark(const QString &marked)
{
    QString text = marked;
    text.replace(QStringLiteral("″"), QStringLiteral("\""));
    text.replace(QStringLiteral("⎵"), QStringLiteral(" "));
    text.replace(QStringLiteral("□"), QString(QChar(0x3000)));
    return text;
}

QStringList unmarkWords(const QString &marked)
{
    QStringList words;
    if (marked.isEmpty())
        return words;
    for (const QString &w : marked.split(u','))
        words.append(unmark(w));
    return words;
}

} // namespace

TEST(SearchSplit, WorkedExamples)
{
    struct Case { const char *text; const char *words; };
    const Case cases[] = {
        {"apple⎵banana", "apple,banana"},
        {"apple⎵⎵banana", "apple,banana"},
        {"⎵apple⎵", "apple"},
        {"apple□banana", "apple,banana"},
        {"″new⎵york″⎵city", "new⎵york,city"},
        {"″a⎵⎵b″", "a⎵⎵b"},
        {"″a□b″⎵c□d", "a□b,c,d"},
        {"a⎵″b⎵c", "a,b⎵c"},
        {"ab″c⎵d″e", "abc⎵de"},
        {"red⎵″big⎵blue″⎵″sky", "red,big⎵blue,sky"},
        {"one⎵″two⎵three″⎵″four″⎵five", "one,two⎵three,four,five"},
        {"″a⎵″b″⎵c″", "a,b,c"},
        {"″say⎵″″hi″″⎵now″", "say,″hi″,now"},
        {"″he⎵said⎵″″hi″″″", "he⎵said⎵″hi″"},
        {"x⎵″″⎵y", "x,″,y"},
        {"″", ""},
        {"", ""},
        {"⎵⎵⎵", ""},
        {"□□", ""},
        {"a□□□b", "a,b"},
        {"″a□□⎵b", "a□□⎵b"},
    };
    for (const Case &c : cases) {
        const QString text = unmark(QString::fromUtf8(c.text));
        EXPECT_EQ(gSplitString(text), unmarkWords(QString::fromUtf8(c.words))) << c.text;
    }
}

TEST(SearchSplit, FullWidthSpacesOnlyOutsideQuotes)
{
    EXPECT_EQ(gReduceSpace(unmark("a□″b□c″□d″□")), unmark("a⎵″b□c″⎵d″□"));
    // Runs of ASCII spaces are left alone.
    EXPECT_EQ(gReduceSpace(unmark("a⎵⎵b")), unmark("a⎵⎵b"));
}

TEST(SearchSplit, QuoteResolution)
{
    struct Case { const char *word; const char *resolved; };
    const Case cases[] = {
        {"plain", "plain"},
        {"″a″b″", "ab"},
        {"″″", "″"},
        {"″″″", "″"},
        {"″″″″", "″″"},
        {"a″″b″c", "a″bc"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(gSplitStringDQ(unmark(QString::fromUtf8(c.word))), unmark(QString::fromUtf8(c.resolved))) << c.word;
}

TEST(SearchSplit, AnyCharacterSurvives)
{
    // A control character in the search text is a character like any other, also when a
    // phrase is open elsewhere in the text.
    const QString bel(QChar(0x07));
    EXPECT_EQ(gSplitString(bel + u" \"a b\""), QStringList({bel, QStringLiteral("a b")}));
}
