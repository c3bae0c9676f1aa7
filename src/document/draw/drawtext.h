#pragma once
// Cards whose face is text: text cards (styled text, horizontal or vertical), text-file links
// and the link cards of web locations, mail addresses, child documents and binders. The board
// paints a card's face straight into its box on the target, clipped to the box; the picture
// makers give the same face as a picture of the box's size (parts-palette thumbnails).
//
// Font sizes are pixel sizes equal to the stored point sizes (the board is 72 per inch). The
// scale of a pass changes a card's box, never its text.
#include "document/draw/drawdoc.h"
#include "document/draw/drawtextlayout.h"

#include <QImage>
#include <QRect>

class QPainter;

namespace pinloft {

class PdfCardClip;

// The plain face of item n in box on g, clipped to the box: the background by "bkclr" (0 and
// more a colour, -1 and below what is beneath shows through; none when printing a document
// that prints without backgrounds), then the text in the document font in black from 3
// pixels in.
void paintPlainCard(const DrawDoc &doc, qint64 n, QPainter &g, const QRect &box, bool printing);
// The face of a text card ("text") in box on g, clipped to the box: the background when
// "bkclr" is above 0, the styled text (or, without styles, the plain text in the document
// font) 3 pixels in from every side; "uflg" 1 and 2 lay it out vertically. clip: the clips of
// the pass's cards on a PDF page, when g is the pass's painter.
void paintStyledCard(const DrawDoc &doc, qint64 n, QPainter &g, const QRect &box, PdfCardClip *clip = nullptr);

// The pictures of a card's box; a null image for a box of no pixels. offScr, when given, is
// the picture beneath for a "bkclr" below -1, read at (left, top).
QImage DrawCanvasTextS0(const DrawDoc &doc, qint64 n, bool printing, qint64 left, qint64 top, double scale,
                        const QImage *offScr = nullptr);
QImage DrawCanvasTextNS(const DrawDoc &doc, qint64 n, bool printing, qint64 left, qint64 top, double scale);
// The thumbnail source of a card at scale 1; a null image for kinds without a text face.
QImage DrawCanvasTN(const DrawDoc &doc, qint64 n);

// The pass's drawers of text cards and text link cards: the face at the scaled box, then the
// frame.
void DrawCanvasText(const DrawDoc &doc, qint64 n, QPainter &g, qint64 xOffset, qint64 yOffset, double scale,
                    PdfCardClip *clip = nullptr);
void DrawCanvasAdrs(const DrawDoc &doc, qint64 n, QPainter &g, qint64 xOffset, qint64 yOffset, double scale);
void DrawCanvasChild(const DrawDoc &doc, qint64 n, QPainter &g, qint64 xOffset, qint64 yOffset, double scale);
void DrawCanvasBinder(const DrawDoc &doc, qint64 n, QPainter &g, qint64 xOffset, qint64 yOffset, double scale);

} // namespace pinloft
