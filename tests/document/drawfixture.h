#pragma once
// Small documents for the drawing tests, built record by record.
#include "document/drawdoc.h"
#include "document/recordmaker.h"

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

} // namespace pinloft::test
