/*
 * Turns a palette entry into a drag text and, at the drop, back into an entry and a board card.
 * DragItemGen decides whether a press starts a drag, partDragText and partDragNumber write and
 * read the text, and partToItemRecord copies the entry's values into a card. Reading the text does
 * not check the number's range, so partForDrop has to run before the entry is used.
 */
#include "parts/partdrag.h"

#include "document/page/linkresolve.h"
#include "parts/clipset.h"
#include "parts/partentry.h"

#include <QFileInfo>

namespace pinloft {

QString partDragText(qint64 entryNumber)
{
    return QString::fromLatin1(kPartDragMarker) + u':' + QString::number(entryNumber);
}

std::optional<qint64> partDragNumber(const QString &text)
{
    if (!text.contains(QLatin1StringView(kPartDragMarker)))
        return std::nullopt;
    const QStringList fields = text.split(u':');
    if (fields.size() < 2)
        return std::nullopt;
    bool ok = false;
    const qint64 n = fields[1].trimmed().toLongLong(&ok);
    return ok ? std::optional(n) : std::nullopt;
}

std::optional<PartDrag> DragItemGen(const ClipSet &palette, qint64 pCsel, qint64 pScrY, qint64 x, qint64 y)
{
    // pCsel is a position in pCId, and the element there is the entry number; both lists are used
    // from index 1.
    if (pCsel < 1 || pCsel >= palette.pCId.size())
        return std::nullopt;
    const qint64 n = palette.pCId[pCsel];
    if (n < 1 || n >= palette.pCItem.size())
        return std::nullopt;
    const PartEntry &e = palette.pCItem[n];
    const qint64 left = partInt(e.Sx);
    // Sy does not include scrolling: an Sy of 200 with pScrY at 150 puts the cell's top at 50 on
    // the canvas.
    const qint64 top = partInt(e.Sy) - pScrY;
    if (x < left || x > left + palette.pSw || y < top || y > top + palette.pSh)
        return std::nullopt;
    return PartDrag{n, QRect(int(left), int(top), int(palette.pSw), int(palette.pSh))};
}

const PartEntry *partForDrop(const ClipSet &palette, qint64 entryNumber)
{
    // The returned pointer leads into pCItem, so it must not be kept across a change to that list.
    if (entryNumber < 1 || entryNumber > palette.pCIcnt || entryNumber >= palette.pCItem.size())
        return nullptr;
    const PartEntry &e = palette.pCItem[entryNumber];
    const QString kind = partKind(e);
    if (!partIsTextKind(kind) && !partHasPicture(kind) && !partIsLinkKind(kind))
        return nullptr;
    return &e;
}

bool partLinkTargetMissing(const PartEntry &part)
{
    if (!partIsLinkKind(partKind(part)))
        return false;
    const QString native = linkNativePath(partText(part.path));
    return native.isEmpty() || !QFileInfo::exists(native);
}

ItemRecord partToItemRecord(const PartEntry &part, qint64 x, qint64 y)
{
    const QString kind = partKind(part);
    ItemRecord r;
    r.kind = kind == u"text2" ? QStringLiteral("text") : kind;
    r.gno = 0;
    r.x = x;
    r.y = y;
    r.w = partInt(part.w);
    r.h = partInt(part.h);
    r.frame = partInt(part.frame);
    r.bkclr = partInt(part.bkclr);
    r.selected = partBool(part.selected);
    r.locked = partBool(part.locked);
    r.uflg = partInt(part.uflg);
    r.setEffect(partBool(part.effect));
    // The effect's settings text is carried over only when the effect is on.
    if (*r.effect())
        r.setEffStr(partText(part.effStr));
    if (partHasItemText(kind))
        r.item = partText(part.item);
    if (partIsTextKind(kind)) {
        r.setStyle(part.style);
        r.itemA = part.itemA;
    }
    if (partHasPicture(kind)) {
        r.scale = partInt(part.scale);
        if (part.pict && !part.pict->isNull())
            r.setPict(*part.pict); // shared: a picture never changes
    }
    if (partIsLinkKind(kind))
        r.path = partText(part.path);
    if (kind == u"textFile")
        r.enco = QStringLiteral("auto");
    return r;
}

} // namespace pinloft
