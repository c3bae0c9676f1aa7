#pragma once
// How find in files matches words in the text of a card: each word on its own, as a
// substring, letter case ignored. Positions count the text's characters from 1, as the
// preview and the board's find take them; 0 is no match.
#include "common/searchsplit.h"

#include <QList>
#include <QStringList>

namespace pinloft {

// The first occurrence of word at position from or later (0 counts as 1); 0 for none.
qint64 gFindWordAt(QStringView text, QStringView word, qint64 from);

// True when every word occurs in the text. No words: false, an empty word list finds nothing.
bool gFindAllWords(QStringView text, const QStringList &words);

// The earliest occurrence, from scan position from, of any of the words; with two words at
// the same place the earlier word of the list wins. No words or no occurrence: start 0.
SearchSel GetNextSearchString(QStringView text, const QStringList &words, qint64 from);

// Every match of the words in text order, none overlapping: the scan goes on after the end
// of each match.
QList<SearchSel> gFindAllMatches(QStringView text, const QStringList &words);

} // namespace pinloft
