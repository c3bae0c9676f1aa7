/*
 * Checks that the built-in pictures can be fetched by name or by accessor, and that both ways give
 * the same shared image. Every listed name must load and show something, and an unknown name must
 * give a null image.
 */
#include "common/bundleimages.h"

#include <gtest/gtest.h>

using namespace pinloft;

TEST(BundleImages, EveryNameResolvesToAPicture)
{
    const QStringList names = gBundleImageNames();
    EXPECT_EQ(names.size(), 20);
    for (const QString &name : names) {
        SCOPED_TRACE(name.toStdString());
        const QImage image = gBundleImage(name);
        ASSERT_FALSE(image.isNull());
        // Measured in logical units, so an image 28 pixels wide with a device pixel ratio of 2
        // counts as 14.
        EXPECT_GE(image.deviceIndependentSize().width(), 14);
        // Something is drawn: not every pixel is transparent.
        bool drawn = false;
        for (int y = 0; y < image.height() && !drawn; ++y) {
            for (int x = 0; x < image.width() && !drawn; ++x)
                drawn = qAlpha(image.pixel(x, y)) != 0;
        }
        EXPECT_TRUE(drawn);
    }
}

TEST(BundleImages, LoadedOnceAndShared)
{
    const QImage first = _x_grid::grid();
    // Copies of a QImage keep one cache key, while a second load of the same pixels would get a
    // new one.
    EXPECT_EQ(first.cacheKey(), gBundleImage(QStringLiteral("grid")).cacheKey());
    EXPECT_EQ(first.cacheKey(), _x_grid::grid().cacheKey());
    EXPECT_NE(first.cacheKey(), _x_list::list().cacheKey());
    EXPECT_EQ(_x_userR2L::userR2L().cacheKey(), gBundleImage(QStringLiteral("userR2L")).cacheKey());
}

TEST(BundleImages, UnknownNameGivesNoPicture)
{
    EXPECT_TRUE(gBundleImage(QStringLiteral("nosuchimage")).isNull());
    // Asked twice so that a failed lookup can't leave something behind that the next one returns.
    EXPECT_TRUE(gBundleImage(QStringLiteral("nosuchimage")).isNull());
    EXPECT_FALSE(_x_check1::check1().isNull());
}
