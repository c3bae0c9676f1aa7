#pragma once
// Turns what the user types as a search into the words to look for. Spaces (ASCII, and the
// full-width U+3000 outside quotes) separate words; double quotes hold a phrase together,
// spaces included; a doubled double quote stands for a literal one.
#include <QString>
#include <QStringList>

namespace pinloft {

// The words of a search text, in order; never an empty word. The entry callers use.
QStringList gSplitString(const QString &text);

// The text with every full-width space outside quotes turned into an ASCII space.
QString gReduceSpace(const QString &text);

// The words of a text whose only separators are ASCII spaces.
QStringList gSplitStringSep(const QString &text);

// The word with its quotes resolved: doubled quotes become one, single ones vanish.
QString gSplitStringDQ(const QString &word);

} // namespace pinloft
