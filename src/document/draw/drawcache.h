#pragma once
// What a document keeps between drawing passes: the spatial index of its objects and the
// laid-out text of its cards. Both check what they hold against the records at each pass, so
// they never show a stale picture; they only save work.
#include "document/draw/cardfont.h"
#include "document/draw/drawbands.h"
#include "document/draw/drawindex.h"
#include "document/draw/drawtextcache.h"
#include "document/draw/drawunderlay.h"

#include <QColor>
#include <QRect>

#include <memory>
#include <optional>
#include <vector>

namespace pinloft {

struct FacesAhead;

// A kept face that a pass found for card n before drawing it in box: over its background
// colour, or as it is for a see-through card kept with what lies beneath.
struct FoundFace {
    qint64 n = 0;
    QRect box;
    const CardFace *face = nullptr;
    QColor background;
    bool seeThrough = false;
    // While its face is still being made on other threads, its place among those made ahead.
    qint64 ahead = -1;
    // A card painted straight onto the picture, of which only its text's cut is made ahead.
    bool cutOnly = false;
};

struct DrawCache {
    DrawIndex index;
    CardTextCache text;
    // During a pass on a screen picture, what lies beneath its cards.
    std::optional<PassUnderlay> underlay;
    // During a pass, the faces found for its cards before they are drawn, ascending by card:
    // the drawers take them without looking each up again.
    std::vector<FoundFace> found;
    // During a pass, the faces made on other threads while the pass draws.
    std::shared_ptr<FacesAhead> ahead;
    // The document font of the cards the drawing thread lays out, made at most once a pass.
    std::optional<CardFont> font;
    // The pictures in which a pass over a screen picture paints many figure outlines, band by
    // band.
    BandPictures bands;
};

} // namespace pinloft
