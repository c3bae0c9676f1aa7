#pragma once
// The board's in-place text editor: a text area that writes horizontally or vertically.
// Each instance keeps its own document, caret and layout; nothing is shared between editors.
#include "common/textchange.h"
#include "common/verticallayout.h"

#include <QKeySequence>
#include <QPointF>
#include <QTextCursor>
#include <QTextDocument>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace pinloft {

class VerticalTextArea : public QWidget
{
    Q_OBJECT
public:
    explicit VerticalTextArea(QWidget *parent = nullptr);
    ~VerticalTextArea() override;

    // 0 horizontal, 1 vertical; 2 vertical with half-width letters and digits full-width.
    void ToggleVtext(qint64 orientation);
    qint64 orientation() const { return m_layout.uflg(); }
    // Lines break at this length (across for horizontal writing, down for vertical) instead of
    // at the area's own size; 0 gives the area's size back.
    void setLineLength(qreal length);
    // The text as laid out for showing.
    const VerticalLayout &textLayout() const { return m_layout; }

    QTextDocument *document() { return m_document.get(); }
    // Shows and edits the document instead of the one before (a document made on another
    // thread must have been moved to this one); the caret goes to its start.
    void setDocument(std::unique_ptr<QTextDocument> document);
    // While the text to edit is still being made: the area paints nothing, so what lies
    // under it shows, and keeps the keys and input it takes; a click only keeps the focus.
    void holdInput();
    // Hands the document over to be changed elsewhere: meanwhile the area edits a blank one
    // and tells screen readers nothing, until it takes it back with takeEditedDocument.
    std::unique_ptr<QTextDocument> lendDocument();
    // Takes a document that is the one shown with the changes given made to it elsewhere (as
    // its contentsChange reported them), the caret's anchor and position where they left it:
    // told and signalled as if made here.
    void takeEditedDocument(std::unique_ptr<QTextDocument> document, int anchor, int position,
                            const std::vector<ContentsChange> &changes);
    // Hands the kept keys and input to the text, in order, and edits as usual from then on.
    void releaseInput();
    bool holdingInput() const { return m_holding; }
    void setPlainText(const QString &text);
    QString toPlainText() const { return m_document->toPlainText(); }
    // The most characters a paste may leave in the text; a paste past it is refused with a
    // word to the user. 0 sets no limit.
    void setMaxCharacters(qsizetype count) { m_maxCharacters = count; }
    // Asked first with each paste the area takes and the caret it goes at; a paste it takes
    // is not inserted here.
    using PasteTaker = std::function<bool(const QString &text, const QTextCursor &at)>;
    void setPasteTaker(PasteTaker taker) { m_pasteTaker = std::move(taker); }
    QTextCursor textCursor() const { return m_cursor; }
    void setTextCursor(const QTextCursor &cursor);
    // The caret rectangle in widget coordinates.
    QRect cursorRect() const;
    // The box of the character at a document position, in widget coordinates; null where that
    // part of the text is not laid out.
    QRect characterRect(int position) const;
    // The document position nearest a point of the widget.
    int positionAtPoint(const QPoint &point) const;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

public Q_SLOTS:
    // The Edit menu's clipboard commands while the area has the focus.
    void cut();
    void copy();
    void paste();

Q_SIGNALS:
    void textChanged();
    // The document's contentsChange, from whichever document the area edits.
    void contentsChange(int position, int removed, int added);

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void watchDocument();
    void keepStandardKey(QKeySequence::StandardKey key);
    void relayout();
    // Lays out the part of the text around position (the caret's, or one the caret is about
    // to move to), with the lines up to the caret.
    void relayoutAround(int position);
    // Whether the caret at position lies outside the lines laid out.
    bool outsideLayout(int position) const;
    void ensureCursorVisible();
    void cursorMoved();
    // The caret put at position (the anchor kept or not), and shown.
    void placeCursor(int position, QTextCursor::MoveMode mode);
    // The keys that edit or move; false for a key that is neither.
    bool editByKey(QKeyEvent *event);
    bool moveByKey(int key, QTextCursor::MoveMode mode);
    // One grapheme cluster on or back, or over a paragraph end.
    void stepCharacter(bool forward, QTextCursor::MoveMode mode);
    void moveToLine(int delta, QTextCursor::MoveMode mode);
    // The lines Page Up and Page Down move over: as many of the caret line's width as the view
    // shows across the lines.
    int linesPerPage() const;
    QPointF origin() const;
    int caretInLayout() const;
    // The furthest position of the layout the caret or selection reaches.
    int neededInLayout() const;
    int toLayout(int pos) const;
    int fromLayout(int pos) const;
    int positionAt(const QPointF &widgetPoint) const;
    QString selectedPlainText() const;
    // Puts text in place of the selection, unless it would pass the most characters.
    void insertPasted(const QString &text);
    // The middle button's paste of the primary selection at a point.
    void pasteSelectionAt(const QPointF &point);
    void offerSelection();
    // Drags the selection out as plain text, a copy wherever it is dropped.
    void dragSelection();

    std::unique_ptr<QTextDocument> m_document;
    QTextCursor m_cursor;
    VerticalLayout m_layout;
    QString m_preedit;
    int m_preeditCursor = 0;
    QPointF m_scroll; // how far the text is moved to keep the caret in view
    std::optional<QPoint> m_dragFrom; // a press on the selection, which a move drags away
    qreal m_lineLength = 0;
    bool m_relaying = false;
    bool m_changed = false; // the document reported a change its contentsChanged has yet to tell
    // The document positions the laid-out lines cover: a long text is laid out only around
    // the caret.
    int m_laidFrom = 0;
    int m_laidTo = 0;
    bool m_holding = false;
    bool m_lent = false; // the document shown is away being changed
    qsizetype m_maxCharacters = 0;
    PasteTaker m_pasteTaker;
    std::vector<std::unique_ptr<QEvent>> m_held;
};

} // namespace pinloft
