// The in-place text editor: opening it over a text card, recording every change the user
// makes in it, hiding it, and keeping it over its card.
#include "board/editor/boardeditor.h"
#include "board/boardview.h"
#include "board/undo/boardrecorder.h"
#include "document/page/page.h"
#include "board/boardshell.h"

#include "board/editor/editortext.h"
#include "common/conversions.h"
#include "common/docprefs.h"
#include "common/heldtextdocument.h"
#include "common/releaseonworker.h"
#include "common/trace.h"
#include "document/archive/attributedarchive.h"
#include "document/draw/drawtext.h"
#include "document/draw/fontface.h"
#include "document/undo/undojournal.h"

#include <QTextDocument>

#include <cmath>
#include <utility>

namespace pinloft {

BoardEditor::BoardEditor(const BoardContext &board)
    : BoardPart(board)
{
}

void BoardEditor::setEditorDocumentQuietly(std::unique_ptr<QTextDocument> document)
{
    if (ed.textAsEdited)
        releaseOnWorker(std::exchange(ed.textAsEdited, std::nullopt));
    useFaceNamesAsFamilies(*document, editorTextStyle().fontName);
    changeEditorQuietly([&](QTextDocument &) { m_view.setEditorDocument(std::move(document)); });
}

EditorTextStyle BoardEditor::editorTextStyle() const
{
    return {ed.richText, page().pPrefS[docprefS::FontName], pref(docpref::FontSize)};
}

void BoardEditor::InitEditField1(bool styled)
{
    ed.richText = styled;
    reportChanges(m_view.editorDocument());
    // The editor keeps no undo of its own: its edits go to the document's journal.
    m_view.editorDocument().setUndoRedoEnabled(false);
    m_view.editorChanged();
}

void BoardEditor::EditFieldGen(qint64 x, qint64 y, qint64 n, bool record)
{
    if (n < 1 || n >= page().pCItem.size())
        return;
    // An editor still waiting for its text gets it, with what was typed into it, first.
    finishEditorText();
    {
        // The text before may be a long card's, which takes frames to clear: an empty document
        // takes its place, and it goes on a worker.
        auto empty = std::make_unique<QTextDocument>();
        empty->setUndoRedoEnabled(false);
        empty->setDefaultFont(m_view.editorDocument().defaultFont());
        setEditorDocumentQuietly(std::move(empty));
    }
    reportChanges(m_view.editorDocument());
    const qint64 beforeX = ed.left;
    const qint64 beforeY = ed.top;
    ed.left = x + m_view.canvasRect().left();
    ed.top = kEditorParked;

    const ItemRecord &card = page().pCItem[n];
    ed.width = card.w.value_or(0);
    ed.height = card.h.value_or(0);
    ed.seeThrough = textCardSeeThrough(card);
    ed.background = ed.seeThrough ? QColor(Qt::transparent) : gClrItoC(pref(docpref::EditorBackground));
    ed.uflg = card.uflg.value_or(0);
    ed.lineLength = (ed.uflg == 0 ? ed.width : ed.height) - 2 * kCardTextInset;

    const EditorTextStyle style = editorTextStyle();
    // A long text is made on a worker: the editor opens at once, waiting for it, and the
    // card shows through meanwhile.
    const bool background = EditorTextLoad::isLong(card);
    ed.opening.start(card, style, background, [this] { finishEditorText(); });
    if (background)
        m_view.awaitEditorDocument();
    else
        finishEditorText();

    ed.pIno = n;
    ed.pEdit = true;
    ed.top = y;
    m_view.editorChanged();
    m_view.focusEditor();

    if (record) {
        UndoRecord r;
        r.set(QStringLiteral("kind"), QStringLiteral("item"))
            .set(QStringLiteral("no"), n)
            .set(QStringLiteral("key"), QStringLiteral("efSet"))
            .set(QStringLiteral("beforeX"), beforeX)
            .set(QStringLiteral("beforeY"), beforeY)
            .set(QStringLiteral("afterX"), ed.left)
            .set(QStringLiteral("afterY"), ed.top)
            .set(QStringLiteral("itemA"), styledValue(card.itemA))
            .set(QStringLiteral("item"), card.item.value_or(QString()))
            .set(QStringLiteral("style"), card.style().value_or(QByteArray()));
        UndoPut(page(), {r});
    }

    ed.pScrEF = QRectF(double(card.x.value_or(0)), double(card.y.value_or(0)), double(card.w.value_or(0)),
                       double(card.h.value_or(0)));
    EditFieldGenSbar(ed.uflg);
}

void BoardEditor::finishEditorText()
{
    std::optional<OpenedEditorText> opened = ed.opening.take();
    if (!opened)
        return;
    if (opened->paste) {
        finishPaste(std::move(*opened));
        return;
    }
    if (opened->replace) {
        finishReplace(std::move(*opened));
        return;
    }
    const EditorTextStyle style = editorTextStyle();
    const bool opening = opened->opening;
    // Made apart (on a worker, or an undo step's text), the editor's document takes the place
    // of the one before.
    const bool madeApart = opened->editor != nullptr;
    if (opened->editor) {
        setEditorDocumentQuietly(std::move(opened->editor));
    } else {
        // Held, the cursors that load the text leave Qt's paragraph layout alone, which would
        // itemize a long paragraph whole.
        changeEditorQuietly([&](QTextDocument &doc) {
            const HeldTextDocument held(doc);
            loadEditorText(doc, opened->stored, style);
        });
    }
    // Loaded the same way, the recorded copy reads as the editor does. An undo step's text
    // leaves what the card was read as when the editor opened.
    if (opening)
        ed.recorded.adopt(opened->source, style, std::move(opened->recorded), std::move(opened->form));
    else
        ed.recorded.replaceDocument(std::move(opened->recorded));
    // What the texts were made from goes on a worker: freeing a long text's runs takes frames.
    if (madeApart)
        releaseOnWorker(std::move(*opened));
    ed.pending.clear();
    // A commit reads again what changed since the card's text was read; an undo step's text
    // is not that text, so all of it counts as changed.
    ed.sinceLoad.clear(m_view.editorDocument().characterCount() - 1);
    if (!opening)
        ed.sinceLoad.changeAll();
    // Plain text opens with the caret at its beginning; styled text, and an undo step's text,
    // with the caret after it.
    {
        const HeldTextDocument held(m_view.editorDocument());
        const bool atEnd = ed.richText || !opening;
        m_view.setEditorSelection(atEnd ? m_view.editorDocument().characterCount() - 1 : 0, 0);
    }
    m_view.editorReady();
}

void BoardEditor::openEditorOnItem(qint64 n, bool record)
{
    if (n < 1 || n >= page().pCItem.size())
        return;
    const ItemRecord &card = page().pCItem[n];
    const QPoint scroll = m_view.scrollPosition();
    EditFieldGen(card.x.value_or(0) - scroll.x() - sheet.pOSXmin,
                 card.y.value_or(0) - scroll.y() - sheet.pOSYmin + m_view.canvasRect().top(), n, record);
}

qint64 BoardEditor::seeThroughCardEdited() const
{
    return ed.pEdit && ed.seeThrough && ed.top != kEditorParked ? ed.pIno : 0;
}

void BoardEditor::EditField1_ContentsChange(qint64 position, qint64 added)
{
    const qint64 length = m_view.editorDocument().characterCount() - 1;
    // A long text's runs take frames to free.
    if (ed.textAsEdited)
        releaseOnWorker(std::exchange(ed.textAsEdited, std::nullopt));
    ed.sinceLoad.add(position, added, length);
    if (ed.pTCenbl)
        return;
    ed.pending.add(position, added, length);
}

void BoardEditor::EditField1_TextChange()
{
    if (ed.pTCenbl || !ed.pEdit || ed.pending.isEmpty())
        return;
    QTextDocument *recorded = ed.recorded.document();
    if (!recorded)
        return;
    // The editor holds its own document while it tells of a change; the copy is held here, so
    // reading and replacing the change in a long paragraph costs what the change touched.
    const HeldTextDocument held(*recorded);
    const std::optional<TextChange> change = textChangeBetween(*recorded, m_view.editorDocument(), ed.pending);
    if (!change) {
        ed.pending.clear();
        return;
    }
    // A change that cannot be recorded stays pending: the next record takes it in.
    if (!recordEdit(change->at, EncodeNSData(change->before, 0), EncodeNSData(change->after, 0)))
        return;
    gAttrStringReplaceRange(*recorded, change->at, change->before.length(), change->after);
    ed.pending.clear();
}

bool BoardEditor::recordEdit(qint64 at, const QByteArray &before, const QByteArray &after)
{
    // What is typed is a change of the document before it reaches the card: Save is offered
    // (and stores it first), and closing asks about it.
    if (!m_acts.hasChanges())
        m_acts.markChanged();
    UndoRecord r;
    r.set(QStringLiteral("kind"), QStringLiteral("item"))
        .set(QStringLiteral("no"), ed.pIno)
        .set(QStringLiteral("key"), QStringLiteral("edit"))
        .set(QStringLiteral("at"), at)
        .set(QStringLiteral("before"), before)
        .set(QStringLiteral("after"), after);
    return bool(UndoPutOrRefuse(page(), {r}));
}

void BoardEditor::EditFieldDisable()
{
    finishEditorText();
    ed.top = kEditorParked;
    ed.height = 10;
    ed.pEdit = false;
    m_view.editorChanged();
    m_view.shell().focusBoardKeys();
}

void BoardEditor::EditFieldGenSbar(qint64 uflg)
{
    if (uflg == 0) {
        ed.width += 16;
        ed.verticalScroller = true;
    } else if (uflg == 1) {
        ed.height += 16;
        ed.horizontalScroller = true;
    } else {
        return;
    }
    m_view.editorChanged();
}

void BoardEditor::DrawCanvasSelectEF()
{
    if (!ed.pEdit)
        return;
    const QRect canvas = m_view.canvasRect();
    const QPoint scroll = m_view.scrollPosition();
    const double width = ed.pScrEF.width();
    const double height = ed.pScrEF.height();
    qint64 x = qint64(std::trunc(ed.pScrEF.x() - scroll.x() + canvas.left() - pref(docpref::MinX)));
    qint64 y = qint64(std::trunc(ed.pScrEF.y() - scroll.y() + canvas.top() - pref(docpref::MinY)));
    if (x < canvas.left())
        x = canvas.left();
    if (double(x) + width > canvas.left() + canvas.width())
        x = qint64(std::trunc(canvas.left() + canvas.width() - width));
    if (y < canvas.top())
        y = canvas.top();
    if (double(y) + height > canvas.top() + canvas.height())
        y = qint64(std::trunc(canvas.top() + canvas.height() - height));
    if (x == ed.left && y == ed.top)
        return;
    ed.left = x;
    ed.top = y;
    m_view.editorChanged();
}

void BoardEditor::UndoEditorSetText(const std::optional<QByteArray> &styledText)
{
    // The text goes into new documents, the editor's and the recorded copy (the next change
    // the user makes starts from what the editor shows now, so undoing it gives back this
    // text). A long text's are made on a worker while the window goes on: whatever reads the
    // editor meanwhile waits for them, and a text set after this one replaces it.
    if (ed.opening.startSet(styledText, editorTextStyle(), [this] { finishEditorText(); }))
        m_view.awaitEditorDocument();
    else
        finishEditorText();
}

void BoardEditor::UndoEditorReplace(qint64 at, const std::optional<QByteArray> &replaced,
                              const std::optional<QByteArray> &replacement)
{
    // Long texts are replaced on a worker while the window goes on.
    if (replaceApart(at, replaced, replacement))
        return;
    const AttributedString old = replaced ? archivedText(*replaced) : AttributedString();
    const AttributedString text = replacement ? archivedText(*replacement) : AttributedString();
    QTextDocument &editor = m_view.editorDocument();
    if (const HeldTextDocument held(editor); gAttrStringGetRange(editor, at, at + old.length()) != old)
        TRACE(QStringLiteral("undo: the editor's text at %1 is not what the step replaced").arg(at));
    changeEditorQuietly([&](QTextDocument &doc) { gAttrStringReplaceRange(doc, at, old.length(), text); });
    if (QTextDocument *recorded = ed.recorded.document(); recorded && ed.pending.isEmpty()) {
        gAttrStringReplaceRange(*recorded, at, old.length(), text);
        return;
    }
    // Changes were left unrecorded: the next change starts from what the editor shows now.
    gAttrStringSetPtr(ed.recorded.documentToSet(), gAttrStringGetPtr(editor));
    ed.pending.clear();
}

void BoardEditor::UndoEditorPlace(qint64 left, qint64 top, qint64 width, qint64 height)
{
    ed.left = left;
    ed.top = top;
    ed.width = width;
    ed.height = height;
    m_view.editorChanged();
}

void BoardEditor::UndoEditorReseat()
{
    m_view.editorChanged();
}

void BoardEditor::UndoEditorSetEditing(bool editing, qint64 n)
{
    ed.pEdit = editing;
    if (editing) {
        // Open again, it takes the keys as an editor opened by a double click does.
        ed.pIno = n;
        m_view.focusEditor();
    } else {
        m_view.shell().focusBoardKeys();
    }
}

void BoardEditor::closeEditor()
{
    if (!ed.pEdit)
        return;
    EditFieldDone();
    EditFieldDisable();
    // The canvas still holds the card's face from before the edit, drawn under the editor.
    m_acts.repaintAll();
}

void BoardEditor::selectAllInEditor()
{
    m_view.setEditorSelection(0, m_view.editorDocument().characterCount() - 1);
}

} // namespace pinloft
