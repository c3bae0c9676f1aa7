#include "platform/picturebytes.h"

#include <QBuffer>
#include <QtEndian>
#include <gtest/gtest.h>

namespace pinloft {
namespace {

QImage sample()
{
    QImage image(3, 2, QImage::Format_ARGB32);
    image.fill(Qt::red);
    image.setPixel(1, 1, qRgba(0, 0, 255, 128));
    return image;
}

QByteArray png(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A chunk of the given type whose length field says `claimed`, holding only `data`.
QByteArray chunk(const char *type, quint32 claimed, const QByteArray &data)
{
    QByteArray bytes(4, '\0');
    qToBigEndian(claimed, bytes.data());
    return bytes + QByteArray(type, 4) + data;
}

QByteArray withChunkBefore(const QByteArray &file, const char *before, const QByteArray &inserted)
{
    const qsizetype at = file.indexOf(before) - 4;
    return file.left(at) + inserted + file.mid(at);
}

// A file of a few bytes whose chunk claims a gigabyte is cut before that chunk; what comes
// before it decodes as it would have, and every sound or foreign file goes to the decoder as
// it stands.
TEST(PictureBytes, AChunkClaimingMoreThanTheFileHoldsIsCutBeforeDecoding)
{
    const QByteArray sound = png(sample());
    const QByteArray huge = chunk("zzZz", 0x40000025, "abcd");
    struct Case {
        const char *name;
        QByteArray bytes;
        bool unchanged;
        bool decodes;
    };
    const Case cases[] = {
        {"sound file", sound, true, true},
        {"not a PNG", QByteArray("GIF89a") + QByteArray(40, '\xff'), true, false},
        {"huge text chunk after the pixels", withChunkBefore(sound, "IEND", chunk("tEXt", 0x40000025, "Title")), false, true},
        {"huge unknown chunk after the pixels", withChunkBefore(sound, "IEND", huge), false, true},
        {"file ends inside the huge chunk", sound.left(sound.indexOf("IEND") - 4) + huge, false, true},
        {"huge chunk before the pixels", withChunkBefore(sound, "IDAT", chunk("tEXt", 0x7fffffff, "x")), false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray seen = picturebytes::bounded(c.bytes);
        if (c.unchanged)
            EXPECT_EQ(seen, c.bytes);
        else
            EXPECT_LE(seen.size(), c.bytes.size() + 12);
        const QImage image = picturebytes::decode(c.bytes);
        if (c.decodes)
            EXPECT_EQ(image.convertToFormat(QImage::Format_ARGB32), sample());
        else
            EXPECT_TRUE(image.isNull());
    }
}

// A claim only a few bytes beyond the end is cut as the huge ones are: the file becomes the
// chunks before the claiming one and an end chunk, which is the sound file again.
TEST(PictureBytes, AChunkClaimingAFewBytesMoreThanTheFileHoldsIsCutToo)
{
    const QByteArray sound = png(sample());
    const QByteArray beforeEnd = sound.left(sound.indexOf("IEND") - 4);
    const QByteArray crc("\x01\x02\x03\x04", 4);
    for (const QByteArray &file : {QByteArray(beforeEnd + chunk("tEXt", 7, "Title")), QByteArray(beforeEnd + chunk("tEXt", 7, "Title") + crc),
                                   QByteArray(beforeEnd + chunk("tEXt", 6, "Title") + crc)}) {
        EXPECT_EQ(picturebytes::bounded(file), sound);
        EXPECT_EQ(picturebytes::decode(file).convertToFormat(QImage::Format_ARGB32), sample());
    }
}

// Decoding to fit a size keeps the proportions and never enlarges; the header tells the size
// without the pixels.
TEST(PictureBytes, DecodesWithinASizeAndReadsTheSizeFromTheHeader)
{
    QImage wide(400, 100, QImage::Format_RGB32);
    wide.fill(Qt::green);
    const QByteArray file = png(wide);
    EXPECT_EQ(picturebytes::declaredSize(file), QSize(400, 100));
    EXPECT_EQ(picturebytes::decode(file, QSize(100, 100)).size(), QSize(100, 25));
    EXPECT_EQ(picturebytes::decode(file, QSize(800, 800)).size(), QSize(400, 100));
    EXPECT_EQ(picturebytes::decode(file).size(), QSize(400, 100));
    EXPECT_FALSE(picturebytes::declaredSize("not a picture").isValid());
}

} // namespace
} // namespace pinloft
