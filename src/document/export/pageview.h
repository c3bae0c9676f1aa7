#pragma once
// The page views of printing and PDF export: a document drawn onto a page at one point per
// document pixel, through the board's own drawing pass, with the header and footer on top.
// The views draw a snapshot taken when the command starts, so the live document is never
// read while a page is made, and they never show the board's selection or print-area frame.
#include "document/page/headerfooter.h"
#include "document/page/pagesnapshot.h"

#include <QPointF>
#include <QSizeF>

class QPainter;

namespace pinloft {

class KeptCardFont;

// A page view: the view's size in points and the document point at its top-left corner.
// The painter's origin is the view's top-left corner and one painter unit is one point.
struct PageViewFrame {
    QPointF documentAtView;
    QSizeF size;
};

// The page's content: background, grid when the document shows it, figure fills, locked and
// unlocked cards, figure outlines; clipped to the view. font: where the job keeps its cards'
// document font from page to page; none, made for each card.
void ImageDraw(QPainter &g, const PageSnapshot &doc, const PageViewFrame &frame, KeptCardFont *font = nullptr);
// The left and right header in a band along the top of the view and the footer centred along
// its bottom edge, in a 9-point system font; nothing when all three texts are empty.
void HeadFootDraw(QPainter &g, const HeaderFooterTexts &texts, const QSizeF &viewSize);
// Both, as a page is drawn.
void DrawRect(QPainter &g, const PageSnapshot &doc, const PageViewFrame &frame, const HeaderFooterTexts &texts,
              KeptCardFont *font = nullptr);

} // namespace pinloft
