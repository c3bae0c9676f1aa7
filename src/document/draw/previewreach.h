#pragma once
// The pixels of a preview that each card and figure may paint, so that a save after a few
// changes redraws only around them. A drawing pass clipped to an area paints there what a
// pass over the whole picture paints, provided the area's edge cuts no painter whose pixels
// depend on where a clip starts: Qt steps a smoothly scaled picture's samples from the
// first pixel of each row it paints, and cuts a thick line to the clip before rasterising
// it. Fills, text and the other shapes give the same pixels however they are cut.
#include "document/model/records.h"

#include <QRect>

#include <optional>
#include <vector>

namespace pinloft {

struct ObjectReach {
    // How an area's edge may meet the object.
    enum class Cut : quint8 {
        Any,
        NotFromLeft, // a scaled picture: its rows must start inside the area
        None,        // a line: wholly inside the area or wholly outside
    };
    QRect pixels;
    Cut cut = Cut::Any;
};

struct PreviewReach {
    // By record number, as the lists count; element 0 is unused.
    std::vector<ObjectReach> items;
    std::vector<ObjectReach> figures;
};

// Where a card or figure may paint at the drawing pass's origin and scale: its scaled box,
// with the pass's margins for the pixels that truncation adds and for pens and arrowheads.
ObjectReach itemReach(const ItemRecord &item, qint64 originX, qint64 originY, double scale);
ObjectReach figureReach(const FigureRecord &figure, qint64 originX, qint64 originY, double scale);

// The reach of items 1 to itemCount and figures 1 to figureCount.
PreviewReach previewReach(const ItemRecords &items, qint64 itemCount, const FigureRecords &figures,
                          qint64 figureCount, qint64 originX, qint64 originY, double scale);

// Rectangles within bounds that cover the parts of areas inside it, overlap no other, and
// meet every object as its cut allows, so each can be redrawn on its own. Nothing when they
// would cover more than half of bounds: drawing it all afresh costs less then.
std::optional<std::vector<QRect>> redrawAreas(std::vector<QRect> areas, const PreviewReach &reach,
                                              const QRect &bounds);

} // namespace pinloft
