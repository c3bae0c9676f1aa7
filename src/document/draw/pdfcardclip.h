#pragma once
// The clips of the text cards of a PDF page. Qt's PDF writer writes the whole graphics state,
// the clip's path with it, at every change of the painter's clip. Where the page's clip is one
// rectangle and a card lies within it with a unit to spare, that clip cuts nothing the card
// draws: after the card's text, clipping is turned off instead of the page's rectangle being
// written again, and the page's clip comes back before anything that may reach past it (a card
// of another kind or one reaching past the page, the figures, the end of the cards). The pen
// changes with the clip, in the same change of the page's state: the text's going in, none
// coming out (the card's frame and the next card's background are fills).
#include <QPen>
#include <QRect>
#include <QRectF>

#include <optional>

class QPainter;

namespace pinloft {

class PdfCardClip
{
public:
    // Watches g while a pass draws its cards; g's clip is kept until the first card's text.
    explicit PdfCardClip(QPainter &g);
    // The page's clip put back.
    ~PdfCardClip();
    PdfCardClip(const PdfCardClip &) = delete;
    PdfCardClip &operator=(const PdfCardClip &) = delete;

    // A card is drawn next: a text card, all of whose drawing lies within box, or, with an
    // empty box, anything else. The page's clip is put back unless the card lies within it.
    void beginCard(const QRect &box);
    // Clips the painter to inner alone for the card's text and gives true, where inner lies
    // within the page's clip; endText() follows the text. False: the text is to be clipped as
    // on any other painter.
    bool clipText(const QRect &inner);
    void endText();
    // Puts the page's clip back where clipping was turned off.
    void restore();

private:
    QPainter &m_g;
    // The painter's clip when it writes a PDF and the clip is one rectangle.
    std::optional<QRectF> m_page;
    // The painter's pen before the first card, put back with the page's clip.
    QPen m_pen;
    bool m_cardWithin = false;
    // Clipping turned off, and the pen with it, after a card within the page's clip.
    bool m_off = false;
};

} // namespace pinloft
