#pragma once
// The arithmetic of the board pane's layout: the room the canvas may cover beside the right-hand
// column and the scroll bars, and the two lists of the list view around their separator bar.
// Sizes come out never negative, however small the pane.
#include <QtGlobal>

namespace pinloft {

// The right-hand column of mode, tool and view controls, and the scroll bars' thickness.
inline constexpr qint64 kSideColumnWidth = 205;
inline constexpr qint64 kScrollBarThickness = 16;

struct CanvasRoom {
    qint64 width = 0, height = 0;
    friend bool operator==(const CanvasRoom &, const CanvasRoom &) = default;
};

// The space the canvas may cover in a pane of paneW x paneH with the canvas at (left, top).
CanvasRoom canvasRoom(qint64 paneW, qint64 paneH, qint64 canvasLeft, qint64 canvasTop);

struct ListLayout {
    qint64 width = 0;          // both lists and the separator bar
    qint64 itemsHeight = 0;    // the item list ends at the separator position
    qint64 figuresTop = 0;     // the figure list starts below the bar
    qint64 figuresHeight = 0;
    qint64 barTop = 0;
    friend bool operator==(const ListLayout &, const ListLayout &) = default;
};

// The list view in a pane of paneW x paneH: the item list at (listLeft, listTop), the separator
// position sepY (pane y of the item list's lower edge), the bar barHeight high (pSepH).
ListLayout listLayout(qint64 paneW, qint64 paneH, qint64 listLeft, qint64 listTop, qint64 sepY, qint64 barHeight);

} // namespace pinloft
