// QuickDraw pictures against an independent implementation: the fixtures are ImageMagick's
// PICT writer's output or made from the published layout (tests/fixtures/pict, with the
// script that made them and the PNG each must decode to).
#include "common/quickdrawpict.h"
#include "support/testutil.h"

#include <QImage>

#include <gtest/gtest.h>

using namespace pinloft;

namespace {

// The largest difference of any colour component; -1 when the sizes differ.
int largestDifference(const QImage &decoded, const QImage &expected)
{
    if (decoded.size() != expected.size())
        return -1;
    const QImage a = decoded.convertToFormat(QImage::Format_RGB32);
    const QImage b = expected.convertToFormat(QImage::Format_RGB32);
    int worst = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            worst = std::max({worst, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                              std::abs(qBlue(p) - qBlue(q))});
        }
    return worst;
}

QByteArray fixture(const char *name)
{
    return test::readFile(test::fixturePath(QStringLiteral("pict/") + QLatin1String(name)));
}

} // namespace

TEST(QuickDrawPict, FixturesDecodeToTheirPictures)
{
    struct Case {
        const char *pict;
        const char *png;
        int tolerance; // the 16-bit sources of ImageMagick's pictures round to 8 bits
    };
    const Case cases[] = {
        {"direct32.pict", "direct32.png", 1},           // DirectBitsRect, 32 bits, PackBits per component
        {"wide32.pict", "wide32.png", 1},               // rows over 250 bytes: two-byte counts
        {"indexed8.pict", "indexed8.png", 1},           // PackBitsRect, 8 bits, colour table
        {"wide8.pict", "wide8.png", 0},
        {"tiny4.pict", "tiny4.png", 0},                 // rows under 8 bytes are not packed
        {"indexed4.pict", "indexed4.png", 0},
        {"indexed2.pict", "indexed2.png", 0},
        {"bitmap1_v1.pict", "bitmap1_v1.png", 0},       // version 1, a 1-bit BitMap
        {"bitmap1_unpacked.pict", "bitmap1_unpacked.png", 0}, // BitsRect: rows as they stand
        {"direct16.pict", "direct16.png", 0},           // 16 bits, PackBits of two-byte units
        {"direct16_wide.pict", "direct16_wide.png", 0},
        {"clip4.pict", "clip4.png", 0},                 // an L-shaped clip region
        {"mask4.pict", "clip4.png", 0},                 // the same L as the mask of PackBitsRgn
    };
    for (const Case &c : cases) {
        const QByteArray file = fixture(c.pict);
        ASSERT_FALSE(file.isEmpty()) << c.pict;
        const QImage expected(test::fixturePath(QStringLiteral("pict/") + QLatin1String(c.png)));
        ASSERT_FALSE(expected.isNull()) << c.png;
        const QImage decoded = pict::decode(file);
        ASSERT_FALSE(decoded.isNull()) << c.pict;
        const int difference = largestDifference(decoded, expected);
        EXPECT_GE(difference, 0) << c.pict << " size";
        EXPECT_LE(difference, c.tolerance) << c.pict;
        // A resource holds the picture without the 512 bytes of a picture file.
        EXPECT_EQ(pict::decode(file.mid(512)), decoded) << c.pict;
    }
}

TEST(QuickDrawPict, DamagedPicturesAreRefusedOrPartlyDrawnNeverReadOutside)
{
    const QByteArray file = fixture("direct32.pict").mid(512);
    ASSERT_FALSE(file.isEmpty());
    // Every truncation either gives nothing or a picture of the frame (the sanitizers catch
    // any read past the end).
    for (qsizetype size = 0; size < file.size(); ++size) {
        const QImage image = pict::decode(file.left(size));
        if (!image.isNull())
            EXPECT_EQ(image.size(), QSize(37, 23));
    }
    // A frame beyond the bounds, a version that is none, a picture without bitmaps.
    QByteArray huge = file;
    huge[6] = char(0x7F);
    huge[8] = char(0x7F);
    EXPECT_TRUE(pict::decode(huge).isNull());
    QByteArray noVersion = file;
    noVersion[10] = char(0x12);
    EXPECT_TRUE(pict::decode(noVersion).isNull());
    EXPECT_TRUE(pict::decode(QByteArray("\x00\x0A\x00\x00\x00\x00\x00\x10\x00\x10\x11\x01\xFF", 13)).isNull());
    EXPECT_TRUE(pict::decode({}).isNull());
    // Every byte changed in turn: never a crash.
    for (qsizetype i = 0; i < file.size(); ++i) {
        QByteArray bent = file;
        bent[i] = char(bent[i] ^ 0xA5);
        (void)pict::decode(bent);
    }
}
