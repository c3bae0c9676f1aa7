// Text dragged out of the in-place editor and dropped onto the board: the selection leaves its
// card and becomes a new text card at the drop point, both changes one undo step.
#include "board/editor/boardeditor.h"
#include "board/boardview.h"
#include "board/undo/boardrecorder.h"
#include "document/page/page.h"

#include "board/editor/editortext.h"
#include "board/boardobjects_p.h"
#include "common/attributedstring.h"
#include "common/styledtextdocument.h"
#include "document/archive/attributedarchive.h"

#include <QTextDocument>

#include <algorithm>

namespace pinloft {

namespace {

// The part of a styled text from start, length characters, with its attributes.
AttributedString partOf(const AttributedString &text, qsizetype start, qsizetype length)
{
    AttributedString part;
    qsizetype runStart = 0;
    for (const AttributedString::Run &run : text.runs()) {
        const qsizetype from = std::max(start, runStart);
        const qsizetype to = std::min(start + length, runStart + run.length);
        if (from < to)
            part.append(text.string().mid(from, to - from), run.format);
        runStart += run.length;
    }
    return part;
}

} // namespace

UndoRecord cardTextRecord(qint64 no, const ItemRecord &card, const QByteArray &after, const QString &afterItem,
                          const QByteArray &afterStyle)
{
    UndoRecord r;
    r.set(QStringLiteral("kind"), QStringLiteral("item"))
        .set(QStringLiteral("no"), no)
        .set(QStringLiteral("key"), QStringLiteral("textP"))
        .set(QStringLiteral("before"), styledValue(card.itemA))
        .set(QStringLiteral("after"), after)
        .set(QStringLiteral("beforeItem"), card.item.value_or(QString()))
        .set(QStringLiteral("afterItem"), afterItem)
        .set(QStringLiteral("beforeStyle"), card.style().value_or(QByteArray()))
        .set(QStringLiteral("afterStyle"), afterStyle);
    return r;
}

void BoardEditor::MakeItemDropTcut(qint64 x, qint64 y)
{
    if (ed.pIno < 1 || !ed.pEdit || ed.pIno >= page().pCItem.size())
        return;
    // What was typed goes into the card first, as whenever the editing ends.
    EditFieldDone();
    const qint64 edited = ed.pIno;
    const AttributedString whole = gAttrStringGetPtr(m_view.editorDocument());
    const qsizetype length = whole.length();
    const qsizetype start = std::clamp<qsizetype>(m_view.editorSelectionStart(), 0, length);
    const qsizetype count = std::clamp<qsizetype>(m_view.editorSelectionLength(), 0, length - start);
    if (count == 0)
        return;
    const AttributedString dragged = partOf(whole, start, count);
    AttributedString rest = partOf(whole, 0, start);
    rest.append(partOf(whole, start + count, length - start - count));

    // The rest as the editor holds it gives the card's plain text and style runs, as a commit
    // of the editor would store them.
    const std::optional<QByteArray> wholeArchive = EncodeNSData(whole, 0);
    UndoEditorSetText(EncodeNSData(rest, 0));
    // A long rest is made apart: the card's texts below are read from it once in place.
    finishEditorText();
    const QTextDocument &editor = m_view.editorDocument();
    ItemRecord &card = page().pCItem[edited];
    const QString restItem = gAttrStringGetPtr(editor).string();
    const QByteArray restStyle = gStyleGet(editor);
    // All of the text gone: the card keeps the document's font, size and writing direction.
    const QByteArray restArchive = rest.length() > 0 ? EncodeNSData(gAttrStringGetPtr(editor), 0)
                                                     : cardStyledArchive(page(), QString(), card.uflg.value_or(0));
    UndoStep step{cardTextRecord(edited, card, restArchive, restItem, restStyle)};
    m_recorder.gatherMade();
    m_acts.makeTextCard(dragged.string(), x, y, EncodeNSData(dragged, 0));
    step += m_recorder.takeMade();
    ItemRecord &from = page().pCItem[edited];
    // When the step cannot be recorded the text stays in its card as well: nothing is lost.
    if (!m_recorder.recordOrRefuse(step)) {
        UndoEditorSetText(wholeArchive);
        return;
    }
    from.item = restItem;
    from.setStyle(restStyle);
    from.itemA = restArchive;
    from.selected = false;
    EditFieldDisable();
    m_acts.markChanged();
    m_acts.repaintAll();
    // The editing goes on in the new card.
    openEditorOnItem(page().pCIcnt, false);
}

} // namespace pinloft
