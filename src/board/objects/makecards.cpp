// Making cards: the one maker every card comes from, new empty text cards and where cards
// from the menu go, and cards made from text and pictures with the document's defaults.
#include "board/objects/boardobjects.h"
#include "board/boardstate.h"
#include "board/boardview.h"
#include "board/editor/boardeditor.h"
#include "board/undo/boardrecorder.h"
#include "document/page/page.h"
#include "document/page/pagehost.h"
#include "board/boardobjects_p.h"

#include "common/attributedstring.h"
#include "common/docprefs.h"
#include "common/styledtext.h"
#include "document/archive/attributedarchive.h"
#include "document/model/cardkinds.h"
#include "document/model/recordbounds.h"

#include <algorithm>

namespace pinloft {

namespace {

bool isKindOf(const QString &kind, std::initializer_list<QLatin1StringView> kinds)
{
    return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

} // namespace

// Produces the encoded styled text for a card's itemA. Just the value 1 of uflg is passed on as 1;
// 0, 2 and anything else become 0.
QByteArray cardStyledArchive(const Page &page, const QString &text, qint64 uflg)
{
    const AttributedString styled =
        gAttrStringGenWithParam(text, page.pPrefS[docprefS::FontName], double(page.pPref[docpref::FontSize]),
                                Qt::black, 999, uflg == 1 ? 1 : 0);
    return EncodeNSData(styled, 0);
}

BoardObjects::BoardObjects(const BoardContext &board, BoardEditor &editor)
    : BoardPart(board), m_editor(editor)
{
}

bool BoardObjects::unbounded() const
{
    return pref(docpref::Paper) == docpref::PaperUnbounded;
}

// Called once a change is in the page. Paths that give up early must not reach it, or an untouched
// document would be marked as changed.
void BoardObjects::documentChanged()
{
    m_acts.repaintAll();
    m_acts.markChanged();
}

// The position is relative to the visible part of the board, and the scroll offset is added here,
// so callers must not add it. The card goes in after the last one, in group 0, and fields its kind
// does not use are left unset.
void BoardObjects::MakeItem(const QString &kind, qint64 x, qint64 y, qint64 w, qint64 h, qint64 frame, qint64 bkclr,
                     bool selected, bool locked, const QString &text, const QByteArray &style,
                     const Picture &picture, qint64 scale, const QString &path, bool effect, const QString &effStr,
                     qint64 uflg, bool withUndo, const std::optional<QByteArray> &itemA)
{
    const QPoint scroll = m_view.scrollPosition();
    // A card from a record of the clipboard, a drop or the palette stays within the document.
    x = recordbounds::coordinate(double(x) + scroll.x());
    // The sum is made in double, so a huge stored coordinate cannot overflow an integer before
    // recordbounds limits it. With the view scrolled down by 300, y 40 becomes 340.
    y = recordbounds::coordinate(double(y) + scroll.y());
    w = recordbounds::size(double(w));
    h = recordbounds::size(double(h));
    // Numbers start at 1: with no cards yet the new one is 1, and slot 0 stays unused.
    const qint64 n = page().pCIcnt + 1;

    ItemRecord item;
    item.kind = kind;
    item.gno = 0;
    item.frame = frame;
    item.bkclr = bkclr;
    item.x = x;
    item.y = y;
    item.w = w;
    item.h = h;
    item.selected = selected;
    item.locked = locked;
    item.uflg = uflg;
    item.setEffect(effect);
    if (effect)
        item.setEffStr(effStr);

    // Kept apart from the argument because the undo record below needs the style actually used,
    // not the empty one that may have been passed in.
    QByteArray styleStored = style;
    if (kind == cardkind::Text || kind == cardkind::Text2) {
        // A palette part ("text2") brings its styled-text string; a plain text gets the
        // document's font and size.
        if (kind == cardkind::Text && style.isEmpty())
            styleStored = InitTextStyle2(text, page().pStyleInit);
        item.item = text;
        item.setStyle(styleStored);
        // An archive supplied by the caller wins, which preserves its styling; otherwise one is
        // built in the document's font and size.
        item.itemA = itemA ? *itemA : cardStyledArchive(page(), text, uflg);
        // A "text2" part is stored as an ordinary text card. The undo record still keeps the kind
        // that was passed in.
        item.kind = QString(cardkind::Text);
    } else if (isKindOf(kind, {cardkind::TextFile, cardkind::Child, cardkind::WebFile, cardkind::MailFile,
                               cardkind::Binder})) {
        item.item = text;
    }
    if (kind == cardkind::TextFile)
        item.enco = QStringLiteral("auto");
    if (isKindOf(kind, {cardkind::Pict, cardkind::PictFile, cardkind::TbloFile})) {
        // A null picture leaves the field unset, which ItemSizeFit tests for; the scale is stored
        // either way.
        if (!picture.isNull())
            item.setPict(picture);
        item.scale = scale;
    }
    if (cardkind::isLink(kind))
        item.path = path;

    // Filled in before the card is moved into the list below, because it copies the picture, path
    // and archive out of it.
    UndoItemMake made;
    if (withUndo) {
        made.itemkind = kind;
        made.x = x, made.y = y, made.w = w, made.h = h;
        made.frame = frame, made.bkclr = bkclr;
        made.selected = selected, made.locked = locked;
        made.st = text;
        made.sy = styleStored;
        made.picture = item.pict().value_or(Picture());
        made.scale = scale;
        made.path = item.path.value_or(QString());
        made.ef = effect, made.efs = effStr;
        made.uflg = uflg;
        made.attr = item.itemA;
    }
    // The list needs n + 1 slots because slot 0 is unused: for card 4 a list of size 4 grows to 5.
    // A longer list is left as it is and slot 4 is overwritten.
    if (page().pCItem.size() <= n)
        page().pCItem.resize(n + 1);
    page().pCItem[n] = std::move(item);
    page().pCIcnt = n;
    // The recorder is called with the card already in place and the count raised.
    if (withUndo)
        m_recorder.recordItemMade(n, made);

    m_acts.growSheetToHold(x, y, x + w, y + h);
    documentChanged();
    // A pasted or dropped photograph's file takes seconds to encode for the save: begun now,
    // while the user goes on.
    if (kind == cardkind::Pict)
        picture.encodeAhead();
}

// Decides in two steps. Unless the follow flag is 1, the kind's own colour is used; otherwise
// FollowWindow chooses between the window's background and the document's.
qint64 BoardObjects::newItemBackground(int ownColour, int followFlag) const
{
    if (pref(followFlag) != 1)
        return pref(ownColour);
    return pref(docpref::FollowWindow) == 1 ? pref(docpref::WindowBackground)
                                                     : pref(docpref::DocumentBackground);
}

// Makes a card from an undo record. The stored archive is passed along, so a text card that has
// one keeps it rather than getting a rebuilt one.
void BoardObjects::MakeItem(const UndoItemMake &v, bool withUndo)
{
    MakeItem(v.itemkind, v.x, v.y, v.w, v.h, v.frame, v.bkclr, v.selected, v.locked, v.st, v.sy, v.picture, v.scale,
             v.path, v.ef, v.efs, v.uflg, withUndo, v.attr);
}

// Two coordinate pairs are in play. The card gets px and py, shifted by the sheet's origin when
// unbounded, while the editing field gets the unshifted x and y plus the canvas top. With pOSXmin
// at -100, x 30 sends the card to -70 before scrolling, but the field stays at 30.
void BoardObjects::MakeItemNew(qint64 x, qint64 y)
{
    qint64 px = x, py = y;
    if (unbounded()) {
        px += sheet.pOSXmin;
        py += sheet.pOSYmin;
    }
    MakeItem(QString(cardkind::Text), px, py, pref(docpref::NewItemWidth), pref(docpref::NewItemHeight),
             pref(docpref::NewItemFrame),
             newItemBackground(docpref::TextItemBackground, docpref::TextItemFollowsDocument),
             false, false, QString(), QByteArray(), QImage(), 0, QString(), false, QString(), 0, true, std::nullopt);
    // Checks that the last card really is a text card before the editing field is opened on its
    // number.
    if (page().pCIcnt > 0 && page().pCItem[page().pCIcnt].kind == QString(cardkind::Text))
        m_editor.EditFieldGen(x, y + m_view.canvasRect().top(), page().pCIcnt, true);
}

// Steps the position for the next new card. A negative pSgX means that none has been given out
// yet, and the first call starts at the document's initial position.
void BoardObjects::DocNewPos()
{
    if (st.pSgX < 0) {
        st.pSgX = pref(docpref::NewItemX);
        st.pSgY = pref(docpref::NewItemY);
        return;
    }
    st.pSgX += pref(docpref::NewItemStepX);
    // Goes back to the start when the card would cross the sheet's right edge. With a start of 20,
    // a step of 30, a width of 200 and a sheet of 500, x runs up to 290, as 320 + 200 is over 500,
    // and then returns to 20.
    if (st.pSgX + pref(docpref::NewItemWidth) > pref(docpref::SheetWidth))
        st.pSgX = pref(docpref::NewItemX);
    // The vertical step wraps by itself, so x and y can return to the start on different calls.
    st.pSgY += pref(docpref::NewItemStepY);
    if (st.pSgY + pref(docpref::NewItemHeight) > pref(docpref::SheetHeight))
        st.pSgY = pref(docpref::NewItemY);
}

// The archive is handed on untouched; without one, MakeItem builds it from the text.
void BoardObjects::MakeItemText(const QString &text, qint64 x, qint64 y, bool withUndo,
                         const std::optional<QByteArray> &itemA)
{
    MakeItem(QString(cardkind::Text), x, y, pref(docpref::NewItemWidth), pref(docpref::NewItemHeight),
             pref(docpref::NewItemFrame), newItemBackground(docpref::TextItemBackground, docpref::TextItemFollowsDocument),
             false, false, text, QByteArray(), QImage(), 0, QString(), false, QString(), 0, withUndo, itemA);
}

// Sized like a picture link: the picture's own size at scale 100, but at least the document's
// minimum.
void BoardObjects::MakeItemPict(const Picture &picture, qint64 x, qint64 y)
{
    MakeItem(QString(cardkind::Pict), x, y, std::max<qint64>(picture.width(), pref(docpref::MinObjectWidth)),
             std::max<qint64>(picture.height(), pref(docpref::MinObjectHeight)), pref(docpref::NewItemFrame),
             newItemBackground(docpref::PictureItemBackground, docpref::PictureItemFollowsDocument),
             false, false, QString(), QByteArray(), picture, 100, QString(), false, QString(), 0, true, std::nullopt);
}

// Makes one run that covers the whole text, so the result has a single font and size throughout.
// MakeItem uses it for plain text that comes without a style, LinkExpandText for a link that
// becomes a text card.
QByteArray BoardObjects::InitTextStyle2(const QString &text, const QString &style) const
{
    // The style has never changed the result; the text takes the document's font and size.
    Q_UNUSED(style);
    StyleRun run;
    run.size = double(pref(docpref::FontSize));
    run.font = page().pPrefS[docprefS::FontName];
    run.text = text;
    return gStyleGet(StyledText{{run}});
}

} // namespace pinloft
