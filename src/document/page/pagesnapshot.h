#pragma once
// What the drawing pass reads of a document, copied on the window's thread (cheaply: the
// records share their data until one side changes them), for work that draws it elsewhere or
// later: printing, PDF export, the preview a save writes or one drawn ahead. The live document
// is then never read off the window's thread, where the board paints and edits it.
#include "document/draw/drawdoc.h"

namespace pinloft {

class Page;

struct PageSnapshot {
    ItemRecords items{ItemRecord{}};
    FigureRecords figures{FigureRecord{}};
    GroupRecords groups;
    qint64 itemCount = 0;
    qint64 figureCount = 0;
    DrawSettings settings;
    bool grid = false;

    static PageSnapshot of(const Page &page);
    // The drawing pass's view of the snapshot: drawn for paper, without the overlay.
    DrawDoc drawDoc() const;
    // The objects the pass draws, as it counts them.
    qint64 drawnItems() const { return qBound<qint64>(0, itemCount, items.size() - 1); }
    qint64 drawnFigures() const { return qBound<qint64>(0, figureCount, figures.size() - 1); }
};

} // namespace pinloft
