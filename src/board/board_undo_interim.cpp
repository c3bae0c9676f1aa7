// Minimal makers of objects and the origin shift, until the board's object operations land;
// they keep what the undo records and their replay rely on.
#include "board/board.h"

#include "board/boardprefs.h"
#include "document/attributedarchive.h"
#include "document/cardkinds.h"

namespace pinloft {

void Board::MakeItem(const UndoItemMake &v, bool undo)
{
    const QPoint scroll = m_view.scrollPosition();
    UndoItemMake made = v;
    made.x += scroll.x();
    made.y += scroll.y();

    ItemRecord item;
    const bool text = v.itemkind == cardkind::Text || v.itemkind == cardkind::Text2;
    item.kind = v.itemkind == cardkind::Text2 ? QString(cardkind::Text) : v.itemkind;
    item.gno = 0;
    item.x = made.x;
    item.y = made.y;
    item.w = v.w;
    item.h = v.h;
    item.frame = v.frame;
    item.bkclr = v.bkclr;
    item.selected = v.selected;
    item.locked = v.locked;
    item.uflg = v.uflg;
    item.effect = v.ef;
    if (v.ef)
        item.effStr = v.efs;
    item.item = v.st;
    if (text) {
        item.style = v.sy;
        if (!made.attr)
            made.attr = EncodeNSData(AttributedString(v.st), 0);
        item.itemA = made.attr;
    }
    if (v.itemkind == cardkind::Pict || v.itemkind == cardkind::PictFile || v.itemkind == cardkind::TbloFile) {
        if (!v.picture.isNull())
            item.pict = v.picture;
        item.scale = v.scale;
    }
    if (cardkind::isLink(v.itemkind))
        item.path = v.path;
    page.pCItem.append(item);
    ++page.pCIcnt;
    if (undo)
        MakeItemUndo(page.pCIcnt, made);
    fullRepaint();
    wChanged(true);
}

void Board::MakeFigure2(const UndoFigureMake &v, bool undo)
{
    FigureRecord figure;
    figure.kind = v.kind;
    figure.gno = 0;
    figure.x1 = v.x1;
    figure.y1 = v.y1;
    figure.x2 = v.x2;
    figure.y2 = v.y2;
    figure.pen = v.pen;
    figure.color = v.color;
    figure.selected = v.selected;
    figure.colorF = (v.kind == figurekind::Rect || v.kind == figurekind::Oval) ? v.colorF : qint64(-1);
    page.pDItem.append(figure);
    ++page.pDIcnt;
    if (undo)
        MakeFigure2Undo(page.pDIcnt, v);
    fullRepaint();
    wChanged(true);
}

} // namespace pinloft
