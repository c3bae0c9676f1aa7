#pragma once
// The scroll bars of the board: fitting one axis to the document and the canvas, and the
// steps of hand scrolling. Pure functions; the board canvas applies the results.
#include <QtGlobal>

#include <optional>

namespace pinloft {

struct ScrollAxis {
    bool enabled = false;
    qint64 maximum = 0;
    std::optional<double> knob; // visible share of the document, when the axis scrolls
    qint64 scroll = 0;          // the scroll position, kept between 0 and the maximum
    qint64 canvas = 0;          // the canvas extent after the fitting
    std::optional<qint64> osMax; // the new document extent's end, when the axis does not scroll
    friend bool operator==(const ScrollAxis &, const ScrollAxis &) = default;
};

// One axis of ScrollEnable: canvas is the canvas extent before the call, scroll the current
// scroll position, osMin the document extent's start.
ScrollAxis ScrollEnableAxis(bool resizeCanvas, qint64 available, qint64 document, qint64 visible, qint64 canvas,
                            qint64 scroll, qint64 osMin);

// Hand scrolling: the pointer of the previous step (0 for none) and the scroll position.
struct HandScroll {
    qint64 pDragX = 0, pDragY = 0;
    qint64 pScrX = 0, pScrY = 0;
    friend bool operator==(const HandScroll &, const HandScroll &) = default;
};

// One step with the pointer at (x, y): the first step only anchors; later steps move the view
// by the pointer's movement the other way, kept between 0 and each bar's maximum. True when
// the view scrolled (a repaint is due).
bool DrawCanvasDragStep(HandScroll &state, qint64 x, qint64 y, qint64 maxH, qint64 maxV);

} // namespace pinloft
