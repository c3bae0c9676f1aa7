// A card released strictly inside another card: two text cards are joined into the one below,
// the dropped one going away, as one undo step; any card dropped onto a child card moves into
// the child's board, made there by that board and deleted here as one step of this board.
#include "board/board.h"

#include "board/boardobjects_p.h"
#include "board/boardshell.h"
#include "common/appsettings.h"
#include "common/filenames.h"
#include "common/globals.h"
#include "document/archive/attributedarchive.h"
#include "document/model/cardkinds.h"
#include "document/page/linkresolve.h"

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

// Makes the card's likeness on the receiving board at (x, y) with that board's makers, which
// record the making in its own journal. False when that board has no new card afterwards (an
// unreadable file, a kind no maker takes).
bool makeOnBoard(Board &dest, const ItemRecord &card, qint64 x, qint64 y)
{
    const QString kind = card.kind.value_or(QString());
    const QString file = linkNativePath(card.path.value_or(QString()));
    const qint64 before = dest.page().pCIcnt;
    if (kind == cardkind::Text) {
        dest.objects().MakeItemText(plainText(card), x, y, true, card.itemA);
    } else if (kind == cardkind::Pict) {
        dest.objects().MakeItemPict(card.pict().value_or(QImage()), x, y);
    } else if (cardkind::isLink(kind) && file.isEmpty()) {
        return false;
    } else if (kind == cardkind::TextFile) {
        dest.objects().MakeItemTextF(file, x, y);
    } else if (kind == cardkind::WebFile || kind == cardkind::MailFile) {
        dest.objects().MakeItemAddress(kind, file, card.item.value_or(QString()), x, y);
    } else if (kind == cardkind::PictFile) {
        dest.objects().MakeItemPictF(file, x, y);
    } else if (kind == cardkind::TbloFile) {
        dest.objects().MakeItemTbloF(file, x, y);
    } else if (kind == cardkind::Child) {
        dest.objects().MakeItemChildF(file, x, y);
    } else if (kind == cardkind::Binder) {
        dest.objects().MakeItemBinderF(file, x, y);
    }
    return dest.page().pCIcnt > before;
}

} // namespace

bool Board::ItemIncludeDone(qint64 no, qint64 target)
{
    const ItemRecord &dragged = m_page.pCItem[no];
    const ItemRecord &into = m_page.pCItem[target];
    const QString draggedKind = dragged.kind.value_or(QString());
    const QString targetKind = into.kind.value_or(QString());
    if (draggedKind == cardkind::Text && targetKind == cardkind::Text)
        return joinCards(no, target);
    if (targetKind == cardkind::Child)
        return moveIntoChild(no, target);
    return false;
}

bool Board::joinCards(qint64 no, qint64 target)
{
    ItemRecord &dragged = m_page.pCItem[no];
    ItemRecord &into = m_page.pCItem[target];
    const QString draggedKind = dragged.kind.value_or(QString());

    // Everything is read before anything changes.
    const QString joined = plainText(into) + gCR + plainText(dragged);
    const QByteArray joinedStyle = m_objects.InitTextStyle2(joined, m_page.pStyleInit);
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
    const UndoRecord text = cardTextRecord(target, into, joinedArchive, joined, joinedStyle);
    // Nothing changes when the step cannot be recorded.
    if (!m_recorder.recordOrRefuse({del, text}))
        return false;
    into.item = joined;
    into.setStyle(joinedStyle);
    into.itemA = joinedArchive;
    dragged.kind = QString(cardkind::Deleted);
    dragged.selected = false;
    return true;
}

bool Board::moveIntoChild(qint64 no, qint64 target)
{
    const QString childPath = linkNativePath(m_page.pCItem[target].path.value_or(QString()));
    if (childPath.isEmpty())
        return false;
    BoardShell &shell = m_view.shell();
    Board *dest = shell.GetDestBoard(childPath);
    // The card goes only into the child's own board: never into this board again, and not
    // into whatever tab is in front when the child could not be opened.
    if (!dest || dest == this || !gSameFile(dest->page().pDoc, childPath)) {
        if (dest != this)
            shell.showBoard(*this);
        return false;
    }
    // Where the board's own new-card command would put its next card.
    dest->objects().DocNewPos();
    qint64 x = dest->state().pSgX, y = dest->state().pSgY;
    if (dest->sheet().unbounded()) {
        x += dest->sheet().state().pOSXmin;
        y += dest->sheet().state().pOSYmin;
    }
    const bool made = makeOnBoard(*dest, m_page.pCItem[no], x, y);
    if (gAppSettings().gPref[pref::ChildDropFront] == 0)
        shell.showBoard(*this);
    // A card the child board did not take stays here.
    if (!made)
        return false;

    ItemRecord &dragged = m_page.pCItem[no];
    UndoRecord del;
    del.set(QStringLiteral("kind"), QStringLiteral("item"))
        .set(QStringLiteral("no"), no)
        .set(QStringLiteral("key"), QStringLiteral("del"))
        .set(QStringLiteral("before"), dragged.kind.value_or(QString()))
        .set(QStringLiteral("after"), QString(cardkind::Deleted));
    // Without its step the card stays here too: the child holds a copy, nothing is lost.
    if (!m_recorder.recordOrRefuse({del}))
        return false;
    dragged.kind = QString(cardkind::Deleted);
    dragged.selected = false;
    return true;
}

} // namespace pinloft
