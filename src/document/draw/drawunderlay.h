#pragma once
// Which cards of a pass on a screen picture lie over nothing but the view's background and
// grid. A card with a see-through background there keeps its painted face as a picture as an
// opaque card does: the grid repeats, so the picture fits wherever the lines cross the card's
// box at the same places, and nothing else shows through it.
#include "document/draw/drawbackground.h"
#include "document/draw/drawtextcache.h"

#include <QImage>
#include <QRect>

#include <span>
#include <vector>

namespace pinloft {

struct PassUnderlay {
    ViewUnderlay under;
    std::vector<qint64> cards; // ascending

    bool over(qint64 n) const;
};

// A card's box on the pass's picture and its number.
struct PassCard {
    qint64 n = 0;
    QRect box;
};

// The numbers, ascending, of cards (in drawing order) whose box within visible meets neither
// any of beneath (drawn before every card) nor the box of a card drawn before them.
std::vector<qint64> cardsOverUnderlay(std::span<const QRect> beneath, std::span<const PassCard> cards,
                                      const QRect &visible);

// Where under's grid lines cross a box whose corner lies at corner.
CardUnderlayKey underlayKeyAt(const ViewUnderlay &under, const QPoint &corner);

// The part of painted (a box after painting) that differs from under (the same box before),
// with its place in the box; one pixel of painted where nothing differs. Both are 32-bit
// pictures of one size.
CardFace changedPart(const QImage &painted, const QImage &under);

} // namespace pinloft
