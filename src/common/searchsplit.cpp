/*
 * A search text goes through three passes: separators are unified, the text is cut at spaces with
 * the pieces of a quoted phrase joined again, and the quotes are resolved in each word. Quotes
 * have to stay in place until the last pass, because the first two rely on them to tell a phrase
 * from separate words.
 */
#include "common/searchsplit.h"

#include <QList>

namespace pinloft {

namespace {

constexpr QChar kQuote = u'"';
constexpr QChar kFullWidthSpace = QChar(0x3000);

// A doubled quote adds two and leaves the parity alone: a""b opens no phrase, while "a does.
bool hasOddQuotes(const QString &piece)
{
    return piece.count(kQuote) % 2 == 1;
}

} // namespace

QStringList gSplitString(const QString &text)
{
    return gSplitStringSep(gReduceSpace(text));
}

QString gReduceSpace(const QString &text)
{
    QString result = text;
    bool insideQuotes = false;
    for (QChar &c : result) {
        if (c == kQuote)
            insideQuotes = !insideQuotes;
        else if (c == kFullWidthSpace && !insideQuotes)
            c = u' ';
    }
    return result;
}

QStringList gSplitStringSep(const QString &text)
{
    // Empty parts are kept so that several spaces in a row inside a phrase survive the joining;
    // outside phrases they end as empty words, dropped below.
    QStringList pieces = text.split(u' ', Qt::KeepEmptyParts);
    // Pieces taken into a phrase are marked rather than replaced by a placeholder character,
    // so a search text can hold any character.
    QList<bool> taken(pieces.size(), false);

    qsizetype i = 0;
    while (i < pieces.size()) {
        if (!hasOddQuotes(pieces[i])) {
            ++i;
            continue;
        }
        qsizetype j = i + 1;
        while (j < pieces.size()) {
            const qsizetype quotes = pieces[j].count(kQuote);
            // A piece with its own pair of quotes ends the phrase before it, unclosed.
            if (quotes >= 2 && quotes % 2 == 0)
                break;
            pieces[i] += u' ' + pieces[j];
            taken[j] = true;
            ++j;
            if (quotes % 2 == 1)
                break;
        }
        i = j;
    }

    QStringList words;
    for (qsizetype k = 0; k < pieces.size(); ++k) {
        if (taken[k])
            continue;
        const QString word = gSplitStringDQ(pieces[k]);
        if (!word.isEmpty())
            words.append(word);
    }
    return words;
}

QString gSplitStringDQ(const QString &word)
{
    QString result;
    result.reserve(word.size());
    for (qsizetype i = 0; i < word.size(); ++i) {
        if (word[i] != kQuote) {
            // For example """a" gives "a: the first two quotes become one, the other two vanish.
            result += word[i];
        } else if (i + 1 < word.size() && word[i + 1] == kQuote) {
            result += kQuote;
            ++i;
        }
    }
    return result;
}

} // namespace pinloft
