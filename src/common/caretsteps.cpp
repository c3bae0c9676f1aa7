#include "common/caretsteps.h"

#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextDocument>

#include <algorithm>

namespace pinloft {

namespace {

// Characters read on each side of the caret at first; a window is widened four times over
// while what is looked for runs past it.
constexpr int kWindow = 64;
// How far back a window's start is moved to find a character no cluster runs across. A run of
// marks longer than this is read from inside, which can only misplace boundaries that far
// from the caret.
constexpr int kFurthestBack = 4096;

// A paragraph's first position and the position of its end (the separator or the text's end).
struct Paragraph {
    int start = 0;
    int end = 0;
};

Paragraph paragraphAt(const QTextDocument &document, int position)
{
    const QTextBlock block = document.findBlock(position);
    return {block.position(), block.position() + block.length() - 1};
}

bool isPrepended(char16_t c) // characters a cluster takes the following ones into
{
    return (c >= 0x0600 && c <= 0x0605) || c == 0x06DD || c == 0x070F || c == 0x0890 || c == 0x0891
        || c == 0x08E2 || c == 0x0D4E;
}

bool isJamo(char16_t c) // Hangul letters, which join into syllables
{
    return (c >= 0x1100 && c <= 0x11FF) || (c >= 0xA960 && c <= 0xA97F) || (c >= 0xD7B0 && c <= 0xD7FF);
}

// Whether a cluster surely starts at position: its character joins nothing before it and the
// one before joins nothing after it.
bool clusterStartsAt(const QTextDocument &document, int position)
{
    const QChar c = document.characterAt(position);
    const QChar before = document.characterAt(position - 1);
    if (c.isSurrogate() || before.isSurrogate() || isJamo(c.unicode()) || isPrepended(before.unicode()))
        return false;
    if (before == u'\r' || before == QChar(0x200D)) // CR LF; joiners
        return false;
    switch (c.category()) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
    case QChar::Other_Format:
        return false;
    default:
        return true;
    }
}

// Where to start reading for boundaries near position: back within its paragraph and then on
// to a clean cluster start.
int windowStart(const QTextDocument &document, const Paragraph &paragraph, int position, int back)
{
    int from = std::max(paragraph.start, position - back);
    const int furthest = std::max(paragraph.start, from - kFurthestBack);
    while (from > furthest && !clusterStartsAt(document, from))
        --from;
    return from;
}

int windowEnd(const Paragraph &paragraph, int position, qint64 ahead)
{
    return int(std::min<qint64>(paragraph.end, position + ahead));
}

} // namespace

// Characters one by one: each costs a search of the document's fragments, not the paragraph.
QString charactersIn(const QTextDocument &document, int from, int to)
{
    from = std::max(from, 0);
    to = std::clamp(to, from, std::max(document.characterCount(), 0));
    QString text(to - from, Qt::Uninitialized);
    for (int i = from; i < to; ++i)
        text[i - from] = document.characterAt(i);
    return text;
}

int nextCaretPosition(const QTextDocument &document, int position)
{
    const int length = document.characterCount() - 1;
    if (position >= length)
        return std::max(length, 0);
    position = std::max(position, 0);
    const Paragraph paragraph = paragraphAt(document, position);
    if (position >= paragraph.end)
        return paragraph.end + 1;
    const int from = windowStart(document, paragraph, position, kWindow);
    for (qint64 ahead = kWindow;; ahead *= 4) {
        const int to = windowEnd(paragraph, position, ahead);
        QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, charactersIn(document, from, to));
        finder.setPosition(position - from);
        const qsizetype next = finder.toNextBoundary();
        // The window's end counts as a boundary only where the paragraph ends.
        if (to == paragraph.end || (next > 0 && from + next < to))
            return next > 0 ? from + int(next) : to;
    }
}

int previousCaretPosition(const QTextDocument &document, int position)
{
    const int length = document.characterCount() - 1;
    position = std::min(position, std::max(length, 0));
    if (position <= 0)
        return 0;
    const Paragraph paragraph = paragraphAt(document, position);
    if (position == paragraph.start)
        return position - 1;
    // Boundaries before position depend on the characters up to it only.
    const int from = windowStart(document, paragraph, position, kWindow);
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, charactersIn(document, from, position));
    finder.toEnd();
    const qsizetype previous = finder.toPreviousBoundary();
    return from + int(std::max<qsizetype>(previous, 0));
}

std::pair<int, int> wordAt(const QTextDocument &document, int position)
{
    const int length = document.characterCount() - 1;
    position = std::clamp(position, 0, std::max(length, 0));
    const Paragraph paragraph = paragraphAt(document, position);
    if (paragraph.start == paragraph.end)
        return {position, position};
    // The word the character at position belongs to; at a paragraph's end, or on a space just
    // after a word, the word before.
    int at = std::min(position, paragraph.end - 1);
    if (at > paragraph.start && document.characterAt(at).isSpace() && !document.characterAt(at - 1).isSpace())
        --at;
    for (qint64 reach = 4 * kWindow;; reach *= 4) {
        const int from = windowStart(document, paragraph, at, int(std::min<qint64>(reach, at)));
        const int to = windowEnd(paragraph, at, reach);
        const QString text = charactersIn(document, from, to);
        QTextBoundaryFinder finder(QTextBoundaryFinder::Word, text);
        finder.setPosition(at - from + 1);
        const qsizetype first = finder.toPreviousBoundary();
        finder.setPosition(at - from);
        const qsizetype last = finder.toNextBoundary();
        // A boundary at a window's edge that is no paragraph edge may lie inside a word.
        const bool wholeStart = from == paragraph.start || first > 0;
        const bool wholeEnd = to == paragraph.end || (last > 0 && last < text.size());
        if (wholeStart && wholeEnd)
            return {from + int(std::max<qsizetype>(first, 0)), last > 0 ? from + int(last) : to};
    }
}

} // namespace pinloft
