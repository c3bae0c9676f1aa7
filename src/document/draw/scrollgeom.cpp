/*
 * Works out the scroll bar values for one axis and turns pointer movement into scroll positions,
 * with results held between 0 and a maximum.
 */
#include "document/draw/scrollgeom.h"

#include "document/draw/drawgeom.h"

namespace pinloft {

ScrollAxis ScrollEnableAxis(bool resizeCanvas, qint64 available, qint64 document, qint64 visible, qint64 canvas,
                            qint64 scroll, qint64 osMin)
{
    ScrollAxis axis;
    if (available < document) {
        axis.enabled = true;
        axis.canvas = resizeCanvas ? available : canvas;
        // Without resizing, a document of 1000 with 300 visible gives a maximum of 700 and a knob
        // of 0.3.
        const qint64 shown = resizeCanvas ? axis.canvas : visible;
        axis.maximum = qMax<qint64>(0, document - shown);
        if (document > 0)
            axis.knob = double(visible) / double(document);
        axis.scroll = gBound(0, scroll, axis.maximum);
    } else {
        axis.canvas = resizeCanvas ? document : canvas;
        axis.enabled = false;
        axis.maximum = 0;
        axis.scroll = 0;
        axis.osMax = axis.canvas + osMin;
    }
    return axis;
}

bool DrawCanvasDragStep(HandScroll &state, qint64 x, qint64 y, qint64 maxH, qint64 maxV)
{
    if (state.pDragX == 0 || state.pDragY == 0) {
        state.pDragX = x;
        state.pDragY = y;
        return false;
    }
    // Position 100 becomes 110 when the pointer goes from 50 to 40. The qMax keeps a negative
    // maximum from inverting the range.
    state.pScrX = gBound(0, state.pScrX + state.pDragX - x, qMax<qint64>(0, maxH));
    state.pScrY = gBound(0, state.pScrY + state.pDragY - y, qMax<qint64>(0, maxV));
    state.pDragX = x;
    state.pDragY = y;
    return true;
}

} // namespace pinloft
