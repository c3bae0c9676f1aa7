#pragma once
// Cards whose face is text: text cards (styled text, horizontal or vertical), text-file links
// and the link cards of web locations, mail addresses, child documents and binders. The board
// paints a card's face straight into its box on the target, clipped to the box; the picture
// makers give the same face as a picture of the box's size (parts-palette thumbnails).
//
// Font sizes are pixel sizes equal to the stored point sizes (the board is 72 per inch). The
// scale of a pass changes a card's box, never its text.
#include "common/attributedstring.h"
#include "document/draw/drawdoc.h"

#include <QImage>
#include <QRect>

#include <functional>
#include <optional>
#include <span>

class QPainter;

namespace pinloft {

// A card's styled text from its archived "itemA" bytes; nothing when it has none or they
// cannot be read, and the card takes the plain path.
std::optional<AttributedString> decodeItemA(const ItemRecord &item);

// The lines of text that fit a box of the given size in the given font, and whether drawing
// them must wrap long lines. A one-line text that fits is returned unchanged; otherwise every
// line is followed by the platform line end, up to and including the first line whose
// bottom passes the box. A box 6 pixels wide or less (no room beside the margins) or a font
// size below 1 gives an empty text.
QString DrawCanvasTextCut(const QString &text, const QString &fontName, qint64 fontSize, qint64 boxWidth,
                          qint64 boxHeight, bool &wrap);

// The plain text of a text card's "item" when the card has no "itemA": a styled-text
// string is read for its characters, anything else is taken as it is.
QString textOfItemString(const QString &s);

// The text a plain card shows: a child or binder card its path, an empty line and its text;
// any other card its "item".
QString plainCardText(const ItemRecord &item);

// How far a card's text stands in from every side of its box.
constexpr int kCardTextInset = 3;

// The plain face of item n in box on g, clipped to the box: the background by "bkclr" (0 and
// more a colour, -1 and below what is beneath shows through; none when printing a document
// that prints without backgrounds), then the text in the document font in black from 3
// pixels in.
void paintPlainCard(const DrawDoc &doc, qint64 n, QPainter &g, const QRect &box, bool printing);
// Whether a text card ("text") shows no background of its own: its "bkclr" is 0 or below, or
// missing, and what lies beneath shows around its text.
bool textCardSeeThrough(const ItemRecord &item);
// The face of a text card ("text") in box on g, clipped to the box: the background when
// "bkclr" is above 0, the styled text (or, without styles, the plain text in the document
// font) 3 pixels in from every side; "uflg" 1 and 2 lay it out vertically.
void paintStyledCard(const DrawDoc &doc, qint64 n, QPainter &g, const QRect &box);

// The pictures of a card's box; a null image for a box of no pixels. offScr, when given, is
// the picture beneath for a "bkclr" below -1, read at (left, top).
QImage DrawCanvasTextS0(const DrawDoc &doc, qint64 n, bool printing, qint64 left, qint64 top, double scale,
                        const QImage *offScr = nullptr);
QImage DrawCanvasTextNS(const DrawDoc &doc, qint64 n, bool printing, qint64 left, qint64 top, double scale);
// Attributed text in a new transparent-capable picture of size, on background, 3 pixels in.
QImage DrawCanvasTextNS2(const QSize &size, const QColor &background, const AttributedString &text, qint64 uflg);
// The thumbnail source of a card at scale 1; a null image for kinds without a text face.
QImage DrawCanvasTN(const DrawDoc &doc, qint64 n);

// The pass's drawers of text cards and text link cards: the face at the scaled box, then the
// frame.
void DrawCanvasText(const DrawDoc &doc, qint64 n, QPainter &g, qint64 xOffset, qint64 yOffset, double scale);
void DrawCanvasAdrs(const DrawDoc &doc, qint64 n, QPainter &g, qint64 xOffset, qint64 yOffset, double scale);
void DrawCanvasChild(const DrawDoc &doc, qint64 n, QPainter &g, qint64 xOffset, qint64 yOffset, double scale);
void DrawCanvasBinder(const DrawDoc &doc, qint64 n, QPainter &g, qint64 xOffset, qint64 yOffset, double scale);

// Finds the kept faces of the cards of a pass on g (ascending) and makes those it lacks on
// the free threads and this one, for the pass to draw: laying out text is most of a pass over
// cards not seen before. Fewer than kFacesMadeAhead are left to the pass.
inline constexpr size_t kFacesMadeAhead = 4;
// At most this many bytes of pictures are made ahead of one pass.
inline constexpr qint64 kFacesAheadBytes = qint64(64) << 20;
void prepareCardFaces(const DrawDoc &doc, QPainter &g, std::span<const qint64> cards, qint64 xOffset, qint64 yOffset,
                      double scale);

// The scaled box of item n on the target.
QRect scaledItemBox(const ItemRecord &item, qint64 xOffset, qint64 yOffset, double scale);

} // namespace pinloft
