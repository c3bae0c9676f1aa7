#pragma once
// What a document keeps between drawing passes: the spatial index of its objects and the
// laid-out text of its cards. Both check what they hold against the records at each pass, so
// they never show a stale picture; they only save work.
#include "document/draw/cardfont.h"
#include "document/draw/drawindex.h"
#include "document/draw/drawtextcache.h"
#include "document/draw/drawunderlay.h"

#include <QColor>
#include <QRect>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace pinloft {

// The part of a plain face's text its box shows (see DrawCanvasTextCut), and whether it wraps.
struct PlainCut {
    QString text;
    bool wrap = false;
};

// A face that a pass found or made for card n before drawing it in box: over its background
// colour, or as it is for a see-through card kept with what lies beneath.
struct FoundFace {
    qint64 n = 0;
    QRect box;
    const CardFace *face = nullptr;
    QColor background;
    bool seeThrough = false;
    // For a card painted straight onto the picture, the part of its text the box shows.
    std::optional<PlainCut> cut;
    // While its face or cut is still being made: its place among the pass's faces under way.
    qint64 underWay = -1;
};

struct FacesUnderWay;

struct DrawCache {
    DrawIndex index;
    CardTextCache text;
    // During a pass on a screen picture, what lies beneath its cards.
    std::optional<PassUnderlay> underlay;
    // During a pass, the faces found or made for its cards before they are drawn, ascending by
    // card: the drawers take them without looking each up again.
    std::vector<FoundFace> found;
    // The faces of found still being made, on tasks, in the order the pass draws them.
    std::shared_ptr<FacesUnderWay> underWay;
    // The document font of the cards the drawing thread lays out, made at most once a pass.
    KeptCardFont font;
};

} // namespace pinloft
