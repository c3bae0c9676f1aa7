#pragma once
// Small record tests shared by the board's mouse files.
#include "document/model/cardkinds.h"
#include "document/model/records.h"

namespace pinloft {

inline bool isDeleted(const ItemRecord &item)
{
    return item.kind.value_or(QString()) == cardkind::Deleted;
}

inline bool isDeleted(const FigureRecord &figure)
{
    return figure.kind.value_or(QString()) == figurekind::Deleted;
}

// Rectangles and ovals: their inside is no hit.
inline bool isBoxFigure(const FigureRecord &figure)
{
    const QString kind = figure.kind.value_or(QString());
    return kind == figurekind::Rect || kind == figurekind::Oval;
}

inline bool isLineFigure(const FigureRecord &figure)
{
    const QString kind = figure.kind.value_or(QString());
    return kind == figurekind::Line || kind == figurekind::LineTE || kind == figurekind::LineTB;
}

// The selection mode the records hold (0 none, 1 one, 2 several) and, for one, its number.
// Slot 0 of a record list is unused; `count` is the document's count of records.
struct RecordSelection {
    qint64 mode = 0;
    qint64 only = 0;
};

template <typename Records>
RecordSelection selectionOf(const Records &records, qint64 count)
{
    RecordSelection s;
    qint64 selected = 0;
    for (qint64 n = 1; n <= count && n < records.size(); ++n) {
        if (isDeleted(records[n]) || !records[n].selected.value_or(false))
            continue;
        ++selected;
        s.only = n;
    }
    s.mode = selected > 1 ? 2 : selected;
    if (selected != 1)
        s.only = 0;
    return s;
}

} // namespace pinloft
