// The board and the parts palette: copying an item into the palette with its thumbnail,
// pasting the palette's current part, and the drops that bring parts or board object records
// onto the canvas.
#include "board/clipboard/boardclipboard.h"
#include "board/boardstate.h"
#include "board/boardview.h"
#include "board/editor/boardeditor.h"
#include "board/objects/boardobjects.h"
#include "board/undo/boardrecorder.h"
#include "document/page/page.h"
#include "document/page/pagehost.h"

#include "board/boardrecord.h"
#include "board/boardshell.h"
#include "common/cautiondlg.h"
#include "common/docprefs.h"
#include "document/archive/attributedarchive.h"
#include "document/page/drawpage.h"
#include "document/draw/drawtext.h"
#include "document/page/linkresolve.h"
#include "document/draw/partthumb.h"

#include <QFileInfo>

#include <cmath>

namespace pinloft {

namespace {

qint64 partInteger(const PlistValue &value)
{
    switch (value.type()) {
    case PlistValue::Type::Integer:
        return value.toInteger();
    case PlistValue::Type::Boolean:
        return value.toBool() ? 1 : 0;
    case PlistValue::Type::Real: {
        const double v = std::trunc(value.toReal());
        return std::abs(v) < 9.0e18 ? qint64(v) : 0;
    }
    default:
        return recordInteger(partText(value));
    }
}

bool isPartKind(const QString &kind)
{
    return kind == QLatin1String("text2") || isItemKind(kind);
}

// The values a card is made with from a part, at (x, y). Optional values ("effect", "effStr",
// "uflg") are taken when the part has them. A styled part's text comes from its styled text
// when its styled-text string is empty, as parts copied from a board hold it.
UndoItemMake itemFromPart(const PartEntry &part, qint64 x, qint64 y)
{
    UndoItemMake v;
    v.itemkind = partText(part.kind);
    v.x = x;
    v.y = y;
    v.w = partInteger(part.w);
    v.h = partInteger(part.h);
    v.frame = partInteger(part.frame);
    v.bkclr = partInteger(part.bkclr);
    v.locked = partBool(part.locked);
    v.ef = !part.effect.isNull() && partBool(part.effect);
    v.efs = v.ef ? partText(part.effStr) : QString();
    v.uflg = partInteger(part.uflg);
    const QString &kind = v.itemkind;
    const bool textPart = kind == QLatin1String("text") || kind == QLatin1String("text2");
    if (textPart) {
        v.st = partText(part.item);
        v.sy = part.style.value_or(QByteArray());
        if (kind == QLatin1String("text2") && part.itemA) {
            v.attr = part.itemA;
            if (v.st.isEmpty())
                v.st = attributedPlainText(*part.itemA).value_or(QString());
        }
        v.itemkind = QStringLiteral("text");
    } else if (!gIsPictureLinkKind(kind) && kind != QLatin1String("pict")) {
        v.st = partText(part.item);
    }
    if (kind == QLatin1String("pict") || gIsPictureLinkKind(kind)) {
        if (part.pict)
            v.picture = *part.pict;
        v.scale = partInteger(part.scale);
    }
    if (gIsLinkKind(kind))
        v.path = partText(part.path);
    return v;
}

} // namespace

BoardClipboard::BoardClipboard(const BoardContext &board, BoardEditor &editor, BoardObjects &objects)
    : BoardPart(board), m_editor(editor), m_objects(objects)
{
}

QImage BoardClipboard::PartsCopyTN2(qint64 n) const
{
    const ItemRecord &item = page().pCItem[n];
    // The thumbnail is 40 x 30: the picture is decoded no larger than a few times that.
    const QImage source = item.pict() ? item.pict()->scaled(QSize(160, 120)) : DrawCanvasTN(drawDocOf(page(), KeptDrawing::Used), n);
    return partThumbnail(source, item.w.value_or(0), item.h.value_or(0));
}

void BoardClipboard::PartsCopy()
{
    const qint64 n = ClipboardPutI();
    if (n == 0)
        return;
    const ItemRecord &item = page().pCItem[n];
    const QString kind = item.kind.value_or(QString());
    if (!isItemKind(kind))
        return;
    PartEntry e;
    e.kind = kind == QLatin1String("text") ? QStringLiteral("text2") : kind;
    e.x = item.x.value_or(0);
    e.y = item.y.value_or(0);
    e.w = item.w.value_or(0);
    e.h = item.h.value_or(0);
    e.frame = item.frame.value_or(0);
    e.bkclr = item.bkclr.value_or(0);
    e.locked = item.locked.value_or(false);
    e.selected = false;
    e.effect = false;
    e.effStr = QString();
    e.uflg = item.uflg.value_or(0);
    const QImage thumb = PartsCopyTN2(n);
    if (thumb.isNull())
        gCautionDlg1(m_view.shell().dialogParent(), QStringLiteral("サムネイル画像が生成できません。"), QString());
    else
        e.thumb = thumb;
    if (kind == QLatin1String("text")) {
        // The palette keeps its own copy of the styled text.
        e.item = QString();
        e.style = QByteArray();
        e.itemA = item.itemA ? *item.itemA
                             : attributedArchive(gAttrStringGenFromText(item.item.value_or(QString())));
    } else if (kind == QLatin1String("pict") || gIsPictureLinkKind(kind)) {
        e.pict = item.pict();
        e.scale = item.scale.value_or(100);
    } else {
        e.item = item.item.value_or(QString());
    }
    if (gIsLinkKind(kind))
        e.path = item.path.value_or(QString());
    m_view.shell().partsAdd(e);
}

void BoardClipboard::PartsPaste()
{
    const std::optional<PartEntry> part = m_view.shell().partsCurrent();
    if (!part || !isPartKind(partText(part->kind)))
        return;
    m_objects.MakeItem(itemFromPart(*part, partInteger(part->x), partInteger(part->y)), true);
}

QPoint BoardClipboard::dropViewPosition(const QPoint &drop) const
{
    QPoint p(drop.x(), drop.y() - m_view.canvasRect().top());
    if (pref(docpref::Paper) == docpref::PaperUnbounded)
        p += QPoint(int(pref(docpref::MinX)), int(pref(docpref::MinY)));
    return p;
}

void BoardClipboard::MakeItemDropFennik(qint64 entry, qint64 x, qint64 y)
{
    const std::optional<PartEntry> part = m_view.shell().partsEntry(entry);
    if (!part || !isPartKind(partText(part->kind)))
        return;
    // The palette marks the entry it drags as selected; the card arrives unselected, as the
    // board's selection (which the drop leaves alone) says.
    UndoItemMake v = itemFromPart(*part, x, y);
    if (gIsLinkKind(v.itemkind)) {
        // A link shows its target as it is now; a missing target is said once and the card
        // keeps what the part holds.
        const QString target = linkNativePath(v.path);
        if (target.isEmpty() || !QFileInfo::exists(target)) {
            gCautionDlg1(m_view.shell().dialogParent(), QStringLiteral("リンク先が見つかりません。"),
                         QStringLiteral("アイテムの設定で、リンク先を変更して下さい。"));
        } else if (gIsPictureLinkKind(v.itemkind)) {
            const Picture picture = linkTargetPicture(v.itemkind, target);
            if (!picture.isNull())
                v.picture = picture;
        } else {
            v.st = linkTargetText(v.itemkind, target);
        }
    }
    m_objects.MakeItem(v, true);
}

void BoardClipboard::MakeItemDropRecord(const QString &record, const QString &text, const QByteArray &style,
                               const std::optional<Picture> &picture, const std::optional<QByteArray> &styledText,
                               qint64 x, qint64 y)
{
    // The object's top-left corner lands on the drop point, whichever layout the record has.
    const BoardObjectMake placed = boardObjectFromRecord(record, text, style, picture, 0, 0);
    qint64 left = 0, top = 0;
    if (placed.item) {
        left = placed.item->x;
        top = placed.item->y;
    } else if (placed.figure) {
        // Figures are stored as given; the scroll position is theirs to add.
        const QPoint scroll = m_view.scrollPosition();
        left = std::min(placed.figure->x1, placed.figure->x2) - scroll.x();
        top = std::min(placed.figure->y1, placed.figure->y2) - scroll.y();
    } else {
        refuseBoardRecord(m_view.shell().dialogParent());
        return;
    }
    ClipboardGet(record, text, style, picture, x - left, y - top, styledText);
}

} // namespace pinloft

namespace pinloft {


void BoardClipboard::MakeItemDropParts(const BoardDragItem &item, const QString &type, qint64 x, qint64 y)
{
    const std::optional<QByteArray> &record = type == u"plfz" ? item.plfz : item.plf2;
    if (!record)
        return;
    std::optional<Picture> picture;
    if (!item.picture.isNull())
        picture = item.picture;
    MakeItemDropRecord(QString::fromUtf8(*record), item.text, item.styl.value_or(QByteArray()), picture, std::nullopt,
                       x, y);
}

} // namespace pinloft
