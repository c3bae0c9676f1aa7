/*
 * Makes small pictures, encodes each with photoPng and reads any resulting file back through
 * QImage to compare it with its source. The table also fixes which pictures get a file: RGB32
 * ones, with or without a set resolution or colour space, but not those carrying text, in an alpha
 * or grey format, or null.
 */
#include "common/photopng.h"

#include <QColorSpace>
#include <QImage>
#include <QRandomGenerator>
#include <gtest/gtest.h>

#include <functional>

namespace pinloft {
namespace {

// A small photograph: soft shades with grain, in every channel.
QImage photo()
{
    QImage image(61, 37, QImage::Format_RGB32);
    // The fixed seed gives the same grain on each call, so a failure can be repeated.
    QRandomGenerator random(5);
    // Red stays within 60 * 4 + 2 = 242, but green reaches 36 * 6 + 60 = 276 and wraps to 20,
    // which puts a sharp edge among the soft shades.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb((x * 4 + int(random.bounded(3))) & 0xFF, (y * 6 + x) & 0xFF,
                                      (200 - x - y + int(random.bounded(5))) & 0xFF));
    return image;
}

// The file reads back as the picture it was made of: every pixel, the resolution and the
// colour space; a picture it cannot carry whole gets no file, for Qt's writer to take.
TEST(PhotoPng, ReadsBackAsThePictureOrIsNotMade)
{
    struct Case {
        const char *name;
        std::function<QImage()> make;
        bool made;
    };
    const std::vector<Case> cases = {
        {"a photograph", [] { return photo(); }, true},
        {"at 300 dpi",
         [] {
             QImage p = photo();
             // 300 dots per inch / 0.0254 metres per inch = 11811 dots per metre, rounded.
             p.setDotsPerMeterX(11811);
             p.setDotsPerMeterY(11811);
             return p;
         },
         true},
        {"in Display P3",
         [] {
             QImage p = photo();
             p.setColorSpace(QColorSpace(QColorSpace::DisplayP3));
             return p;
         },
         true},
        {"one pixel wide", [] { return photo().copy(0, 0, 1, 37); }, true},
        {"with a text", [] {
             QImage p = photo();
             p.setText("Comment", "from the camera");
             return p;
         },
         false},
        {"with alpha", [] { return photo().convertToFormat(QImage::Format_ARGB32); }, false},
        {"grey", [] { return photo().convertToFormat(QImage::Format_Grayscale8); }, false},
        {"null", [] { return QImage(); }, false},
    };
    for (const Case &c : cases) {
        const QImage image = c.make();
        const std::optional<QByteArray> png = photoPng(image);
        ASSERT_EQ(png.has_value(), c.made) << c.name;
        if (!png)
            continue;
        EXPECT_TRUE(png->startsWith("\x89PNG\r\n\x1a\n")) << c.name;
        const QImage back = QImage::fromData(*png, "PNG");
        ASSERT_FALSE(back.isNull()) << c.name;
        // The decoder chooses its own format, and QImage's comparison fails when formats differ
        // even if the colours agree.
        EXPECT_EQ(back.convertToFormat(QImage::Format_RGB32), image) << c.name;
        EXPECT_EQ(back.dotsPerMeterX(), image.dotsPerMeterX()) << c.name;
        EXPECT_EQ(back.dotsPerMeterY(), image.dotsPerMeterY()) << c.name;
        EXPECT_EQ(back.colorSpace(), image.colorSpace()) << c.name;
    }
}

} // namespace
} // namespace pinloft
