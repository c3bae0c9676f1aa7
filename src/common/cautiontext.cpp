/*
 * Shortens the paths in a line that is too wide: it finds the runs around each slash, splits the
 * line into alternating words and paths, elides the longest paths first and joins the pieces
 * again. Length in characters sets the order, while the font metrics decide how much is cut.
 */
#include "common/cautiontext.h"

#include <QFontMetrics>
#include <QList>

#include <algorithm>

namespace pinloft {

namespace {

bool endsPath(QChar c)
{
    static const QString marks = QStringLiteral("「」『』【】（）()<>＜＞\"'“”‘’、。：");
    return c.isSpace() || marks.contains(c);
}

struct Span {
    qsizetype from = 0;
    qsizetype to = 0; // past the end
};

// The runs that hold a "/", each reaching to the marks around it.
QList<Span> pathSpans(const QString &line)
{
    QList<Span> spans;
    for (qsizetype at = line.indexOf(u'/'); at >= 0; at = line.indexOf(u'/', at)) {
        Span s{at, at + 1};
        while (s.from > 0 && !endsPath(line[s.from - 1]))
            --s.from;
        while (s.to < line.size() && !endsPath(line[s.to]))
            ++s.to;
        spans.append(s);
        // The search goes on past the whole run, so "/a/b/c" gives one span, not three.
        at = s.to;
    }
    return spans;
}

} // namespace

QString fitPathsInLine(const QString &line, const QFontMetrics &metrics, int width)
{
    if (metrics.horizontalAdvance(line) <= width)
        return line;
    QList<Span> spans = pathSpans(line);
    // The longest paths give way first; spans are cut from the last so earlier ones keep
    // their places.
    QList<qsizetype> order(spans.size());
    for (qsizetype i = 0; i < order.size(); ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
        return spans[a].to - spans[a].from > spans[b].to - spans[b].from;
    });
    QStringList pieces;
    // Maps a span to its place in pieces: words and paths alternate, so span 0 is piece 1 and span
    // 1 is piece 3.
    QList<qsizetype> pathPiece;
    qsizetype at = 0;
    for (const Span &s : spans) {
        pieces.append(line.mid(at, s.from - at));
        pathPiece.append(pieces.size());
        pieces.append(line.mid(s.from, s.to - s.from));
        at = s.to;
    }
    pieces.append(line.mid(at));
    for (const qsizetype i : order) {
        const QString whole = pieces.join(QString());
        // Measured again each round, so a later path gives up only what earlier cuts left over.
        const int over = metrics.horizontalAdvance(whole) - width;
        if (over <= 0)
            break;
        QString &path = pieces[pathPiece[i]];
        // With width 400, a line of 500 and a path of 300, over is 100 and the target 200. A path
        // of 150 also gets target 200 and is left whole.
        const int target = std::max(metrics.horizontalAdvance(path) - over, width / 2);
        if (metrics.horizontalAdvance(path) > target)
            path = metrics.elidedText(path, Qt::ElideMiddle, target);
    }
    return pieces.join(QString());
}

} // namespace pinloft
