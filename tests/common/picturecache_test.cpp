#include "common/picturecache.h"

#include <QBuffer>
#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
extern "C" void __sanitizer_purge_allocator();
#endif

namespace pinloft {
namespace {

QByteArray pngFile(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Freed memory is handed out again at once, as the program's allocator does; the address
// sanitizer would otherwise hold it back for a long while.
void letFreedMemoryBeReused()
{
#if defined(__SANITIZE_ADDRESS__)
    __sanitizer_purge_allocator();
#endif
}

// The picture as the cache shows it at that size, once it is decoded.
QImage shownWhenDecoded(PictureCache &cache, const Picture &picture, QSize size)
{
    std::optional<QImage> shown = cache.shown(picture, size);
    if (!shown) {
        cache.waitForDone();
        shown = cache.shown(picture, size);
    }
    return shown.value_or(QImage());
}

// Pictures come and go while the cache keeps what it decoded of them (a card deleted, a new
// one pasted at the same size): each new picture shows its own pixels, never those of one
// that went before it, wherever it was made.
TEST(PictureCache, APictureMadeAfterAnotherWentShowsItsOwnPixels)
{
    PictureCache cache;
    const QSize size(8, 6);
    for (int round = 0; round < 64; ++round) {
        const QColor colour(round * 4, 255 - round * 4, 128);
        {
            QImage image(size, QImage::Format_RGB32);
            image.fill(colour);
            const Picture picture = Picture::fromBytes(pngFile(image));
            ASSERT_FALSE(picture.hasPixels());
            const QImage shown = shownWhenDecoded(cache, picture, size);
            ASSERT_FALSE(shown.isNull()) << round;
            EXPECT_EQ(shown.pixelColor(3, 2), colour) << "round " << round;
        }
        letFreedMemoryBeReused();
    }
}

} // namespace
} // namespace pinloft
