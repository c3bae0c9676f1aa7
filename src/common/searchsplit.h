#pragma once
// Turns what the user types as a search into the words to look for. Spaces (ASCII, and the
// full-width U+3000 outside quotes) separate words; double quotes hold a phrase together,
// spaces included; a doubled double quote stands for a literal one.
#include <QString>
#include <QStringList>

namespace pinloft {

// A match in a text: its first character (from 1; 0 for none) and its length in characters.
// Positions count as the preview, the board's find and find in files take them.
struct SearchSel {
    qint64 start = 0;
    qint64 length = 0;
    friend bool operator==(const SearchSel &, const SearchSel &) = default;
};

// The words of a search text, in order; never an empty word. The entry callers use.
QStringList gSplitString(const QString &text);

// The text with every full-width space outside quotes turned into an ASCII space.
QString gReduceSpace(const QString &text);

// The words of a text whose only separators are ASCII spaces.
QStringList gSplitStringSep(const QString &text);

// The word with its quotes resolved: doubled quotes become one, single ones vanish.
QString gSplitStringDQ(const QString &word);

} // namespace pinloft
