#pragma once
// Records as the board makes them, for the fixtures of the document and every layer above it:
// the fields a new object always carries are set, the rest stay absent as in a fresh record.
#include "document/model/records.h"

#include <optional>

namespace pinloft::test {

// A card in group 0 without a frame, white, unlocked, with horizontal text.
inline ItemRecord cardRecord(const QString &kind, qint64 x, qint64 y, qint64 w, qint64 h)
{
    return ItemRecord{.kind = kind,
                      .gno = 0,
                      .frame = 0,
                      .bkclr = 0xFFFFFF,
                      .x = x,
                      .y = y,
                      .w = w,
                      .h = h,
                      .uflg = 0,
                      .locked = false};
}

// A figure in group 0; pen and colours only where given.
inline FigureRecord figureRecord(const QString &kind, qint64 x1, qint64 y1, qint64 x2, qint64 y2,
                                 std::optional<qint64> pen = std::nullopt, std::optional<qint64> colour = std::nullopt,
                                 std::optional<qint64> fill = std::nullopt)
{
    return FigureRecord{
        .kind = kind, .gno = 0, .x1 = x1, .x2 = x2, .y1 = y1, .y2 = y2, .pen = pen, .color = colour, .colorF = fill};
}

inline GroupRecord groupRecord(qint64 number, const QString &name, bool shown = true)
{
    return GroupRecord{.gnam = name, .gno = number, .gact = shown};
}

} // namespace pinloft::test
