#pragma once
// A card's text: what of it a box shows, laid out for the box and painted there, for plain
// faces (link cards, in the document font) and styled ones (text cards, horizontal or
// vertical). Only what the box shows is read and laid out, so a long text costs what its box
// holds.
#include "common/attributedstring.h"
#include "document/draw/cardfont.h"
#include "document/draw/drawcache.h"
#include "document/draw/drawdoc.h"
#include "document/draw/drawtextcache.h"

#include <QRect>
#include <QString>

#include <optional>

class QPainter;

namespace pinloft {

class PdfCardClip;
class VerticalLayout;

// How far a card's text stands in from every side of its box.
constexpr int kCardTextInset = 3;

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

// Whether a text card ("text") shows no background of its own: its "bkclr" is 0 or below, or
// missing, and what lies beneath shows around its text.
bool textCardSeeThrough(const ItemRecord &item);

// The scaled box of item n on the target.
QRect scaledItemBox(const ItemRecord &item, qint64 xOffset, qint64 yOffset, double scale);

// The steps the card drawers and the face makers share.

// What a plain face is painted from and with: its text for the box and its background.
CardTextKey plainTextKey(const DrawDoc &doc, const ItemRecord &item, const QSize &box);

// Whether a plain card paints its background: it has a colour, and printing keeps it.
bool plainFilled(const DrawDoc &doc, const ItemRecord &item, bool printing);

// Whether a plain face of a box this size can show any text (see DrawCanvasTextCut): the
// cards of a whole view are mostly too small, and are only filled.
bool roomForPlainText(const DrawDoc &doc, const QSize &box);

// The part of a plain card's text its box shows, measured in font.
PlainCut cutPlainFace(const ItemRecord &item, const QSize &box, const CardFont &font);

// The plain face's text laid out for box, in font when given (else the document font made
// here), from its cut when one was made ahead in the same font.
CardText layPlainText(const DrawDoc &doc, const ItemRecord &item, const QSize &box, const CardFont *font = nullptr,
                      std::optional<PlainCut> cut = std::nullopt);

// The plain face in at on p, whose pen is black and whose clip is at: the background when
// filled, the lines from 3 pixels in.
void paintPlainLines(QPainter &p, const QRect &at, const CardText &laid, bool filled, qint64 bkclr);

void paintPlainText(QPainter &p, const QRect &at, const CardText &laid, bool filled, qint64 bkclr);

// The same for a text card's styled face, whose text lies 3 pixels in from every side.
CardTextKey styledTextKey(const DrawDoc &doc, const ItemRecord &item, const QSize &inner);

bool styledFilled(const DrawDoc &doc, const ItemRecord &item);

// The styled face's text laid out in inner, in font when given (else the document font made
// here).
CardText layStyledText(const DrawDoc &doc, const ItemRecord &item, const QSize &inner, const CardFont *font = nullptr);

// clip: the clips of the pass's cards on a PDF page, when p is the pass's painter.
void paintStyledText(QPainter &p, const QRect &at, const VerticalLayout *layout, bool filled, qint64 bkclr,
                     PdfCardClip *clip = nullptr);

QRect innerOf(const QRect &box);

// Kinds whose face is the plain text of a link.
bool plainFaceKind(const QString &kind);

} // namespace pinloft
