/*
 * Paints the text faces of cards, either straight onto a pass's painter or into a picture of the
 * card's own size. Both routes end in paintPlainCard or paintStyledCard, which look for a finished
 * picture first, then a kept text layout, and lay the text out only when neither serves. A freshly
 * painted face is offered to doc.cache, so that a later pass can stop earlier. Without a cache the
 * text is laid out and painted on each call. The pass's drawers add the card's frame after the
 * face, while the picture makers leave it out.
 */
#include "document/draw/drawtext.h"

#include "common/conversions.h"
#include "document/draw/drawcache.h"
#include "document/draw/drawfill.h"
#include "document/draw/drawitem.h"
#include "document/draw/drawtextfaces.h"
#include "document/draw/drawtextlayout.h"

#include <QPainter>

namespace pinloft {

void paintPlainCard(const DrawDoc &doc, qint64 n, QPainter &g, const QRect &box, bool printing)
{
    if (box.isEmpty())
        return;
    const ItemRecord &item = doc.card(n);
    const qint64 bkclr = item.bkclr.value_or(-1);
    const bool filled = plainFilled(doc, item, printing);
    // A box with no room for text still shows its background, and no layout or cache entry is made
    // for it.
    if (!roomForPlainText(doc, box.size())) {
        if (filled)
            fillSolid(g, box, gClrItoC(bkclr));
        return;
    }
    if (!doc.cache) {
        paintPlainText(g, box, layPlainText(doc, item, box.size(), passFont(doc)), filled, bkclr);
        return;
    }
    // From here on, a helper that returns true has already put the face on g, so the call must end
    // there; going on would blend the text a second time.
    if (drawFoundFace(doc, n, g, box))
        return;
    CardTextCache &cache = doc.cache->text;
    const std::optional<FaceCard> card = faceCardOf(doc, n, g, box, printing);
    if (card && drawKeptFace(cache, *card, g, box))
        return;
    // The key is copied out of card, which is needed whole again if the painted face is to be
    // kept.
    const CardTextKey textKey = card ? card->textKey : plainTextKey(doc, item, box.size());
    const std::optional<CardFaceKey> seeThrough = filled ? std::nullopt : seeThroughKeyOf(doc, n, g, box);
    if (seeThrough && drawKeptSeeThrough(cache, n, textKey, *seeThrough, g, box))
        return;
    // laid refers into the cache's entry for n, so nothing before the last paint may clear the
    // cache or end its pass.
    const CardText &laid = cache.text(
        n, textKey, [&] { return layPlainText(doc, item, box.size(), passFont(doc), cutFoundAhead(doc, n, box)); });
    const auto paintHere = [&] { paintPlainText(g, box, laid, filled, bkclr); };
    if (seeThrough && !laid.lines.empty() && paintAndKeepSeeThrough(cache, n, *seeThrough, g, box, paintHere))
        return;
    // paintHere is the last resort: no face key, no lines, or a face that could not be kept. The
    // face to keep is painted by p at its own place, with the fill on, because its picture stands
    // for an opaque card.
    if (!card || laid.lines.empty()
        || !paintAndKeepFace(cache, *card, g, box,
                             [&](QPainter &p, const QRect &at) { paintPlainText(p, at, laid, true, bkclr); }))
        paintHere();
}

// Takes the same steps as the plain card, but the text is laid out and keyed by the inner box,
// while fills and face pictures use the whole box.
void paintStyledCard(const DrawDoc &doc, qint64 n, QPainter &g, const QRect &box, PdfCardClip *clip)
{
    if (box.isEmpty())
        return;
    const ItemRecord &item = doc.card(n);
    const qint64 bkclr = item.bkclr.value_or(-1);
    const bool filled = styledFilled(doc, item);
    const QRect inner = innerOf(box);
    if (inner.width() <= 0 || inner.height() <= 0) {
        if (filled)
            fillSolid(g, box, gClrItoC(bkclr));
        return;
    }
    if (!doc.cache) {
        // The layout belongs to a temporary that lives until this call returns, so the bare
        // pointer holds for the painting.
        paintStyledText(g, box, layStyledText(doc, item, inner.size(), passFont(doc)).styled.get(), filled, bkclr, clip);
        return;
    }
    if (drawFoundFace(doc, n, g, box))
        return;
    CardTextCache &cache = doc.cache->text;
    const std::optional<FaceCard> card = faceCardOf(doc, n, g, box, doc.printing);
    if (card && drawKeptFace(cache, *card, g, box))
        return;
    const CardTextKey textKey = card ? card->textKey : styledTextKey(doc, item, inner.size());
    const std::optional<CardFaceKey> seeThrough = filled ? std::nullopt : seeThroughKeyOf(doc, n, g, box);
    if (seeThrough && drawKeptSeeThrough(cache, n, textKey, *seeThrough, g, box))
        return;
    // The cache's entry owns the layout. A null one skips both picture steps and reaches
    // paintHere, which still has the background to paint.
    const VerticalLayout *layout =
        cache.text(n, textKey, [&] { return layStyledText(doc, item, inner.size(), passFont(doc)); }).styled.get();
    const auto paintHere = [&] { paintStyledText(g, box, layout, filled, bkclr, clip); };
    if (seeThrough && layout && paintAndKeepSeeThrough(cache, n, *seeThrough, g, box, paintHere))
        return;
    if (!card || !layout
        || !paintAndKeepFace(cache, *card, g, box,
                             [&](QPainter &p, const QRect &at) { paintStyledText(p, at, layout, true, bkclr); }))
        paintHere();
}

QImage DrawCanvasTextS0(const DrawDoc &doc, qint64 n, bool printing, qint64 left, qint64 top, double scale,
                        const QImage *offScr)
{
    const ItemRecord &item = doc.card(n);
    const QRect box = scaledItemBox(item, 0, 0, scale);
    if (box.isEmpty())
        return {};
    QImage picture(box.size(), QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::white);
    const qint64 bkclr = item.bkclr.value_or(-1);
    // The ground starts white. With bkclr -1 it turns transparent; with -2 it takes offScr's
    // pixels, or stays white when offScr is null. Printing without backgrounds leaves it white for
    // any bkclr.
    const bool painted = !(printing && doc.settings.printWithoutBackground);
    if (painted && bkclr == -1)
        picture.fill(Qt::transparent);
    QPainter g(&picture);
    if (painted && bkclr < -1 && offScr)
        g.drawImage(QPoint(0, 0), *offScr, QRect(int(left), int(top), box.width(), box.height()));
    paintPlainCard(doc, n, g, QRect(QPoint(0, 0), box.size()), printing);
    return picture;
}

QImage DrawCanvasTextNS(const DrawDoc &doc, qint64 n, bool /*printing*/, qint64 /*left*/, qint64 /*top*/,
                        double scale)
{
    const QRect box = scaledItemBox(doc.card(n), 0, 0, scale);
    if (box.isEmpty())
        return {};
    QImage picture(box.size(), QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter g(&picture);
    paintStyledCard(doc, n, g, QRect(QPoint(0, 0), box.size()));
    return picture;
}

// No picture beneath is passed on, so a link card with bkclr -2 gets a white ground, while a
// "text" card starts transparent whatever its bkclr.
QImage DrawCanvasTN(const DrawDoc &doc, qint64 n)
{
    const QString kind = doc.card(n).kind.value_or(QString());
    if (kind == QLatin1String("text"))
        return DrawCanvasTextNS(doc, n, false, 0, 0, 1.0);
    if (kind == QLatin1String("textFile") || kind == QLatin1String("webFile") || kind == QLatin1String("mailFile")
        || kind == QLatin1String("child") || kind == QLatin1String("binder"))
        return DrawCanvasTextS0(doc, n, false, 0, 0, 1.0);
    return {};
}

void DrawCanvasText(const DrawDoc &doc, qint64 n, QPainter &g, qint64 xOffset, qint64 yOffset, double scale,
                    PdfCardClip *clip)
{
    const ItemRecord &item = doc.card(n);
    const QRect box = scaledItemBox(item, xOffset, yOffset, scale);
    if (item.kind.value_or(QString()) == QLatin1String("text"))
        paintStyledCard(doc, n, g, box, clip);
    else
        paintPlainCard(doc, n, g, box, doc.printing);
    // The frame goes last, so that the face's fill cannot cover it.
    DrawCanvasBox(doc, n, g, xOffset, yOffset, scale);
}

void DrawCanvasAdrs(const DrawDoc &doc, qint64 n, QPainter &g, qint64 xOffset, qint64 yOffset, double scale)
{
    paintPlainCard(doc, n, g, scaledItemBox(doc.card(n), xOffset, yOffset, scale), doc.printing);
    DrawCanvasBox(doc, n, g, xOffset, yOffset, scale);
}

void DrawCanvasChild(const DrawDoc &doc, qint64 n, QPainter &g, qint64 xOffset, qint64 yOffset, double scale)
{
    DrawCanvasAdrs(doc, n, g, xOffset, yOffset, scale);
}

void DrawCanvasBinder(const DrawDoc &doc, qint64 n, QPainter &g, qint64 xOffset, qint64 yOffset, double scale)
{
    DrawCanvasAdrs(doc, n, g, xOffset, yOffset, scale);
}

} // namespace pinloft
