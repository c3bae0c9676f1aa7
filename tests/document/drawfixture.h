#pragma once
// Small documents for the drawing tests, built record by record.
#include "document/drawdoc.h"

#include <QImage>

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
        ItemRecord r;
        r.kind = kind;
        r.x = x;
        r.y = y;
        r.w = w;
        r.h = h;
        r.bkclr = bkclr;
        r.gno = 0;
        r.frame = 0;
        r.locked = false;
        r.uflg = 0;
        r.scale = 100;
        r.item = QString();
        items.append(r);
        return items.last();
    }

    FigureRecord &figure(const QString &kind, qint64 x1, qint64 y1, qint64 x2, qint64 y2, qint64 pen,
                         qint64 color, qint64 colorF = -1)
    {
        FigureRecord f;
        f.kind = kind;
        f.x1 = x1;
        f.y1 = y1;
        f.x2 = x2;
        f.y2 = y2;
        f.pen = pen;
        f.color = color;
        f.colorF = colorF;
        f.gno = 0;
        figures.append(f);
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

} // namespace pinloft::test
