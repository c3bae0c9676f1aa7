#pragma once
// Small documents for the drawing tests, built record by record.
#include "document/draw/drawcache.h"
#include "document/draw/drawdoc.h"
#include "document/recordmaker.h"

#include <QImage>

#include <functional>

namespace pinloft::test {

struct DrawFixture {
    ItemRecords items{ItemRecord{}};
    FigureRecords figures{FigureRecord{}};
    GroupRecords groups{GroupRecord{std::nullopt, 0, true}};
    DrawDoc doc;

    DrawFixture()
    {
        doc.settings.fontName = QStringLiteral("DejaVu Sans");
        doc.settings.fontSize = 12;
    }

    // The document as the painters see it, counts taken from the arrays.
    const DrawDoc &view()
    {
        doc.pCItem = &items;
        doc.pDItem = &figures;
        doc.pGroup = &groups;
        doc.pCIcnt = items.size() - 1;
        doc.pDIcnt = figures.size() - 1;
        return doc;
    }

    ItemRecord &card(const QString &kind, qint64 x, qint64 y, qint64 w, qint64 h, qint64 bkclr = 0xFFFFFF)
    {
        ItemRecord r = cardRecord(kind, x, y, w, h);
        r.bkclr = bkclr;
        r.scale = 100;
        r.item = QString();
        items.append(r);
        return items.last();
    }

    FigureRecord &figure(const QString &kind, qint64 x1, qint64 y1, qint64 x2, qint64 y2, qint64 pen,
                         qint64 color, qint64 colorF = -1)
    {
        figures.append(figureRecord(kind, x1, y1, x2, y2, pen, color, colorF));
        return figures.last();
    }
};

// A picture of one colour.
inline QImage solidPicture(int w, int h, QColor colour)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

inline QColor pixelAt(const QImage &image, int x, int y)
{
    return image.pixelColor(x, y);
}

// A change to a fixture, named for the failure message.
struct DrawChange {
    const char *what;
    std::function<void(DrawFixture &)> apply;
};

// What a cache keeps must follow a change and its undoing: check (painting with the cache
// against without it) runs before the change, after it and once it is undone, all on one
// cache, so that pictures kept in between are still there. fresh looks at the cache after
// the first check.
using DrawCacheCheck = std::function<void(DrawFixture &, DrawCache &, const char *stage)>;
inline void expectCacheFollowsChange(DrawFixture f, const DrawChange &change, const DrawCacheCheck &check,
                                     const std::function<void(const DrawCache &)> &fresh = {})
{
    DrawCache cache;
    check(f, cache, "before");
    if (fresh)
        fresh(cache);
    const DrawFixture before = f;
    change.apply(f);
    check(f, cache, change.what);
    f.items = before.items;
    f.figures = before.figures;
    f.doc.settings = before.doc.settings;
    check(f, cache, "undone");
}

} // namespace pinloft::test
