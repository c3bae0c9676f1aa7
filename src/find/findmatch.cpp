/*
 * Searches text for words ignoring case, with positions from 1 so that 0 can mean no match. The
 * list of all matches comes from repeating the earliest-match search, which itself asks for each
 * word's next place.
 */
#include "find/findmatch.h"

namespace pinloft {

qint64 gFindWordAt(QStringView text, QStringView word, qint64 from)
{
    if (word.isEmpty())
        return 0;
    // Position 1 is index 0, and 0 or less is taken as 1.
    const qsizetype start = qsizetype(std::max<qint64>(from, 1) - 1);
    if (start > text.size())
        return 0;
    const qsizetype at = text.indexOf(word, start, Qt::CaseInsensitive);
    return at < 0 ? 0 : qint64(at) + 1;
}

bool gFindAllWords(QStringView text, const QStringList &words)
{
    if (words.isEmpty())
        return false;
    for (const QString &word : words)
        if (!text.contains(word, Qt::CaseInsensitive))
            return false;
    return true;
}

SearchSel GetNextSearchString(QStringView text, const QStringList &words, qint64 from)
{
    SearchSel best;
    for (const QString &word : words) {
        const qint64 at = gFindWordAt(text, word, from);
        // Strictly earlier only: at the same place the earlier word keeps its match.
        if (at > 0 && (best.start == 0 || at < best.start))
            best = SearchSel{at, word.size()};
    }
    return best;
}

QList<SearchSel> gFindAllMatches(QStringView text, const QStringList &words)
{
    QList<SearchSel> matches;
    qint64 from = 0;
    for (;;) {
        const SearchSel next = GetNextSearchString(text, words, from);
        if (next.start == 0)
            break;
        matches.append(next);
        // A match at 3 of length 2 resumes at 5. Empty words never match, so each round moves
        // forward and the loop ends.
        from = next.start + next.length;
    }
    return matches;
}

} // namespace pinloft
