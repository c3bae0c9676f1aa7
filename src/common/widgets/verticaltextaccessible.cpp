/*
 * Gives Qt's accessibility layer a text interface for VerticalTextArea and sends events when its
 * text, caret or selection changes. Reads and caret commands from a screen reader go straight to
 * the area's document and cursor. In the other direction the area calls the tell functions, which
 * find the interface and let it compare the area with the text, caret and selection it last
 * recorded. That record is updated before an event goes out, and even while the area lacks the
 * focus, when no event is sent. Offsets are document positions throughout.
 */
#include "common/widgets/verticaltextaccessible.h"

#include "common/widgets/screenreaders.h"
#include "common/widgets/verticaltextarea.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace pinloft {

namespace {

// The plain text of document positions [from, to): a paragraph end reads as a line feed, as
// the document's plain text has it, so offsets stay the document's positions.
QString plainRange(QTextDocument &document, int from, int to)
{
    // The document counts its closing paragraph end as a character: an empty one has a
    // characterCount() of 1, so its length here is 0.
    const int length = document.characterCount() - 1;
    from = std::clamp(from, 0, length);
    // Clamped against the adjusted from, so a reversed range such as 5 to 2 comes out empty
    // instead of being read backwards.
    to = std::clamp(to, from, length);
    if (from == to)
        return {};
    QTextCursor reader(&document);
    reader.setPosition(from);
    reader.setPosition(to, QTextCursor::KeepAnchor);
    QString text = reader.selectedText();
    for (QChar &c : text) {
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator)
            c = u'\n';
        else if (c == QChar::Nbsp)
            c = u' ';
    }
    return text;
}

class VerticalTextAccessible : public QAccessibleWidget, public QAccessibleTextInterface
{
public:
    explicit VerticalTextAccessible(VerticalTextArea *area) : QAccessibleWidget(area, QAccessible::EditableText)
    {
        resync();
    }

    void *interface_cast(QAccessible::InterfaceType t) override
    {
        // The pointer leaves as void *, so the cast to the second base must happen here: that base
        // lies at another address than the object's first one.
        if (t == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return m_told;
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.editable = true;
        s.multiLine = true;
        s.selectableText = true;
        s.focusable = true;
        return s;
    }

    // QAccessibleTextInterface
    void selection(int selectionIndex, int *startOffset, int *endOffset) const override
    {
        const QTextCursor cursor = area()->textCursor();
        const bool any = selectionIndex == 0 && cursor.hasSelection();
        *startOffset = any ? cursor.selectionStart() : 0;
        *endOffset = any ? cursor.selectionEnd() : 0;
    }
    int selectionCount() const override { return area()->textCursor().hasSelection() ? 1 : 0; }
    void addSelection(int startOffset, int endOffset) override { setSelection(0, startOffset, endOffset); }
    void removeSelection(int selectionIndex) override
    {
        if (selectionIndex != 0)
            return;
        QTextCursor cursor = area()->textCursor();
        cursor.clearSelection();
        area()->setTextCursor(cursor);
    }
    void setSelection(int selectionIndex, int startOffset, int endOffset) override
    {
        if (selectionIndex != 0)
            return;
        QTextCursor cursor = area()->textCursor();
        // The start becomes the anchor and the end the caret, so offsets given in reverse leave
        // the caret at the front. setTextCursor then scrolls to the caret and reports the move
        // through caretMoved().
        cursor.setPosition(clamped(startOffset));
        cursor.setPosition(clamped(endOffset), QTextCursor::KeepAnchor);
        area()->setTextCursor(cursor);
    }
    int cursorPosition() const override { return area()->textCursor().position(); }
    void setCursorPosition(int position) override
    {
        QTextCursor cursor = area()->textCursor();
        cursor.setPosition(clamped(position));
        area()->setTextCursor(cursor);
    }
    QString text(int startOffset, int endOffset) const override
    {
        return plainRange(*area()->document(), startOffset, endOffset);
    }
    int characterCount() const override { return area()->document()->characterCount() - 1; }
    QRect characterRect(int offset) const override
    {
        // A position that is not laid out gives a null rectangle; it is passed on untranslated, as
        // moving it to the area's screen position would make it look like a real place.
        const QRect r = area()->characterRect(offset);
        return r.isNull() ? QRect() : r.translated(area()->mapToGlobal(QPoint(0, 0)));
    }
    int offsetAtPoint(const QPoint &point) const override
    {
        return area()->positionAtPoint(area()->mapFromGlobal(point));
    }
    // The area scrolls to follow its caret, so the caret is moved to the start of the substring;
    // this drops any selection.
    void scrollToSubstring(int startIndex, int) override { setCursorPosition(startIndex); }
    QString attributes(int, int *startOffset, int *endOffset) const override
    {
        *startOffset = 0;
        *endOffset = characterCount();
        return {};
    }

    // What changed is told with the text it removed, which the document no longer holds: the
    // text as last told is kept for that.
    void changed(int position, int removed, int added)
    {
        // A change of the whole document counts its closing paragraph end too.
        removed = std::min<qsizetype>(removed, std::max<qsizetype>(0, m_told.size() - position));
        // For "abc" replaced whole by "hello", counts of 4 and 6 are cut to 3 and 5, and the
        // length check below holds: 3 - 3 + 5 = 5.
        added = std::min(added, std::max(0, characterCount() - position));
        const QString inserted = text(position, position + added);
        QString gone;
        // The removed text can be cut from the record only if the record is the text just before
        // this change. An interface first created during the change already holds the new text:
        // after one character typed into five, 6 - 0 + 1 is not 6, so the record is read afresh
        // and only the insertion is told.
        if (m_told.size() - removed + added == characterCount() && position <= m_told.size()) {
            gone = m_told.mid(position, removed);
            m_told.replace(position, removed, inserted);
        } else {
            resync();
        }
        // A change of formats alone replaces characters by themselves; the text a card's editor
        // is loaded with is heard once the editor has the focus, not as typing.
        if (gone == inserted || !area()->hasFocus())
            return;
        // Removal goes first, so that both events can use the same position: the insertion's
        // offset counts in the text without the removed part.
        if (!gone.isEmpty()) {
            QAccessibleTextRemoveEvent event(this, position, gone);
            tellScreenReaders(event);
        }
        if (!inserted.isEmpty()) {
            QAccessibleTextInsertEvent event(this, position, inserted);
            tellScreenReaders(event);
        }
    }
    void replaced()
    {
        // Copied before resync() overwrites it, since the event carries both texts.
        const QString before = m_told;
        resync();
        if (before != m_told && area()->hasFocus()) {
            QAccessibleTextUpdateEvent event(this, 0, before, m_told);
            tellScreenReaders(event);
        }
    }
    void caretMoved()
    {
        const QTextCursor cursor = area()->textCursor();
        const int start = cursor.selectionStart(), end = cursor.selectionEnd();
        if (start != m_selectionStart || end != m_selectionEnd) {
            // The old selection counts too, so that clearing one is told: going from 2–5 to a bare
            // caret at 5 sends a selection event and no caret event. A bare caret going from 3 to
            // 4 sends just the caret event.
            const bool selecting = start != end || m_selectionStart != m_selectionEnd;
            m_selectionStart = start;
            m_selectionEnd = end;
            if (selecting && area()->hasFocus()) {
                QAccessibleTextSelectionEvent event(this, start, end);
                // The event by itself puts the caret at the selection's end, which is wrong for
                // one extended backwards.
                event.setCursorPosition(cursor.position());
                tellScreenReaders(event);
            }
        }
        if (cursor.position() != m_caret) {
            m_caret = cursor.position();
            if (!area()->hasFocus())
                return;
            QAccessibleTextCursorEvent event(this, m_caret);
            tellScreenReaders(event);
        }
    }

private:
    VerticalTextArea *area() const { return static_cast<VerticalTextArea *>(widget()); }
    int clamped(int position) const { return std::clamp(position, 0, characterCount()); }
    void resync()
    {
        m_told = text(0, characterCount());
        const QTextCursor cursor = area()->textCursor();
        m_caret = cursor.position();
        m_selectionStart = cursor.selectionStart();
        m_selectionEnd = cursor.selectionEnd();
    }

    QString m_told;
    int m_caret = 0;
    int m_selectionStart = 0;
    int m_selectionEnd = 0;
};

QAccessibleInterface *verticalTextFactory(const QString &, QObject *object)
{
    // Qt offers the factory objects of other classes as well; null leaves those to other
    // factories.
    auto *area = qobject_cast<VerticalTextArea *>(object);
    return area ? new VerticalTextAccessible(area) : nullptr;
}

// The area's interface, where screen readers listen.
VerticalTextAccessible *heard(VerticalTextArea &area)
{
    // Checked first, so that without a listener no interface is built and no copy of the text is
    // made.
    if (!screenReadersListen())
        return nullptr;
    return dynamic_cast<VerticalTextAccessible *>(QAccessible::queryAccessibleInterface(&area));
}

} // namespace

void installVerticalTextAccessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(verticalTextFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

void tellTextChanged(VerticalTextArea &area, int position, int removed, int added)
{
    if (VerticalTextAccessible *a = heard(area))
        a->changed(position, removed, added);
}

void tellTextReplaced(VerticalTextArea &area)
{
    if (VerticalTextAccessible *a = heard(area))
        a->replaced();
}

void tellCaretMoved(VerticalTextArea &area)
{
    if (VerticalTextAccessible *a = heard(area))
        a->caretMoved();
}

} // namespace pinloft
