#include "common/picture.h"

#include <QBuffer>
#include <QDeadlineTimer>
#include <QRandomGenerator>
#include <QThread>
#include <gtest/gtest.h>

#include <vector>

namespace pinloft {
namespace {

// A photograph's JPEG file: soft shades with grain, seeded so that each is its own.
QByteArray jpegPhoto(int width, int height, quint32 seed)
{
    QImage image(width, height, QImage::Format_RGB32);
    QRandomGenerator random(seed);
    for (int y = 0; y < height; ++y) {
        auto *row = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            row[x] = qRgb((x + int(random.bounded(9))) & 0xFF, (y * 3 + x / 2) & 0xFF, (int(seed) * 40 - x + y) & 0xFF);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 90);
    return bytes;
}

// Waits until the picture's PNG file is made without asking for it; false after a minute.
bool madeAhead(const Picture &picture)
{
    const QDeadlineTimer deadline(60000);
    while (!picture.hasPngFile()) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(5);
    }
    return true;
}

// A photograph's PNG file begun ahead of the save is the file the save would have made
// itself, whether the save finds it made, asks while it is being made, or asks again.
TEST(PictureAhead, GivesTheFileASaveMakesItself)
{
    const QByteArray jpeg = jpegPhoto(640, 400, 1);
    const std::optional<QByteArray> plain = Picture::fromBytes(jpeg).pngFile();
    ASSERT_TRUE(plain && plain->startsWith("\x89PNG"));

    struct Case {
        const char *name;
        bool waitFirst;
    };
    for (const Case c : {Case{"found made", true}, Case{"asked at once", false}}) {
        const Picture picture = Picture::fromBytes(jpeg);
        picture.encodeAhead();
        if (c.waitFirst)
            ASSERT_TRUE(madeAhead(picture)) << c.name;
        EXPECT_EQ(picture.pngFile(), plain) << c.name;
        picture.encodeAhead(); // made already: nothing begins
        EXPECT_EQ(picture.pngFile(), plain) << c.name;
    }

    // A PNG file is its own file: nothing to make.
    const Picture png = Picture::fromBytes(*plain);
    png.encodeAhead();
    EXPECT_EQ(png.pngFile(), plain);
}

// Photographs deleted while their files are made ahead: the worker lets go of their files
// and stores nothing, and a photograph pasted after them gets its own file.
TEST(PictureAhead, PicturesGoneWhileEncodedAreLetGo)
{
    std::vector<QByteArray> files;
    for (quint32 seed = 2; seed < 6; ++seed) {
        files.push_back(jpegPhoto(1200, 800, seed));
        Picture gone = Picture::fromBytes(files.back());
        gone.encodeAhead();
        if (seed % 2 == 0)
            QThread::msleep(20); // some begun, some still waiting
    }
    const QByteArray last = jpegPhoto(300, 200, 9);
    const Picture kept = Picture::fromBytes(last);
    kept.encodeAhead();
    // One worker takes them in turn: the pictures before are done with once this one is.
    ASSERT_TRUE(madeAhead(kept));
    EXPECT_EQ(kept.pngFile(), Picture::fromBytes(last).pngFile());
    for (const QByteArray &file : files)
        EXPECT_TRUE(file.isDetached());
}

} // namespace
} // namespace pinloft
