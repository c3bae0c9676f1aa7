/*
 * Turns a plain text into placed cards in two steps: gImportLines cuts it into lines, then
 * gImportCards gathers the lines into paragraphs and gives each its position.
 */
#include "document/archive/textimport.h"

namespace pinloft {

namespace {
constexpr qint64 kFirstPosition = 100;
constexpr qint64 kCascadeStep = 10;
} // namespace

QStringList gImportLines(const QString &text)
{
    QStringList lines;
    QString line;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != u'\r' && c != u'\n') {
            line += c;
            continue;
        }
        // Steps over the LF of a pair, which would otherwise end a second, empty line and so close
        // a card.
        if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
            ++i;
        lines.append(line);
        line.clear();
    }
    if (!line.isEmpty() || lines.isEmpty())
        lines.append(line);
    return lines;
}

QList<ImportCard> gImportCards(const QStringList &lines, const QString &lineEnd)
{
    QList<ImportCard> cards;
    QString paragraph;
    qint64 pos = kFirstPosition;
    for (const QString &line : lines) {
        if (!line.isEmpty()) {
            paragraph += line + lineEnd;
            continue;
        }
        // The lines "a", "", "", "b" give "a" at 100, an empty card at 110 and "b" at 120.
        cards.append({paragraph, pos, pos});
        pos += kCascadeStep;
        paragraph.clear();
    }
    if (!paragraph.isEmpty())
        cards.append({paragraph, pos, pos});
    return cards;
}

} // namespace pinloft
