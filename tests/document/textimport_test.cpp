/*
 * Feeds whole texts through gImportLines and gImportCards and compares the resulting cards, text
 * and position together. Each row of the table becomes a test of its own, named after the row.
 */
#include "document/archive/textimport.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace pinloft {
namespace {

using Cards = QList<ImportCard>;

struct SplitCase {
    const char *name;
    QString text;
    Cards cards;
};

class ImportCardsTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(ImportCardsTest, ParagraphsBecomeCascadingCards)
{
    const SplitCase &c = GetParam();
    EXPECT_EQ(gImportCards(gImportLines(c.text), QStringLiteral("\n")), c.cards) << c.name;
}

// An empty line closes a card, and each further card lies 10 to the right of and below the one
// before, from 100, 100. In "a\n\n\nb" the first empty line closes "a", the second closes a card
// without text, and b lands at 120, 120. CR and CR LF come out as the "\n" passed in.
INSTANTIATE_TEST_SUITE_P(
    Texts, ImportCardsTest,
    ::testing::Values(
        SplitCase{"empty file", QString(), {{QString(), 100, 100}}},
        SplitCase{"two paragraphs", QStringLiteral("a\nb\n\nc\n"), {{"a\nb\n", 100, 100}, {"c\n", 110, 110}}},
        SplitCase{"two empty lines between", QStringLiteral("a\n\n\nb"),
                  {{"a\n", 100, 100}, {QString(), 110, 110}, {"b\n", 120, 120}}},
        SplitCase{"leading empty line", QStringLiteral("\na\n"), {{QString(), 100, 100}, {"a\n", 110, 110}}},
        SplitCase{"one closing empty line", QStringLiteral("a\n\n"), {{"a\n", 100, 100}}},
        SplitCase{"two closing empty lines", QStringLiteral("a\n\n\n"), {{"a\n", 100, 100}, {QString(), 110, 110}}},
        SplitCase{"no final line end", QStringLiteral("a\nb"), {{"a\nb\n", 100, 100}}},
        SplitCase{"blank-looking lines join", QStringLiteral("a\n  \n\t\nb\n"), {{"a\n  \n\t\nb\n", 100, 100}}},
        SplitCase{"CR line ends", QStringLiteral("a\rb\r\rc\r"), {{"a\nb\n", 100, 100}, {"c\n", 110, 110}}},
        SplitCase{"CR LF line ends", QStringLiteral("a\r\nb\r\n\r\nc"), {{"a\nb\n", 100, 100}, {"c\n", 110, 110}}},
        SplitCase{"mixed line ends", QStringLiteral("a\r\n\rb\n\nc"),
                  {{"a\n", 100, 100}, {"b\n", 110, 110}, {"c\n", 120, 120}}}),
    [](const ::testing::TestParamInfo<SplitCase> &info) {
        // Google Test accepts only ASCII letters, digits and underscores here, so "CR line ends"
        // becomes "CR_line_ends". Names must still differ after the replacement.
        std::string name = info.param.name;
        for (char &c : name)
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return name;
    });

} // namespace
} // namespace pinloft
