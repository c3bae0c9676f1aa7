// Item and figure making as the clipboard needs it, until the board's own makers land.
#include "board/board.h"

#include "board/boardprefs.h"
#include "common/attributedstring.h"
#include "document/attributedarchive.h"
#include "document/undojournal.h"

namespace pinloft {

// Fills a local record first, then writes the undo step, and only then touches the page. The
// position is given in canvas coordinates; width and height are taken as they are.
void Board::MakeItem(const QString &kind, qint64 x, qint64 y, qint64 w, qint64 h, qint64 frame, qint64 bkclr,
                     bool selected, bool locked, const QString &text, const QByteArray &style,
                     const std::optional<QImage> &picture, qint64 scale, const QString &path, bool effect,
                     const QString &effStr, qint64 uflg, bool withUndo, const std::optional<QByteArray> &attr)
{
    // From here on x and y include the scroll position, both in the record and in the undo step.
    const QPoint scroll = m_view.scrollPosition();
    x += scroll.x();
    y += scroll.y();
    ItemRecord r;
    // "text2" is stored as an ordinary text card; the undo step below keeps the kind as it was
    // passed.
    r.kind = kind == QLatin1String("text2") ? QStringLiteral("text") : kind;
    r.gno = 0;
    r.frame = frame;
    r.bkclr = bkclr;
    r.x = x;
    r.y = y;
    r.w = w;
    r.h = h;
    r.selected = selected;
    r.locked = locked;
    r.uflg = uflg;
    r.effect = effect;
    if (effect)
        r.effStr = effStr;
    const bool textCard = *r.kind == QLatin1String("text");
    if (textCard) {
        r.style = style;
        // A given archive is used unchanged. Without one, the styled text is generated from the
        // plain text with the document's font name and size.
        r.itemA = attr ? *attr
                       : attributedArchive(gAttrStringGenWithParam(text, page.pPrefS[docprefS::FontName],
                                                                   double(pref(docpref::FontSize)), Qt::black,
                                                                   999, uflg == 1 ? 1 : 0));
        // The plain text is taken from the archive so that both agree; text is the fallback when
        // the archive yields none.
        r.item = attr ? attributedPlainText(*attr).value_or(text) : text;
    } else if (kind == QLatin1String("textFile") || kind == QLatin1String("child")
               || kind == QLatin1String("webFile") || kind == QLatin1String("mailFile")
               || kind == QLatin1String("binder")) {
        r.item = text;
        if (kind == QLatin1String("textFile"))
            r.enco = QStringLiteral("auto");
    }
    // These kinds carry a picture and its scale. The picture may still be absent, as the parameter
    // is optional.
    const bool pictureKind = kind == QLatin1String("pict") || kind == QLatin1String("pictFile")
                             || kind == QLatin1String("tbloFile");
    if (pictureKind) {
        r.pict = picture;
        r.scale = scale;
    }
    // A path is kept for "pictFile" and "tbloFile" and for the kinds given an item above, such as
    // "child" or "binder". A "pict" or text card stores none, even if the caller passes one.
    const bool linkKind = (pictureKind && kind != QLatin1String("pict")) || (r.item && !textCard);
    if (linkKind)
        r.path = path;

    // Numbers start at 1 and the new card takes the one after the last; deleted cards keep theirs,
    // being only marked "del".
    const qint64 n = page.pCIcnt + 1;
    if (withUndo) {
        // Holds every argument needed to make the card again. The archive is the one just built,
        // so a redo does not depend on the font settings of that moment.
        UndoRecord u;
        u.set(QStringLiteral("kind"), QStringLiteral("item"))
            .set(QStringLiteral("no"), n)
            .set(QStringLiteral("key"), QStringLiteral("makeItem"))
            .set(QStringLiteral("itemkind"), kind)
            .set(QStringLiteral("x"), x)
            .set(QStringLiteral("y"), y)
            .set(QStringLiteral("w"), w)
            .set(QStringLiteral("h"), h)
            .set(QStringLiteral("frame"), frame)
            .set(QStringLiteral("bkclr"), bkclr)
            .set(QStringLiteral("selected"), selected)
            .set(QStringLiteral("locked"), locked)
            .set(QStringLiteral("st"), text)
            .set(QStringLiteral("sy"), style)
            .set(QStringLiteral("scale"), scale)
            .set(QStringLiteral("path"), path)
            .set(QStringLiteral("ef"), effect)
            .set(QStringLiteral("efs"), effStr)
            .set(QStringLiteral("uflg"), uflg)
            .set(QStringLiteral("attr"), r.itemA ? PlistValue(*r.itemA) : PlistValue());
        if (picture)
            u.setPicture(QStringLiteral("p"), *picture);
        // If the step cannot be written, the card is not made: the page is still untouched here,
        // so no change exists without its undo step.
        if (!UndoPut(page, {u}))
            return;
    }
    // Grows the list until index n exists: with n = 5 and a list of 5 entries, one is appended. A
    // slot already there is overwritten.
    while (page.pCItem.size() <= n)
        page.pCItem.append(ItemRecord{});
    page.pCItem[n] = r;
    page.pCIcnt = n;
    m_view.requestPaint(1);
    wChanged(true);
}

// The counterpart of MakeItem for figures, with the same order of undo step first and page second.
// The end points are stored as given, without adding the scroll position.
void Board::MakeFigure2(const QString &kind, qint64 pen, qint64 color, qint64 colorF, qint64 x1, qint64 y1,
                        qint64 x2, qint64 y2, bool selected, bool withUndo)
{
    FigureRecord f;
    f.kind = kind;
    f.gno = 0;
    f.pen = pen;
    f.color = color;
    // Only "rect" and "oval" keep the fill colour given; other kinds get -1, and the undo step
    // records that value.
    f.colorF = kind == QLatin1String("rect") || kind == QLatin1String("oval") ? colorF : -1;
    f.x1 = x1;
    f.y1 = y1;
    f.x2 = x2;
    f.y2 = y2;
    f.selected = selected;
    const qint64 n = page.pDIcnt + 1;
    if (withUndo) {
        UndoRecord u;
        u.set(QStringLiteral("kind"), QStringLiteral("fig"))
            .set(QStringLiteral("no"), n)
            .set(QStringLiteral("key"), QStringLiteral("makeFig"))
            .set(QStringLiteral("figkind"), kind)
            .set(QStringLiteral("pen"), pen)
            .set(QStringLiteral("color"), color)
            .set(QStringLiteral("colorF"), *f.colorF)
            .set(QStringLiteral("x1"), x1)
            .set(QStringLiteral("y1"), y1)
            .set(QStringLiteral("x2"), x2)
            .set(QStringLiteral("y2"), y2)
            .set(QStringLiteral("selected"), selected);
        // As with cards, a step that cannot be written leaves the page as it was.
        if (!UndoPut(page, {u}))
            return;
    }
    while (page.pDItem.size() <= n)
        page.pDItem.append(FigureRecord{});
    page.pDItem[n] = f;
    page.pDIcnt = n;
    m_view.requestPaint(1);
    wChanged(true);
}

void Board::UndoRedoMakeItem(const UndoItemMake &v)
{
    // The recorded position already includes the scroll of its time, and MakeItem adds the current
    // one, so it is subtracted first. A recorded x of 250 with a scroll of 40 is passed as 210 and
    // ends up as 250 again.
    const QPoint scroll = m_view.scrollPosition();
    // A null picture is passed as no picture. The false before the archive turns recording off, so
    // replaying a step does not write a new one.
    MakeItem(v.itemkind, v.x - scroll.x(), v.y - scroll.y(), v.w, v.h, v.frame, v.bkclr, v.selected, v.locked,
             v.st, v.sy, v.picture.isNull() ? std::nullopt : std::optional<QImage>(v.picture), v.scale, v.path,
             v.ef, v.efs, v.uflg, false, v.attr);
}

void Board::MakeFigure2Redo(const UndoFigureMake &v)
{
    // No scroll correction is needed, because MakeFigure2 adds none. The last argument keeps the
    // replay out of the undo journal.
    MakeFigure2(v.kind, v.pen, v.color, v.colorF, v.x1, v.y1, v.x2, v.y2, v.selected, false);
}

} // namespace pinloft
