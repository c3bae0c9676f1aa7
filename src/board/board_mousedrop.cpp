// A card released strictly inside another card: two text cards are joined into the one below,
// the dropped one going away, as one undo step.
#include "board/board.h"

#include "board/board_mouse_p.h"
#include "common/globals.h"
#include "document/attributedarchive.h"
#include "document/undojournal.h"

namespace pinloft {

namespace {

AttributedString attributedText(const ItemRecord &item)
{
    if (item.itemA)
        if (const std::optional<ArchivedText> text = DecodeNSData(*item.itemA, 0))
            return text->decoded;
    return AttributedString(item.item.value_or(QString()));
}

QString plainText(const ItemRecord &item)
{
    return item.item ? *item.item : attributedText(item).string();
}

PlistValue bytesOrNull(const std::optional<QByteArray> &bytes)
{
    return bytes ? PlistValue(*bytes) : PlistValue();
}

} // namespace

void Board::ItemIncludeDone(qint64 no, qint64 target)
{
    ItemRecord &dragged = page.pCItem[no];
    ItemRecord &into = page.pCItem[target];
    const QString draggedKind = dragged.kind.value_or(QString());
    const QString targetKind = into.kind.value_or(QString());
    if (draggedKind != cardkind::Text || targetKind != cardkind::Text)
        return;

    // Everything is read before anything changes.
    const QString joined = plainText(into) + gCR + plainText(dragged);
    const QByteArray joinedStyle = InitTextStyle2(joined, page.pStyleInit);
    const AttributedString below = attributedText(into);
    // The line end takes the attributes at the end of the text it follows.
    const QTextCharFormat endFormat = below.length() > 0 ? below.formatAt(below.length() - 1) : QTextCharFormat();
    const AttributedString joinedText =
        gAttrStringAddAttr(gAttrStringAddAttr(below, AttributedString(gCR, endFormat)), attributedText(dragged));
    const QByteArray joinedArchive = EncodeNSData(joinedText, 0);

    UndoRecord del;
    del.set(QStringLiteral("kind"), QStringLiteral("item"))
        .set(QStringLiteral("no"), no)
        .set(QStringLiteral("key"), QStringLiteral("del"))
        .set(QStringLiteral("before"), draggedKind)
        .set(QStringLiteral("after"), QString(cardkind::Deleted));
    // The plain text and its styled-text string travel with the attributed text, so undo
    // gives the card back all three.
    UndoRecord text;
    text.set(QStringLiteral("kind"), QStringLiteral("item"))
        .set(QStringLiteral("no"), target)
        .set(QStringLiteral("key"), QStringLiteral("textP"))
        .set(QStringLiteral("before"), bytesOrNull(into.itemA))
        .set(QStringLiteral("after"), joinedArchive)
        .set(QStringLiteral("beforeItem"), into.item.value_or(QString()))
        .set(QStringLiteral("afterItem"), joined)
        .set(QStringLiteral("beforeStyle"), into.style.value_or(QByteArray()))
        .set(QStringLiteral("afterStyle"), joinedStyle);
    // Nothing changes when the step cannot be recorded.
    if (!UndoPut(page, {del, text}))
        return;
    into.item = joined;
    into.style = joinedStyle;
    into.itemA = joinedArchive;
    dragged.kind = QString(cardkind::Deleted);
    dragged.selected = false;
    mouse.pCkind = 0;
    setPointer(PointerShape::Arrow);
    mouse.pObjMove = false;
}

} // namespace pinloft
