#pragma once
// The small value structures of rectangles, points, sizes, character ranges and page margins.
// Lengths are in points (1/72 inch); ranges count UTF-16 code units, as QString does.
// They live in memory only: no file or clipboard format holds them.
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QtGlobal>

#include <cstddef>

namespace pinloft {

struct NSRect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    bool operator==(const NSRect &) const = default;
};

struct NSPoint {
    double x = 0;
    double y = 0;
    bool operator==(const NSPoint &) const = default;
};

struct NSSize {
    double width = 0;
    double height = 0;
    bool operator==(const NSSize &) const = default;
};

struct NSRange {
    qint64 location = 0;
    qint64 length = 0;
    bool operator==(const NSRange &) const = default;
};

// The page margins of the current page setup; its users set the fields directly.
struct TVMargin {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
    bool operator==(const TVMargin &) const = default;
};

// Every field is eight bytes wide and they follow each other in order, as in the platform's
// structures.
static_assert(sizeof(NSRect) == 32 && offsetof(NSRect, height) == 24);
static_assert(sizeof(NSPoint) == 16 && sizeof(NSSize) == 16);
static_assert(sizeof(NSRange) == 16 && offsetof(NSRange, length) == 8);
static_assert(sizeof(TVMargin) == 32 && offsetof(TVMargin, bottom) == 24);

// The makers store their arguments as given: negative sizes are not normalised.
constexpr NSRect NSMakeRect(double x, double y, double width, double height)
{
    return {x, y, width, height};
}

constexpr NSPoint NSMakePoint(double x, double y)
{
    return {x, y};
}

constexpr NSSize NSMakeSize(double width, double height)
{
    return {width, height};
}

constexpr NSRange NSMakeRange(qint64 location, qint64 length)
{
    return {location, length};
}

// Where the platform call takes Qt's own types.
inline QRectF toQRectF(const NSRect &r)
{
    return QRectF(r.x, r.y, r.width, r.height);
}

inline QPointF toQPointF(const NSPoint &p)
{
    return QPointF(p.x, p.y);
}

inline QSizeF toQSizeF(const NSSize &s)
{
    return QSizeF(s.width, s.height);
}

} // namespace pinloft
