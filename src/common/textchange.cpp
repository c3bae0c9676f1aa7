#include "common/textchange.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>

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

AttributedString textAfterChanges(const AttributedString &before, const QTextDocument &after,
                                  const ChangedSpan &span)
{
    if (span.isEmpty())
        return before;
    const qsizetype oldLength = before.length(), newLength = textLength(after);
    const qsizetype shorter = std::min(oldLength, newLength);
    const qsizetype start = std::clamp<qsizetype>(span.start(), 0, shorter);
    const qsizetype suffix = std::clamp<qsizetype>(span.suffix(), 0, shorter - start);
    // A character reads with its paragraph's alignment and a paragraph end with the next
    // paragraph's character format: whole paragraphs are read, from the one before the span
    // to the one after it, so what joining, splitting or aligning changed is read again.
    QTextBlock first = after.findBlock(int(start));
    if (first.previous().isValid())
        first = first.previous();
    QTextBlock last = after.findBlock(int(newLength - suffix));
    if (last.next().isValid())
        last = last.next();
    const qsizetype from = std::min<qsizetype>(first.position(), start);
    const qsizetype kept = std::clamp<qsizetype>(newLength - (last.position() + last.length()), 0, suffix);

    if (from == 0 && kept == 0)
        return gAttrStringGetRange(after, 0, newLength);
    AttributedString text;
    text.reserve(newLength);
    text.append(before, 0, from);
    text.append(gAttrStringGetRange(after, from, newLength - kept));
    text.append(before, oldLength - kept, kept);
    return text;
}

} // namespace pinloft
