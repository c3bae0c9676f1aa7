#include "common/widgets/verticaltextarea.h"

#include "common/caretsteps.h"
#include "common/cautiondlg.h"
#include "common/editordrag.h"
#include "common/heldtextdocument.h"
#include "common/releaseonworker.h"
#include "common/textchange.h"
#include "common/widgets/verticaltextaccessible.h"

#include <QApplication>
#include <QCoreApplication>
#include <QClipboard>
#include <QDrag>
#include <QFontInfo>
#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTextBlock>

#include <algorithm>
#include <utility>

namespace pinloft {

namespace {

constexpr qreal kMargin = 4;
// The input method reads a paragraph this long whole, and a window of it around the caret
// from a longer one.
constexpr int kSurroundingText = 4096;

// About as many characters as the box shows, and never fewer than a few lines' worth.
int charactersInBox(const QSizeF &box, const QFont &font)
{
    const qreal em = std::max<qreal>(font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize(), 4);
    const qreal characters = (box.width() / (em / 2)) * (box.height() / em);
    return int(std::clamp<qreal>(characters, 1024, 1 << 20));
}

struct Span {
    int from = 0;
    int to = 0;
};

// The text laid out around position: from the start of the paragraph that holds the text a
// span before it, or, inside a paragraph much longer than that, from a place on a grid of
// span-sized steps, so that the lines stay where they are while the caret moves within a
// step; up to three spans after position (the paragraph's end when it comes soon after).
Span spanAround(const QTextDocument &document, int position, int span)
{
    const int length = document.characterCount() - 1;
    const int back = std::max(0, position - span);
    const QTextBlock first = document.findBlock(back);
    int from = first.position();
    if (back - from > span)
        from += (back - from) / span * span;
    const int ahead = std::min(length, position + 3 * span);
    const QTextBlock last = document.findBlock(ahead);
    const int lastEnd = last.position() + last.length() - 1;
    return {from, lastEnd - ahead <= span ? std::min(lastEnd, length) : ahead};
}

// The paragraphs of the document's positions [from, to), each cut to that range. Whole
// paragraphs are read as they stand; the part of a long one character by character, so the
// cost follows the part rather than the paragraph.
QList<VerticalLayout::Paragraph> paragraphsIn(const QTextDocument &document, int from, int to)
{
    QList<VerticalLayout::Paragraph> paragraphs;
    QTextCursor reader(const_cast<QTextDocument *>(&document));
    for (QTextBlock b = document.findBlock(from); b.isValid() && b.position() <= to; b = b.next()) {
        const int start = std::max(from, b.position());
        const int end = std::min(to, b.position() + b.length() - 1);
        if (start == b.position() && end == b.position() + b.length() - 1) {
            paragraphs.append({b.text(), b.textFormats()});
            continue;
        }
        VerticalLayout::Paragraph part;
        reader.setPosition(start);
        reader.setPosition(end, QTextCursor::KeepAnchor);
        part.text = reader.selectedText();
        for (int at = start; at < end; ++at) {
            // The format before a position is that of the character there.
            reader.setPosition(at + 1);
            const QTextCharFormat format = reader.charFormat();
            if (!part.formats.isEmpty() && part.formats.last().format == format)
                ++part.formats.last().length;
            else
                part.formats.append({at - start, 1, format});
        }
        paragraphs.append(part);
    }
    return paragraphs;
}

} // namespace

VerticalTextArea::VerticalTextArea(QWidget *parent)
    : QWidget(parent), m_document(std::make_unique<QTextDocument>()), m_cursor(m_document.get())
{
    setAttribute(Qt::WA_InputMethodEnabled);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::IBeamCursor);
    installVerticalTextAccessibility();
    m_document->setDefaultFont(font());
    watchDocument();
    relayout();
}

VerticalTextArea::~VerticalTextArea()
{
    disconnect(m_document.get(), nullptr, this, nullptr);
}

void VerticalTextArea::watchDocument()
{
    // A layout that lays out nothing, where Qt's own would lay out whole paragraphs for
    // cursors. With a layout the document reports where it changed (contentsChange), which
    // tells a change from an edit block that changed nothing: both end in contentsChanged.
    reportChanges(*m_document);
    connect(m_document.get(), &QTextDocument::contentsChange, this, [this](int position, int removed, int added) {
        m_changed = true;
        tellTextChanged(*this, position, removed, added);
        Q_EMIT contentsChange(position, removed, added);
    });
    // Every change of the text lays it out again at once, then tells the owner, whose cursors
    // stay as cheap as the area's meanwhile.
    connect(m_document.get(), &QTextDocument::contentsChanged, this, [this] {
        if (!std::exchange(m_changed, false))
            return;
        const HeldTextDocument held(*m_document);
        relayout();
        Q_EMIT textChanged();
    });
}

void VerticalTextArea::setDocument(std::unique_ptr<QTextDocument> document)
{
    if (!document)
        return;
    disconnect(m_document.get(), nullptr, this, nullptr);
    m_preedit.clear();
    m_changed = false;
    m_cursor = QTextCursor(document.get());
    // The text it held may be a long card's.
    releaseDocumentOnWorker(std::exchange(m_document, std::move(document)));
    watchDocument();
    m_scroll = {};
    relayout();
    tellTextReplaced(*this);
}

std::unique_ptr<QTextDocument> VerticalTextArea::lendDocument()
{
    auto blank = std::make_unique<QTextDocument>();
    blank->setUndoRedoEnabled(false);
    blank->setDefaultFont(m_document->defaultFont());
    disconnect(m_document.get(), nullptr, this, nullptr);
    // No cursor of this thread may stay in a document another one changes.
    m_cursor = QTextCursor(blank.get());
    std::unique_ptr<QTextDocument> lent = std::exchange(m_document, std::move(blank));
    watchDocument();
    m_lent = true;
    return lent;
}

void VerticalTextArea::takeEditedDocument(std::unique_ptr<QTextDocument> document, int anchor, int position,
                                          const std::vector<ContentsChange> &changes)
{
    if (!document)
        return;
    disconnect(m_document.get(), nullptr, this, nullptr);
    m_lent = false;
    m_cursor = QTextCursor(document.get());
    {
        const HeldTextDocument held(*document);
        const int end = document->characterCount() - 1;
        m_cursor.setPosition(std::clamp(anchor, 0, end));
        m_cursor.setPosition(std::clamp(position, 0, end), QTextCursor::KeepAnchor);
    }
    releaseDocumentOnWorker(std::exchange(m_document, std::move(document)));
    watchDocument();
    // In the order the document tells its own changes (see watchDocument), then the caret
    // placed after them.
    for (const ContentsChange &change : changes) {
        tellTextChanged(*this, change.position, change.removed, change.added);
        Q_EMIT contentsChange(change.position, change.removed, change.added);
    }
    m_changed = false;
    {
        const HeldTextDocument held(*m_document);
        relayout();
    }
    if (!changes.empty())
        Q_EMIT textChanged();
    cursorMoved();
}

void VerticalTextArea::holdInput()
{
    m_holding = true;
    setCursor(Qt::BusyCursor);
    update();
}

void VerticalTextArea::keepStandardKey(QKeySequence::StandardKey key)
{
    // The Edit menu's commands are kept as the keys that give them, in order with the rest.
    const QList<QKeySequence> bindings = QKeySequence::keyBindings(key);
    if (bindings.isEmpty())
        return;
    const QKeyCombination combination = bindings.first()[0];
    m_held.push_back(std::make_unique<QKeyEvent>(QEvent::KeyPress, combination.key(), combination.keyboardModifiers()));
}

void VerticalTextArea::releaseInput()
{
    if (!m_holding)
        return;
    m_holding = false;
    setCursor(Qt::IBeamCursor);
    update();
    // Handed on in the order typed; what follows a key that closed the area is not typed
    // into a closed area.
    for (const std::unique_ptr<QEvent> &kept : std::exchange(m_held, {})) {
        if (!isVisible())
            break;
        QCoreApplication::sendEvent(this, kept.get());
    }
}

void VerticalTextArea::ToggleVtext(qint64 orientation)
{
    m_layout.setUflg(orientation);
    m_scroll = {};
    relayout();
}

void VerticalTextArea::setLineLength(qreal length)
{
    if (length == m_lineLength)
        return;
    m_lineLength = length;
    relayout();
}

void VerticalTextArea::setPlainText(const QString &text)
{
    m_preedit.clear();
    m_document->setPlainText(text);
    m_cursor = QTextCursor(m_document.get());
    cursorMoved();
}

void VerticalTextArea::setTextCursor(const QTextCursor &cursor)
{
    if (cursor.document() != m_document.get())
        return;
    m_cursor = cursor;
    cursorMoved();
}

QPointF VerticalTextArea::origin() const
{
    return QPointF(kMargin, kMargin) + m_scroll;
}

int VerticalTextArea::toLayout(int pos) const
{
    return m_preedit.isEmpty() || pos <= m_cursor.position() ? pos : pos + int(m_preedit.size());
}

int VerticalTextArea::fromLayout(int pos) const
{
    const int at = m_cursor.position();
    const int length = int(m_preedit.size());
    if (pos <= at)
        return pos;
    return pos >= at + length ? pos - length : at;
}

int VerticalTextArea::positionAt(const QPointF &widgetPoint) const
{
    return fromLayout(m_layout.hitTest(widgetPoint - origin()));
}

int VerticalTextArea::caretInLayout() const
{
    return m_cursor.position() + (m_preedit.isEmpty() ? 0 : m_preeditCursor);
}

QRect VerticalTextArea::cursorRect() const
{
    return m_layout.cursorRect(caretInLayout()).translated(origin()).toAlignedRect();
}

QRect VerticalTextArea::characterRect(int position) const
{
    if (position < 0 || position >= m_document->characterCount() - 1 || outsideLayout(position))
        return {};
    // A character reaches from the caret before it to the caret after it, on one line.
    const int at = toLayout(position);
    QRectF box = m_layout.cursorRect(at);
    if (m_layout.lineForPosition(at + 1) == m_layout.lineForPosition(at))
        box = box.united(m_layout.cursorRect(at + 1));
    return box.translated(origin()).toAlignedRect();
}

int VerticalTextArea::positionAtPoint(const QPoint &point) const
{
    return positionAt(QPointF(point));
}

void VerticalTextArea::relayout()
{
    relayoutAround(m_cursor.position());
}

void VerticalTextArea::relayoutAround(int position)
{
    const HeldTextDocument held(*m_document);
    QSizeF box(std::max<qreal>(width() - 2 * kMargin, 1), std::max<qreal>(height() - 2 * kMargin, 1));
    if (m_lineLength > 0)
        (m_layout.uflg() == 0 ? box.rwidth() : box.rheight()) = m_lineLength;
    const int length = m_document->characterCount() - 1;
    const Span span = spanAround(*m_document, std::clamp(position, 0, length),
                                 charactersInBox(box, m_document->defaultFont()));
    QList<VerticalLayout::Paragraph> paragraphs = paragraphsIn(*m_document, span.from, span.to);

    // The text in composition is shown at the caret, underlined, without entering the document.
    const int at = m_cursor.position();
    int start = span.from;
    for (VerticalLayout::Paragraph &para : paragraphs) {
        const int end = start + int(para.text.size());
        if (!m_preedit.isEmpty() && at >= start && at <= end) {
            const int offset = at - start;
            const int length = int(m_preedit.size());
            para.text.insert(offset, m_preedit);
            for (auto &f : para.formats) {
                if (f.start >= offset)
                    f.start += length;
                else if (f.start + f.length > offset)
                    f.length += length;
            }
            QTextCharFormat underlined = m_cursor.charFormat();
            underlined.setFontUnderline(true);
            para.formats.append({offset, length, underlined});
        }
        start = end + 1;
    }
    m_layout.setFont(m_document->defaultFont());
    m_layout.setTextColor(palette().color(QPalette::Text));
    m_layout.setParagraphs(paragraphs, span.from);
    m_layout.setBoxSize(box);
    // Only the lines up to a few screens past the caret: rows downwards, columns leftwards.
    m_layout.setNeeded(neededInLayout(), 2 * (m_layout.isVertical() ? box.width() : box.height()));
    m_layout.doLayout();
    m_laidFrom = span.from;
    m_laidTo = fromLayout(m_layout.laidOutTo());
    // Where the part read ends inside a paragraph, its last line may end early: it is not
    // counted as laid out.
    const QTextBlock last = m_document->findBlock(span.to);
    if (span.to < last.position() + last.length() - 1 && m_laidTo >= span.to && m_layout.lineCount() > 1)
        m_laidTo = fromLayout(m_layout.lineStart(m_layout.lineCount() - 1));
    m_relaying = true;
    cursorMoved();
    m_relaying = false;
}

bool VerticalTextArea::outsideLayout(int position) const
{
    return position < m_laidFrom || (position > m_laidTo && m_laidTo < m_document->characterCount() - 1);
}

int VerticalTextArea::neededInLayout() const
{
    return toLayout(m_cursor.position()) + int(m_preedit.size());
}

void VerticalTextArea::ensureCursorVisible()
{
    const QRectF caret = m_layout.cursorRect(caretInLayout()).translated(origin());
    const QRectF view = QRectF(rect()).adjusted(kMargin, kMargin, -kMargin, -kMargin);
    if (caret.left() < view.left())
        m_scroll.rx() += view.left() - caret.left();
    else if (caret.right() > view.right())
        m_scroll.rx() -= caret.right() - view.right();
    if (caret.top() < view.top())
        m_scroll.ry() += view.top() - caret.top();
    else if (caret.bottom() > view.bottom())
        m_scroll.ry() -= caret.bottom() - view.bottom();
    // Never scroll past the text: vertical text overflows to the left, horizontal downwards.
    const QRectF text = m_layout.boundingRect();
    if (m_layout.isVertical()) {
        m_scroll.setY(0);
        m_scroll.setX(std::clamp<qreal>(m_scroll.x(), 0, std::max<qreal>(0, -text.left())));
    } else {
        m_scroll.setX(0);
        const qreal lowest = std::min<qreal>(0, view.height() - text.bottom());
        m_scroll.setY(std::clamp<qreal>(m_scroll.y(), lowest, 0));
    }
}

void VerticalTextArea::cursorMoved()
{
    if (!m_relaying && outsideLayout(m_cursor.position())) {
        relayout();
        return;
    }
    ensureCursorVisible();
    update();
    updateMicroFocus();
    // The blank text of a lent document is nothing the user placed a caret in.
    if (!m_lent)
        tellCaretMoved(*this);
}

bool VerticalTextArea::event(QEvent *event)
{
    if (m_holding) {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::InputMethod:
            m_held.emplace_back(event->clone());
            event->accept();
            return true;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            // Where a click puts the caret shows only with the text: it just keeps the focus here.
            setFocus(Qt::MouseFocusReason);
            event->accept();
            return true;
        case QEvent::MouseButtonRelease:
        case QEvent::MouseMove:
            event->accept();
            return true;
        default:
            break;
        }
    }
    // Tab is typed into the text; it does not move the focus on.
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Tab && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            keyPressEvent(key);
            return true;
        }
    }
    return QWidget::event(event);
}

void VerticalTextArea::paintEvent(QPaintEvent *)
{
    // Until its text is in place the area paints nothing: the card shows through as it is.
    if (m_holding)
        return;
    QPainter p(this);
    p.fillRect(rect(), palette().base());
    VerticalLayout::Highlight highlight;
    if (m_cursor.hasSelection()) {
        highlight.start = toLayout(m_cursor.selectionStart());
        highlight.end = toLayout(m_cursor.selectionEnd());
        highlight.background = palette().highlight();
        highlight.foreground = palette().highlightedText();
    }
    m_layout.draw(&p, origin(), highlight);
    if (hasFocus())
        p.fillRect(m_layout.cursorRect(caretInLayout()).translated(origin()), palette().text());
}

void VerticalTextArea::resizeEvent(QResizeEvent *)
{
    relayout();
}

void VerticalTextArea::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange) {
        m_document->setDefaultFont(font());
        relayout();
    } else if (event->type() == QEvent::PaletteChange) {
        relayout();
    }
    QWidget::changeEvent(event);
}

void VerticalTextArea::focusInEvent(QFocusEvent *event)
{
    update();
    QWidget::focusInEvent(event);
}

void VerticalTextArea::focusOutEvent(QFocusEvent *event)
{
    update();
    QWidget::focusOutEvent(event);
}

void VerticalTextArea::moveToLine(int delta, QTextCursor::MoveMode mode)
{
    const int pos = toLayout(m_cursor.position());
    int target = m_layout.lineForPosition(pos) + delta;
    // A line beyond those laid out is laid out first, around the text just past them.
    if ((target < 0 && m_laidFrom > 0) || (target >= m_layout.lineCount() && outsideLayout(m_laidTo + 1))) {
        relayoutAround(target < 0 ? m_laidFrom - 1 : m_laidTo + 1);
        target = m_layout.lineForPosition(pos) + delta;
    }
    if (target < 0) {
        m_cursor.setPosition(0, mode);
        return;
    }
    if (target >= m_layout.lineCount()) {
        m_cursor.setPosition(m_document->characterCount() - 1, mode);
        return;
    }
    const QRectF caret = m_layout.cursorRect(pos);
    const QRectF line = m_layout.lineRect(target);
    const QPointF aim = m_layout.isVertical() ? QPointF(line.center().x(), caret.top())
                                              : QPointF(caret.left(), line.center().y());
    m_cursor.setPosition(fromLayout(m_layout.hitTest(aim)), mode);
}

int VerticalTextArea::linesPerPage() const
{
    if (m_layout.lineCount() == 0)
        return 1;
    const QRectF line = m_layout.lineRect(m_layout.lineForPosition(toLayout(m_cursor.position())));
    const bool vertical = m_layout.isVertical();
    const qreal across = vertical ? line.width() : line.height();
    const qreal view = (vertical ? width() : height()) - 2 * kMargin;
    return across > 0 ? std::max(1, int(view / across)) : 1;
}

void VerticalTextArea::stepCharacter(bool forward, QTextCursor::MoveMode mode)
{
    const int at = m_cursor.position();
    m_cursor.setPosition(forward ? nextCaretPosition(*m_document, at) : previousCaretPosition(*m_document, at), mode);
}

bool VerticalTextArea::moveByKey(int key, QTextCursor::MoveMode mode)
{
    const bool vertical = m_layout.isVertical();
    switch (key) {
    case Qt::Key_Up:
        if (vertical)
            stepCharacter(false, mode);
        else
            moveToLine(-1, mode);
        return true;
    case Qt::Key_Down:
        if (vertical)
            stepCharacter(true, mode);
        else
            moveToLine(1, mode);
        return true;
    case Qt::Key_Left: // columns follow one another leftwards
        if (vertical)
            moveToLine(1, mode);
        else
            stepCharacter(false, mode);
        return true;
    case Qt::Key_Right:
        if (vertical)
            moveToLine(-1, mode);
        else
            stepCharacter(true, mode);
        return true;
    case Qt::Key_PageUp: // pages, as lines, run on through the text in either direction
    case Qt::Key_PageDown:
        moveToLine(key == Qt::Key_PageDown ? linesPerPage() : -linesPerPage(), mode);
        return true;
    case Qt::Key_Home:
    case Qt::Key_End: {
        const int line = m_layout.lineForPosition(toLayout(m_cursor.position()));
        const int to = key == Qt::Key_Home ? m_layout.lineStart(line) : m_layout.lineEnd(line);
        m_cursor.setPosition(fromLayout(to), mode);
        return true;
    }
    default:
        return false;
    }
}

void VerticalTextArea::keyPressEvent(QKeyEvent *event)
{
    if (event == QKeySequence::Undo) {
        m_document->undo(&m_cursor);
    } else if (event == QKeySequence::Redo) {
        m_document->redo(&m_cursor);
    } else if (event == QKeySequence::Copy) {
        copy();
    } else if (event == QKeySequence::Cut) {
        cut();
    } else if (event == QKeySequence::Paste) {
        paste();
    } else if (!editByKey(event)) {
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
    cursorMoved();
}

bool VerticalTextArea::editByKey(QKeyEvent *event)
{
    const HeldTextDocument held(*m_document);
    const int end = m_document->characterCount() - 1;
    if (event == QKeySequence::SelectAll) {
        m_cursor.setPosition(0);
        m_cursor.setPosition(end, QTextCursor::KeepAnchor);
    } else if (event == QKeySequence::MoveToStartOfDocument) {
        m_cursor.setPosition(0);
    } else if (event == QKeySequence::MoveToEndOfDocument) {
        m_cursor.setPosition(end);
    } else if (event == QKeySequence::SelectStartOfDocument) {
        m_cursor.setPosition(0, QTextCursor::KeepAnchor);
    } else if (event == QKeySequence::SelectEndOfDocument) {
        m_cursor.setPosition(end, QTextCursor::KeepAnchor);
    } else if (event->key() == Qt::Key_Backspace) {
        m_cursor.deletePreviousChar();
    } else if (event->key() == Qt::Key_Delete) {
        // The whole cluster after the caret, as the arrows step over it.
        if (!m_cursor.hasSelection())
            m_cursor.setPosition(nextCaretPosition(*m_document, m_cursor.position()), QTextCursor::KeepAnchor);
        m_cursor.removeSelectedText();
    } else if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        m_cursor.insertBlock();
    } else if (!moveByKey(event->key(), event->modifiers() & Qt::ShiftModifier
                                            ? QTextCursor::KeepAnchor
                                            : QTextCursor::MoveAnchor)) {
        const QString text = event->text();
        const bool typed = !text.isEmpty() && (text.at(0).isPrint() || text == u"\t")
            && !(event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier));
        if (!typed)
            return false;
        m_cursor.insertText(text);
    }
    return true;
}

QString VerticalTextArea::selectedPlainText() const
{
    QString text = m_cursor.selectedText();
    text.replace(QChar::ParagraphSeparator, u'\n');
    return text;
}

void VerticalTextArea::copy()
{
    if (m_holding) {
        keepStandardKey(QKeySequence::Copy);
        return;
    }
    if (!m_cursor.hasSelection())
        return;
    QGuiApplication::clipboard()->setText(selectedPlainText());
}

void VerticalTextArea::cut()
{
    if (m_holding) {
        keepStandardKey(QKeySequence::Cut);
        return;
    }
    copy();
    if (m_cursor.hasSelection()) {
        const HeldTextDocument held(*m_document);
        m_cursor.removeSelectedText();
    }
    cursorMoved();
}

void VerticalTextArea::paste()
{
    if (m_holding) {
        keepStandardKey(QKeySequence::Paste);
        return;
    }
    insertPasted(QGuiApplication::clipboard()->text());
}

void VerticalTextArea::insertPasted(const QString &text)
{
    const qsizetype kept = m_document->characterCount() - 1 - (m_cursor.selectionEnd() - m_cursor.selectionStart());
    if (m_maxCharacters > 0 && text.size() > m_maxCharacters - kept) {
        gCautionDlg1(this, QStringLiteral("テキストが大きすぎるため、貼り付けできません。"),
                     QStringLiteral("貼り付けるとカードのテキストが %1 文字になります。カードに入れられるのは %2 文字までです。")
                         .arg(kept + text.size())
                         .arg(m_maxCharacters));
        return;
    }
    if (m_pasteTaker && m_pasteTaker(text, m_cursor))
        return;
    {
        const HeldTextDocument held(*m_document);
        m_cursor.insertText(text);
    }
    cursorMoved();
}

void VerticalTextArea::pasteSelectionAt(const QPointF &point)
{
    // X11 and Wayland: the middle button pastes the text last selected anywhere, where it is
    // clicked.
    const QClipboard *clipboard = QGuiApplication::clipboard();
    if (!clipboard->supportsSelection())
        return;
    const QString text = clipboard->text(QClipboard::Selection);
    if (text.isEmpty())
        return;
    setFocus(Qt::MouseFocusReason);
    placeCursor(positionAt(point), QTextCursor::MoveAnchor);
    insertPasted(text);
}

void VerticalTextArea::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::MiddleButton && !m_holding) {
        if (!m_preedit.isEmpty())
            QGuiApplication::inputMethod()->commit();
        pasteSelectionAt(event->position());
        return;
    }
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    if (!m_preedit.isEmpty())
        QGuiApplication::inputMethod()->commit();
    setFocus(Qt::MouseFocusReason);
    const int at = positionAt(event->position());
    m_dragFrom.reset();
    if (!(event->modifiers() & Qt::ShiftModifier) && m_cursor.hasSelection() && at >= m_cursor.selectionStart()
        && at <= m_cursor.selectionEnd()) {
        // On the selection: a move drags it away, a click without one places the caret.
        m_dragFrom = event->position().toPoint();
        return;
    }
    const auto mode = event->modifiers() & Qt::ShiftModifier ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor;
    placeCursor(at, mode);
}

void VerticalTextArea::mouseMoveEvent(QMouseEvent *event)
{
    if (!(event->buttons() & Qt::LeftButton))
        return;
    if (m_dragFrom) {
        if ((event->position().toPoint() - *m_dragFrom).manhattanLength() >= QApplication::startDragDistance()) {
            m_dragFrom.reset();
            dragSelection();
        }
        return;
    }
    placeCursor(positionAt(event->position()), QTextCursor::KeepAnchor);
}

void VerticalTextArea::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    if (!m_dragFrom) {
        offerSelection();
        return;
    }
    m_dragFrom.reset();
    placeCursor(positionAt(event->position()), QTextCursor::MoveAnchor);
}

void VerticalTextArea::dragSelection()
{
    auto *data = new QMimeData;
    data->setText(selectedPlainText());
    data->setData(QString::fromLatin1(kEditorDragMimeType), editorDragMark());
    auto *drag = new QDrag(this);
    drag->setMimeData(data);
    // Never a move: the board the text is dropped on takes it out of its card itself.
    drag->exec(Qt::CopyAction);
}

void VerticalTextArea::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const auto [first, last] = wordAt(*m_document, positionAt(event->position()));
    {
        const HeldTextDocument held(*m_document);
        m_cursor.setPosition(first);
        m_cursor.setPosition(last, QTextCursor::KeepAnchor);
    }
    cursorMoved();
    offerSelection();
}

void VerticalTextArea::offerSelection()
{
    // Text selected with the mouse becomes the primary selection, for a middle click elsewhere.
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (clipboard->supportsSelection() && m_cursor.hasSelection())
        clipboard->setText(selectedPlainText(), QClipboard::Selection);
}

void VerticalTextArea::placeCursor(int position, QTextCursor::MoveMode mode)
{
    {
        const HeldTextDocument held(*m_document);
        m_cursor.setPosition(position, mode);
    }
    cursorMoved();
}

void VerticalTextArea::inputMethodEvent(QInputMethodEvent *event)
{
    m_preedit.clear();
    {
        const HeldTextDocument held(*m_document);
        if (!event->commitString().isEmpty() || event->replacementLength() > 0) {
            if (event->replacementLength() > 0) {
                const int start = std::clamp(m_cursor.position() + event->replacementStart(), 0,
                                             m_document->characterCount() - 1);
                const int end = std::clamp(start + event->replacementLength(), 0, m_document->characterCount() - 1);
                m_cursor.setPosition(start);
                m_cursor.setPosition(end, QTextCursor::KeepAnchor);
            }
            m_cursor.insertText(event->commitString());
        }
        if (!event->preeditString().isEmpty() && m_cursor.hasSelection())
            m_cursor.removeSelectedText();
    }
    m_preedit = event->preeditString();
    m_preeditCursor = int(m_preedit.size());
    for (const auto &a : event->attributes()) {
        if (a.type == QInputMethodEvent::Cursor)
            m_preeditCursor = std::clamp(a.start, 0, int(m_preedit.size()));
    }
    relayout();
    event->accept();
}

QVariant VerticalTextArea::inputMethodQuery(Qt::InputMethodQuery query) const
{
    // The text around the caret: its paragraph, or a window of a long one, cut between
    // surrogates never.
    const QTextBlock block = m_cursor.block();
    const int blockEnd = block.position() + block.length() - 1;
    int from = block.position(), to = blockEnd;
    if (to - from > kSurroundingText) {
        from = std::clamp(m_cursor.position() - kSurroundingText / 2, from, to - kSurroundingText);
        to = from + kSurroundingText;
        from += m_document->characterAt(from).isLowSurrogate() ? 1 : 0;
        to -= m_document->characterAt(to - 1).isHighSurrogate() ? 1 : 0;
    }
    switch (query) {
    case Qt::ImEnabled:
        return true;
    case Qt::ImCursorRectangle:
        return cursorRect();
    case Qt::ImFont:
        return font();
    case Qt::ImCursorPosition:
        return std::clamp(m_cursor.position() - from, 0, to - from);
    case Qt::ImAnchorPosition:
        return std::clamp(m_cursor.anchor() - from, 0, to - from);
    case Qt::ImAbsolutePosition:
        return m_cursor.position();
    case Qt::ImSurroundingText:
        return charactersIn(*m_document, from, to);
    case Qt::ImCurrentSelection:
        return m_cursor.selectedText();
    case Qt::ImHints:
        return int(Qt::ImhMultiLine);
    default:
        return QWidget::inputMethodQuery(query);
    }
}

} // namespace pinloft
