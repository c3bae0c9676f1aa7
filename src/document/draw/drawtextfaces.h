#pragma once
// Card faces kept as pictures between passes: a pass copies a card's kept face instead of
// laying out and painting its text again, and the faces a pass lacks are found before it
// draws and made on several threads at once.
#include "document/draw/cardfont.h"
#include "document/draw/drawcache.h"
#include "document/draw/drawdoc.h"
#include "document/draw/drawtextcache.h"

#include <QRect>

#include <functional>
#include <optional>
#include <span>

class QPainter;

namespace pinloft {

// A card whose face this pass can take from a picture, and what the picture is made from.
struct FaceCard {
    qint64 n = 0;
    bool styled = false;
    qint64 bkclr = 0;
    CardTextKey textKey;
    CardFaceKey faceKey;
    // A see-through card whose face is kept with the view's background beneath it.
    bool seeThrough = false;
    // A plain card painted straight onto the pass's picture, of which only the part of its
    // text the box shows is found ahead (measuring it is half of laying it out).
    bool cutOnly = false;
};

// The card in box on g as a face picture: a card with a text face on an opaque background,
// drawn where a copied picture gives the pixels of painting it; nothing otherwise. printing
// tells whether a link's background is printed.
std::optional<FaceCard> faceCardOf(const DrawDoc &doc, qint64 n, const QPainter &g, const QRect &box, bool printing);

// Draws the face the cache has for card into box; false when it has none.
bool drawKeptFace(CardTextCache &cache, const FaceCard &card, QPainter &g, const QRect &box);

// Draws card's face into box through a picture made by paint, which the cache keeps; false
// when the budget has no room for it, and the face must be painted straight onto g instead.
// Call after the card's text() of this pass.
using PaintFace = std::function<void(QPainter &, const QRect &)>;
bool paintAndKeepFace(CardTextCache &cache, const FaceCard &card, QPainter &g, const QRect &box,
                      const PaintFace &paint);

// The face key of card n in box on g when nothing but the view's background and grid lies
// beneath it in this pass, for a see-through card's face kept with them.
std::optional<CardFaceKey> seeThroughKeyOf(const DrawDoc &doc, qint64 n, const QPainter &g, const QRect &box);

bool drawKeptSeeThrough(CardTextCache &cache, qint64 n, const CardTextKey &textKey, const CardFaceKey &key,
                        QPainter &g, const QRect &box);

// Paints a see-through card by paint straight onto g and keeps what that changed in box as
// its face; false, painting nothing, when the box is not wholly on the picture or the budget
// has no room. Call after the card's text() of this pass.
bool paintAndKeepSeeThrough(CardTextCache &cache, qint64 n, const CardFaceKey &key, QPainter &g, const QRect &box,
                            const std::function<void()> &paint);

// The document font for the cards this thread lays out in a pass, made once for all of them
// where the pass's cache or the DrawDoc's font keeps it; none where nothing does.
const CardFont *passFont(const DrawDoc &doc);

// Draws the face the pass found for card n ahead of drawing it in box; false when it found none.
bool drawFoundFace(const DrawDoc &doc, qint64 n, QPainter &g, const QRect &box);

// The cut of plain card n in box made ahead of the pass, when it was.
std::optional<PlainCut> cutFoundAhead(const DrawDoc &doc, qint64 n, const QRect &box);

// For the span of a pass's drawing of cards: finds the kept faces of its cards on g
// (ascending) and the ones it lacks, then has those made on tasks while the pass draws, in the
// order it draws them; a drawer wanting a face not yet made makes the next ones no thread has
// taken until it is. Laying out text is most of a pass over cards not seen before. Fewer than
// kFacesMadeAhead are left to the pass. At the end, the faces no thread took are not made and
// the tasks are waited for.
inline constexpr size_t kFacesMadeAhead = 4;
// At most this many bytes of pictures are made ahead of one pass.
inline constexpr qint64 kFacesAheadBytes = qint64(64) << 20;
class CardFacesPass
{
public:
    CardFacesPass(const DrawDoc &doc, QPainter &g, std::span<const qint64> cards, qint64 xOffset, qint64 yOffset,
                  double scale);
    ~CardFacesPass();
    CardFacesPass(const CardFacesPass &) = delete;
    CardFacesPass &operator=(const CardFacesPass &) = delete;

private:
    const DrawDoc &m_doc;
};

} // namespace pinloft
