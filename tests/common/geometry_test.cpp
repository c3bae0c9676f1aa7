/*
 * Checks that the makers of rectangles, points, sizes and ranges keep each argument in its place,
 * and that the values, negative ones included, reach the Qt types unchanged.
 */
#include "common/geometry.h"

#include <gtest/gtest.h>

using namespace pinloft;

TEST(Geometry, MakersKeepTheirArgumentsInOrder)
{
    // Four different numbers, so that two swapped fields would show.
    const NSRect r = NSMakeRect(10, 20, 300, 40);
    EXPECT_EQ(r.x, 10);
    EXPECT_EQ(r.y, 20);
    EXPECT_EQ(r.width, 300);
    EXPECT_EQ(r.height, 40);
    EXPECT_EQ(toQRectF(r), QRectF(10, 20, 300, 40));

    EXPECT_EQ(toQPointF(NSMakePoint(1.5, -2)), QPointF(1.5, -2));
    EXPECT_EQ(toQSizeF(NSMakeSize(595, 842)), QSizeF(595, 842));

    const NSRange empty = NSMakeRange(0, 0);
    EXPECT_EQ(empty.location, 0);
    EXPECT_EQ(empty.length, 0);
    EXPECT_EQ(NSMakeRange(3, 2), (NSRange{3, 2}));
}

TEST(Geometry, NegativeSizesAreNotNormalised)
{
    const NSRect r = NSMakeRect(5, 5, -10, -20);
    EXPECT_EQ(r.width, -10);
    EXPECT_EQ(r.height, -20);
    EXPECT_EQ(toQRectF(r).width(), -10);
    EXPECT_EQ(NSMakeSize(-1, -2), (NSSize{-1, -2}));
}
