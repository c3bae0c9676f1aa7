#include "common/textchange.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>
#include <iterator>

namespace pinloft {

namespace {

qsizetype textLength(const QTextDocument &document)
{
    return document.characterCount() - 1;
}

// The alignment the character at the position reads with: its paragraph's.
QVariant alignmentAt(const QTextDocument &document, qsizetype position)
{
    const QTextBlockFormat format = document.findBlock(int(position)).blockFormat();
    return format.hasProperty(QTextFormat::BlockAlignment) ? QVariant(int(format.alignment())) : QVariant();
}

const QString kReportingLayout = QStringLiteral("changeReportingLayout");

class ReportingLayout : public QAbstractTextDocumentLayout
{
public:
    explicit ReportingLayout(QTextDocument *document) : QAbstractTextDocumentLayout(document)
    {
        setObjectName(kReportingLayout);
    }
    void draw(QPainter *, const PaintContext &) override {}
    int hitTest(const QPointF &, Qt::HitTestAccuracy) const override { return -1; }
    int pageCount() const override { return 1; }
    QSizeF documentSize() const override { return {}; }
    QRectF frameBoundingRect(QTextFrame *) const override { return {}; }
    QRectF blockBoundingRect(const QTextBlock &) const override { return {}; }

protected:
    void documentChanged(int, int, int) override {}
};

} // namespace

void reportChanges(QTextDocument &document)
{
    if (!document.findChild<QAbstractTextDocumentLayout *>(kReportingLayout, Qt::FindDirectChildrenOnly))
        document.setDocumentLayout(new ReportingLayout(&document));
}

void ChangedSpan::add(qsizetype position, qsizetype added, qsizetype length)
{
    const qsizetype start = std::max<qsizetype>(position, 0);
    // Qt counts the document's last paragraph end in some changes: the suffix is never below 0.
    const qsizetype suffix = std::max<qsizetype>(length - (start + added), 0);
    if (isEmpty()) {
        m_start = start;
        m_suffix = suffix;
        return;
    }
    m_start = std::min(m_start, start);
    m_suffix = std::min(m_suffix, suffix);
}

std::optional<TextChange> textChangeBetween(const QTextDocument &before, const QTextDocument &after,
                                            const ChangedSpan &span)
{
    if (span.isEmpty())
        return std::nullopt;
    const qsizetype oldLength = textLength(before), newLength = textLength(after);
    const qsizetype shorter = std::min(oldLength, newLength);
    qsizetype at = std::clamp<qsizetype>(span.start(), 0, shorter);
    qsizetype suffix = std::clamp<qsizetype>(span.suffix(), 0, shorter - at);

    // A paragraph end just before the span reads with the next paragraph's character format,
    // which an edit at that paragraph's start may change: it is read again.
    if (at > 0 && after.characterAt(int(at - 1)) == QChar::ParagraphSeparator)
        --at;
    // Joining or splitting paragraphs can change the alignment of text outside the span, which
    // reads with its paragraph's: the span grows to those paragraphs' ends.
    while (at > 0 && alignmentAt(after, at - 1) != alignmentAt(before, at - 1))
        at = after.findBlock(int(at - 1)).position();
    while (suffix > 0 && alignmentAt(after, newLength - suffix) != alignmentAt(before, oldLength - suffix)) {
        const QTextBlock block = after.findBlock(int(newLength - suffix));
        suffix = std::max<qsizetype>(newLength - (block.position() + block.length()), 0);
    }

    TextChange change;
    change.at = at;
    change.before = gAttrStringGetRange(before, at, oldLength - suffix);
    change.after = gAttrStringGetRange(after, at, newLength - suffix);
    if (change.before == change.after)
        return std::nullopt;
    return change;
}

void ChangedParts::clear(qsizetype length)
{
    m_parts.clear();
    m_lengthAtClear = m_length = length;
    m_all = false;
}

void ChangedParts::add(qsizetype position, qsizetype added, qsizetype length)
{
    // As for ChangedSpan, what follows the change is measured from the end: Qt may count the
    // last paragraph end in a change, and that is then counted changed too.
    const qsizetype before = m_length;
    const qsizetype at = std::clamp<qsizetype>(position, 0, std::min(before, length));
    const qsizetype suffix = std::clamp<qsizetype>(length - (at + added), 0, before - at);
    const qsizetype replacedEnd = before - suffix;
    const qsizetype shift = length - before;
    m_length = length;

    // The parts the change touches, or that touch it, become one with it.
    auto first = std::lower_bound(m_parts.begin(), m_parts.end(), at,
                                  [](const Part &part, qsizetype p) { return part.end < p; });
    auto last = first;
    while (last != m_parts.end() && last->start <= replacedEnd)
        ++last;
    // Between parts the text is as it was, moved by what the parts before it changed.
    const qsizetype movedBefore = first == m_parts.begin() ? 0 : std::prev(first)->end - std::prev(first)->oldEnd;
    const qsizetype movedAfter = first == last ? movedBefore : std::prev(last)->end - std::prev(last)->oldEnd;
    Part merged;
    if (first != last && first->start <= at) {
        merged.start = first->start;
        merged.oldStart = first->oldStart;
    } else {
        merged.start = at;
        merged.oldStart = at - movedBefore;
    }
    if (first != last && std::prev(last)->end >= replacedEnd) {
        merged.end = std::prev(last)->end + shift;
        merged.oldEnd = std::prev(last)->oldEnd;
    } else {
        merged.end = replacedEnd + shift;
        merged.oldEnd = replacedEnd - movedAfter;
    }
    for (auto it = last; it != m_parts.end(); ++it) {
        it->start += shift;
        it->end += shift;
    }
    if (first == last) {
        m_parts.insert(first, merged);
    } else {
        *first = merged;
        m_parts.erase(first + 1, last);
    }
    // Edits in very many places (a replacement made throughout) become one part, from the
    // first to the last, so that each change costs little to note.
    if (m_parts.size() > kMostParts) {
        const Part whole{m_parts.front().start, m_parts.back().end, m_parts.front().oldStart, m_parts.back().oldEnd};
        m_parts.assign(1, whole);
    }
}

AttributedString textAfterChanges(const AttributedString &before, const QTextDocument &after,
                                  const ChangedParts &parts)
{
    const qsizetype oldLength = before.length(), newLength = textLength(after);
    if (parts.all() || parts.lengthAtClear() != oldLength || parts.length() != newLength)
        return gAttrStringGetPtr(after);
    if (parts.parts().empty())
        return before;
    // A character reads with its paragraph's alignment and a paragraph end with the next
    // paragraph's character format: whole paragraphs are read, from the one before each part
    // to the one after it, so what joining, splitting or aligning changed is read again. The
    // text added around a part is as it was, and moves its old range as much.
    std::vector<ChangedParts::Part> read;
    for (const ChangedParts::Part &part : parts.parts()) {
        if (part.start < 0 || part.start > part.end || part.end > newLength)
            return gAttrStringGetPtr(after);
        QTextBlock first = after.findBlock(int(part.start));
        if (first.previous().isValid())
            first = first.previous();
        QTextBlock last = after.findBlock(int(part.end));
        if (last.next().isValid())
            last = last.next();
        ChangedParts::Part whole = part;
        whole.start = std::min<qsizetype>(first.position(), part.start);
        whole.end = std::clamp<qsizetype>(last.position() + last.length(), part.end, newLength);
        whole.oldStart -= part.start - whole.start;
        whole.oldEnd += whole.end - part.end;
        if (!read.empty() && whole.start <= read.back().end) {
            // The later part's end holds: the earlier one's old end did not count this part.
            if (whole.end < read.back().end)
                return gAttrStringGetPtr(after);
            read.back().end = whole.end;
            read.back().oldEnd = whole.oldEnd;
        } else {
            read.push_back(whole);
        }
    }
    if (read.size() == 1 && read.front().start == 0 && read.front().end == newLength)
        return gAttrStringGetPtr(after);

    AttributedString text;
    text.reserve(newLength);
    qsizetype oldAt = 0;
    for (const ChangedParts::Part &part : read) {
        if (part.oldStart < oldAt || part.oldEnd > oldLength)
            return gAttrStringGetPtr(after);
        text.append(before, oldAt, part.oldStart - oldAt);
        text.append(gAttrStringGetRange(after, part.start, part.end));
        oldAt = part.oldEnd;
    }
    text.append(before, oldAt, oldLength - oldAt);
    return text;
}

} // namespace pinloft
