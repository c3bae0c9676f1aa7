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

} // namespace pinloft
