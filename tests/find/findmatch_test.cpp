/*
 * Checks how search words are matched against a single text, without documents or files. The
 * yes-or-no test runs on words split from a typed search string, while the tests for the next
 * match and for the full list of marks take word lists directly and compare exact positions.
 */
#include "common/searchsplit.h"
#include "find/findmatch.h"

#include <gtest/gtest.h>

using namespace pinloft;

TEST(FindMatch, AnItemHoldsEveryWordEachOnItsOwn)
{
    struct Case {
        const char *text;
        const char *search;
        bool hit;
    } cases[] = {
        {"abc", "ab bc", true},            // overlapping occurrences
        {"bc and ab", "ab bc", true},      // any order
        {"Apple Pie", "apple PIE", true},  // letter case ignored
        {"りんごとみかん", "みかん　りんご", true}, // full-width space separates words
        {"apple", "apple apple", true},    // a word given twice
        {"apple", "apple pear", false},
        {"say \"hello world\"", "\"hello world\"", true},
        {"hello big world", "\"hello world\"", false},
        {"anything", "", false},           // no words: nothing is found
        {"anything", " 　 ", false},       // spaces only, full-width too
    };
    // Both strings pass through UTF-8 decoding because the cases hold Japanese text and a
    // full-width space.
    for (const Case &c : cases)
        EXPECT_EQ(gFindAllWords(QString::fromUtf8(c.text), gSplitString(QString::fromUtf8(c.search))), c.hit)
            << c.text << " / " << c.search;
}

TEST(FindMatch, NextMatchIsTheEarliestOfAnyWord)
{
    // A result is a start counted from 1 and a length, so {0, 0} can stand for no match: "ABC abc"
    // searched from 4 gives {5, 3}, while 8 lies past its seven characters.
    struct Case {
        const char *text;
        QStringList words;
        qint64 from;
        SearchSel expected;
    } cases[] = {
        {"ABC abc", {"abc"}, 0, {1, 3}},
        {"ABC abc", {"abc"}, 4, {5, 3}},
        {"ABC abc", {"abc"}, 8, {0, 0}},
        {"abcd", {"ab", "abc"}, 0, {1, 2}}, // the same place: the earlier word wins
        {"abcd", {"abc", "ab"}, 0, {1, 3}},
        {"ab", {"b", "ab"}, 0, {1, 2}},     // earliest wins whatever the order
        {"xyz", {}, 0, {0, 0}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(GetNextSearchString(QString::fromUtf8(c.text), c.words, c.from), c.expected) << c.text;
}

TEST(FindMatch, MarksNeverOverlap)
{
    // A mark at 1 to 2 uses up those letters, so the "aa" at 2 is passed over and the next mark
    // starts at 3.
    EXPECT_EQ(gFindAllMatches(u"aaaa", {"aa"}), (QList<SearchSel>{{1, 2}, {3, 2}}));
    EXPECT_EQ(gFindAllMatches(u"abcd", {"ab", "abc"}), (QList<SearchSel>{{1, 2}}));
    // "ab" starts earlier and covers the "b" at 2, which therefore gets no mark of its own.
    EXPECT_EQ(gFindAllMatches(u"ab", {"b", "ab"}), (QList<SearchSel>{{1, 2}}));
    EXPECT_EQ(gFindAllMatches(u"ABC abc", {"abc"}), (QList<SearchSel>{{1, 3}, {5, 3}}));
    EXPECT_TRUE(gFindAllMatches(u"text", {}).isEmpty());
}
