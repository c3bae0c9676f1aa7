// QuickDraw pictures against an independent implementation: the fixtures are ImageMagick's
// PICT writer's output or made from the published layout (tests/fixtures/pict, with the
// script that made them and the PNG each must decode to). Drawings are written here from the
// published opcode tables and checked by pixels that must or must not be drawn.
#include "common/quickdraw/quickdrawpict.h"
#include "support/testutil.h"

#include <QImage>

#include <chrono>
#include <optional>
#include <vector>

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

struct Box {
    int top, left, bottom, right;
};

// A picture written from the published layout: version 1 with byte opcodes, or version 2 with
// word opcodes at even offsets after its header (the extended header names the rectangle
// the drawing's coordinates span).
class PictureBytes
{
public:
    explicit PictureBytes(int version, Box frame, std::optional<Box> source = std::nullopt) : m_version(version)
    {
        word(0).rect(frame);
        if (version == 1) {
            byte(0x11).byte(0x01);
            return;
        }
        word(0x0011).word(0x02FF).word(0x0C00);
        if (source) {
            word(0xFFFE).word(0).longWord(0x00480000).longWord(0x00480000).rect(*source).longWord(0);
        } else {
            word(0xFFFF).word(0);
            for (int i = 0; i < 5; ++i)
                longWord(0);
        }
    }

    PictureBytes &op(int code)
    {
        if (m_version == 1)
            return byte(code);
        if (m_bytes.size() % 2)
            byte(0);
        return word(code);
    }
    PictureBytes &byte(int v)
    {
        m_bytes.append(char(v));
        return *this;
    }
    PictureBytes &word(int v) { return byte(v >> 8).byte(v); }
    PictureBytes &longWord(quint32 v) { return word(int(v >> 16)).word(int(v & 0xFFFF)); }
    PictureBytes &rect(Box b) { return word(b.top).word(b.left).word(b.bottom).word(b.right); }
    PictureBytes &point(int v, int h) { return word(v).word(h); }
    PictureBytes &rgb(int r, int g, int b) { return word(r * 257).word(g * 257).word(b * 257); }
    PictureBytes &bits(quint64 pattern) { return longWord(quint32(pattern >> 32)).longWord(quint32(pattern)); }
    PictureBytes &string(const QByteArray &text)
    {
        byte(int(text.size()));
        m_bytes.append(text);
        return *this;
    }
    // A polygon of (v, h) points.
    PictureBytes &polygon(const std::vector<QPoint> &vh)
    {
        word(int(10 + 4 * vh.size())).rect({0, 0, 0, 0});
        for (const QPoint &p : vh)
            point(p.x(), p.y());
        return *this;
    }
    PictureBytes &region(Box b) { return word(10).rect(b); }
    PictureBytes &raw(const QByteArray &bytes)
    {
        m_bytes.append(bytes);
        return *this;
    }

    QByteArray bytes() const
    {
        PictureBytes done = *this;
        done.op(0xFF);
        done.m_bytes[0] = char(done.m_bytes.size() >> 8);
        done.m_bytes[1] = char(done.m_bytes.size());
        return done.m_bytes;
    }

private:
    int m_version;
    QByteArray m_bytes;
};

constexpr QRgb kBlack = qRgb(0, 0, 0);
constexpr QRgb kWhite = qRgb(255, 255, 255);

struct Pixel {
    int x, y;
    QRgb colour;
};

int darkPixels(const QImage &image, const QRect &area)
{
    int dark = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                ++dark;
    return dark;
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
    // A frame beyond the bounds, a version that is none, a picture of nothing.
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

TEST(QuickDrawPict, DrawingsAreDrawnAsQuickDrawDrawsThem)
{
    const Box frame20{0, 0, 20, 20};
    const Box frame30{0, 0, 30, 30};
    const quint64 gray = 0xAA55AA55AA55AA55;
    struct Case {
        const char *name;
        QByteArray picture;
        std::vector<Pixel> pixels;
    };
    const Case cases[] = {
        {"a rectangle framed inside its bounds by a 2x2 pen",
         PictureBytes(1, frame20).op(0x07).point(2, 2).op(0x30).rect({2, 2, 18, 18}).bytes(),
         {{2, 2, kBlack}, {3, 3, kBlack}, {17, 17, kBlack}, {10, 3, kBlack}, {16, 10, kBlack},
          {4, 4, kWhite}, {15, 10, kWhite}, {10, 10, kWhite}, {1, 1, kWhite}, {18, 18, kWhite}}},
        {"an oval painted in an RGB foreground",
         PictureBytes(2, frame20).op(0x1A).rgb(255, 0, 0).op(0x51).rect(frame20).bytes(),
         {{10, 10, qRgb(255, 0, 0)}, {10, 1, qRgb(255, 0, 0)}, {0, 0, kWhite}, {19, 0, kWhite},
          {0, 19, kWhite}, {19, 19, kWhite}}},
        {"a line hangs its 1x1 pen below and right of its points",
         PictureBytes(1, frame30).op(0x20).point(2, 2).point(2, 20).bytes(),
         {{2, 2, kBlack}, {11, 2, kBlack}, {20, 2, kBlack}, {1, 2, kWhite}, {21, 2, kWhite},
          {11, 3, kWhite}, {11, 1, kWhite}}},
        {"a diagonal line is one pixel thick",
         PictureBytes(1, frame20).op(0x20).point(0, 0).point(10, 10).bytes(),
         {{0, 0, kBlack}, {5, 5, kBlack}, {10, 10, kBlack}, {6, 5, kWhite}, {5, 6, kWhite}, {11, 11, kWhite}}},
        {"a 3x2 pen widens a line right and down",
         PictureBytes(1, frame30).op(0x07).point(2, 3).op(0x20).point(5, 5).point(5, 15).bytes(),
         {{5, 5, kBlack}, {17, 6, kBlack}, {18, 5, kWhite}, {4, 5, kWhite}, {10, 7, kWhite}, {10, 4, kWhite}}},
        {"LineFrom and ShortLineFrom go on from the last line's end",
         PictureBytes(1, frame20)
             .op(0x20).point(2, 2).point(2, 10).op(0x21).point(10, 10).op(0x23).byte(5).byte(0xFD)
             .bytes(),
         {{10, 6, kBlack}, {10, 10, kBlack}, {13, 8, kBlack}, {15, 7, kBlack}, {9, 6, kWhite}, {11, 6, kWhite},
          {13, 10, kWhite}}},
        {"a pen of no width draws no line",
         PictureBytes(1, frame20)
             .op(0x31).rect({0, 0, 1, 1}).op(0x07).point(4, 0).op(0x20).point(2, 2).point(10, 10)
             .bytes(),
         {{0, 0, kBlack}, {2, 2, kWhite}, {5, 5, kWhite}}},
        {"the same forms take the last rectangle of any shape",
         PictureBytes(1, frame20).op(0x32).rect({4, 4, 16, 16}).op(0x59).bytes(),
         {{10, 10, kBlack}, {4, 4, kWhite}, {15, 15, kWhite}}},
        {"invertSameRect after paintSameOval",
         PictureBytes(1, frame20).op(0x32).rect({4, 4, 16, 16}).op(0x59).op(0x3B).bytes(),
         {{10, 10, kWhite}, {4, 4, kBlack}, {15, 15, kBlack}, {3, 3, kWhite}}},
        {"a polygon is painted inside its points",
         PictureBytes(1, frame20).op(0x71).polygon({{2, 2}, {2, 18}, {18, 2}}).bytes(),
         {{4, 4, kBlack}, {14, 3, kBlack}, {3, 14, kBlack}, {15, 15, kWhite}, {1, 1, kWhite}}},
        {"a polygon's frame is the pen's lines from point to point",
         PictureBytes(1, frame20).op(0x70).polygon({{2, 2}, {2, 18}, {18, 2}, {2, 2}}).bytes(),
         {{10, 2, kBlack}, {2, 10, kBlack}, {10, 10, kBlack}, {6, 6, kWhite}, {1, 10, kWhite}}},
        {"a quarter arc from 0 to 90 degrees covers the upper right quarter",
         PictureBytes(1, frame20).op(0x61).rect(frame20).word(0).word(90).bytes(),
         {{15, 5, kBlack}, {11, 2, kBlack}, {5, 5, kWhite}, {15, 15, kWhite}, {5, 15, kWhite}}},
        {"a framed arc is the oval's rim within its angles",
         PictureBytes(1, frame20).op(0x60).rect(frame20).word(90).word(90).bytes(),
         {{18, 13, kBlack}, {13, 18, kBlack}, {14, 14, kWhite}, {1, 13, kWhite}, {18, 6, kWhite}}},
        {"a rounded rectangle leaves its corners",
         PictureBytes(1, frame20).op(0x0B).point(10, 10).op(0x41).rect(frame20).bytes(),
         {{10, 0, kBlack}, {0, 10, kBlack}, {10, 10, kBlack}, {0, 0, kWhite}, {19, 19, kWhite}}},
        {"invert and erase",
         PictureBytes(1, frame20)
             .op(0x31).rect({0, 0, 10, 10}).op(0x33).rect({5, 5, 15, 15}).op(0x32).rect({0, 0, 3, 3})
             .bytes(),
         {{7, 7, kWhite}, {12, 12, kBlack}, {4, 4, kBlack}, {1, 1, kWhite}, {17, 17, kWhite}}},
        {"a region is painted, and framed inside",
         PictureBytes(1, frame20)
             .op(0x81).region({0, 0, 5, 5}).op(0x07).point(2, 2).op(0x80).region({8, 8, 18, 18})
             .bytes(),
         {{2, 2, kBlack}, {5, 5, kWhite}, {8, 8, kBlack}, {9, 16, kBlack}, {10, 10, kWhite}, {15, 15, kWhite}}},
        {"the clip region limits a paint",
         PictureBytes(1, frame20).op(0x01).region({0, 0, 10, 10}).op(0x31).rect(frame20).bytes(),
         {{5, 5, kBlack}, {9, 9, kBlack}, {15, 15, kWhite}, {5, 15, kWhite}, {10, 5, kWhite}}},
        {"the extended header's source rectangle scales the drawing and its clip onto the frame",
         PictureBytes(2, {0, 0, 40, 40}, Box{0, 0, 20, 20})
             .op(0x01).region({0, 0, 10, 10}).op(0x31).rect({0, 0, 20, 20})
             .bytes(),
         {{0, 0, kBlack}, {19, 19, kBlack}, {20, 20, kWhite}, {19, 25, kWhite}}},
        {"a scaled line keeps the pen below and right of its points",
         PictureBytes(2, {0, 0, 40, 40}, Box{0, 0, 20, 20}).op(0x20).point(5, 2).point(5, 12).bytes(),
         {{4, 10, kBlack}, {25, 11, kBlack}, {10, 9, kWhite}, {10, 12, kWhite}, {3, 10, kWhite}, {26, 10, kWhite}}},
        {"an origin change moves what follows",
         PictureBytes(1, frame20).op(0x0C).word(10).word(10).op(0x31).rect({10, 10, 15, 15}).bytes(),
         {{2, 2, kBlack}, {4, 4, kBlack}, {5, 5, kWhite}, {12, 12, kWhite}}},
        {"a fill pattern of half its bits is drawn as the mixed colour",
         PictureBytes(1, frame20)
             .op(0x0A).bits(gray).op(0x34).rect(frame20).op(0x09).bits(0).op(0x31).rect({0, 0, 5, 5})
             .bytes(),
         {{10, 10, qRgb(128, 128, 128)}, {2, 2, kWhite}}},
        {"patXor inverts",
         PictureBytes(1, frame20).op(0x31).rect({0, 0, 10, 10}).op(0x08).word(10).op(0x31).rect({5, 5, 15, 15}).bytes(),
         {{7, 7, kWhite}, {12, 12, kBlack}, {2, 2, kBlack}}},
        {"an old-style colour constant",
         PictureBytes(1, frame20).op(0x0E).longWord(205).op(0x31).rect({0, 0, 10, 10}).bytes(),
         {{5, 5, qRgb(255, 0, 0)}, {15, 15, kWhite}}},
        {"an RGB colour pattern paints its colour",
         PictureBytes(2, frame20).op(0x13).word(2).bits(gray).rgb(0, 0, 255).op(0x31).rect({0, 0, 10, 10}).bytes(),
         {{5, 5, qRgb(0, 0, 255)}, {15, 15, kWhite}}},
        {"a version 2 picture aligns its opcodes after text of odd size",
         PictureBytes(2, frame20).op(0x2B).byte(0).byte(0).string("ab").op(0x31).rect({10, 10, 20, 20}).bytes(),
         {{15, 15, kBlack}}},
    };
    for (const Case &c : cases) {
        const QImage image = pict::decode(c.picture);
        ASSERT_FALSE(image.isNull()) << c.name;
        const QRect frame(QPoint(0, 0), image.size());
        for (const Pixel &p : c.pixels) {
            ASSERT_TRUE(frame.contains(p.x, p.y)) << c.name;
            EXPECT_EQ(QColor(image.pixel(p.x, p.y)).name().toStdString(), QColor(p.colour).name().toStdString())
                << c.name << " at " << p.x << "," << p.y;
        }
    }
}

TEST(QuickDrawPict, PicturesOfOnlyDrawingsDecodeToTheirFrame)
{
    const QByteArray picture = PictureBytes(1, {10, 20, 40, 70}).op(0x30).rect({10, 20, 20, 30}).bytes();
    const QImage image = pict::decode(picture);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(50, 30));
    EXPECT_EQ(image.pixel(0, 0), kBlack);
    EXPECT_EQ(image.pixel(5, 5), kWhite);
    EXPECT_EQ(pict::decode(QByteArray(512, '\0') + picture), image); // as a picture file
    // Only state, or drawings that draw nothing, make no image.
    const Box frame{0, 0, 10, 10};
    EXPECT_TRUE(pict::decode(PictureBytes(1, frame).op(0x07).point(3, 3).op(0x09).bits(0).bytes()).isNull());
    EXPECT_TRUE(pict::decode(PictureBytes(1, frame).op(0x07).point(0, 3).op(0x20).point(1, 1).point(5, 5).bytes())
                    .isNull());
    // A QuickTime picture's drawings are no picture of its compressed image.
    EXPECT_TRUE(pict::decode(PictureBytes(2, frame).op(0x31).rect(frame).op(0x8200).longWord(0).bytes()).isNull());
}

TEST(QuickDrawPict, TextIsDrawnAtItsBaseline)
{
    // Latin text in Helvetica, then moved on by DHText; Japanese text in a Japanese font
    // number, and the same bytes in the system font, which read cleanly as Mac Japanese.
    const QByteArray nihon("\x93\xFA\x96\x7B", 4);
    const QByteArray picture = PictureBytes(1, {0, 0, 80, 140})
                                   .op(0x03).word(21).op(0x0D).word(14)
                                   .op(0x28).point(20, 4).string("Hello")
                                   .op(0x29).byte(70).string("World")
                                   .op(0x03).word(16384).op(0x28).point(45, 4).string(nihon)
                                   .op(0x03).word(0).op(0x28).point(70, 4).string(nihon)
                                   .bytes();
    const QImage image = pict::decode(picture);
    ASSERT_FALSE(image.isNull());
    EXPECT_GT(darkPixels(image, QRect(4, 8, 60, 14)), 20);  // "Hello", above its baseline at 20
    EXPECT_GT(darkPixels(image, QRect(74, 8, 60, 14)), 20); // "World", 70 to the right
    EXPECT_GT(darkPixels(image, QRect(4, 31, 40, 16)), 20);
    EXPECT_GT(darkPixels(image, QRect(4, 56, 40, 16)), 20);
    EXPECT_EQ(darkPixels(image, QRect(0, 0, 140, 4)), 0);
    EXPECT_EQ(darkPixels(image, QRect(60, 28, 80, 52)), 0); // two ideographs end well before
}

// A damaged picture whose frame maps onto the picture 240 times wider than high: its text
// would be rendered as glyph bitmaps thousands of pixels wide, which the font library refuses,
// and Qt then read a missing bitmap.
TEST(QuickDrawPict, TextStretchedFarInOneDirectionIsDrawnWithoutCrashing)
{
    const QByteArray file = fixture("stretched_text.pict");
    ASSERT_FALSE(file.isEmpty());
    EXPECT_FALSE(pict::decode(file).isNull());
}

TEST(QuickDrawPict, DamagedDrawingsEndInBoundedTime)
{
    using namespace std::chrono_literals;
    const Box frame{0, 0, 64, 64};
    // A polygon whose size runs past the data.
    const QByteArray overrun = PictureBytes(1, frame).op(0x71).word(0xFFFF).rect(frame).point(1, 1).bytes();
    EXPECT_TRUE(test::endsWithin(10s, [overrun] { (void)pict::decode(overrun); }));
    // A huge pen in every frame, line and polygon.
    PictureBytes hugePen(1, frame);
    hugePen.op(0x07).point(0x7FFF, 0x7FFF).op(0x20).point(-0x8000, -0x8000).point(0x7FFF, 0x7FFF);
    for (int op : {0x30, 0x40, 0x50})
        hugePen.op(op).rect({-0x8000, -0x8000, 0x7FFF, 0x7FFF});
    hugePen.op(0x60).rect({-0x8000, -0x8000, 0x7FFF, 0x7FFF}).word(0).word(300);
    hugePen.op(0x70).polygon({{-0x8000, -0x8000}, {0x7FFF, 0x7FFF}, {-0x8000, 0x7FFF}, {0x7FFF, -0x8000}});
    hugePen.op(0x80).region({-0x8000, -0x8000, 0x7FFF, 0x7FFF});
    const QByteArray huge = hugePen.bytes();
    QImage image;
    EXPECT_TRUE(test::endsWithin(10s, [huge, &image] { image = pict::decode(huge); }));
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.pixel(30, 30), kBlack);
    // A region of more rectangles than a region may have (a band of 4000, then bands that
    // each flip two more points) is left out; what follows is drawn.
    QByteArray lines;
    const auto put = [&lines](int v) { lines.append(char(v >> 8)).append(char(v)); };
    put(0);
    for (int x = 0; x < 8000; ++x)
        put(2 * x);
    put(0x7FFF);
    for (int y = 1; y < 40; ++y) {
        put(y);
        put(20000 + 2 * y);
        put(20001 + 2 * y);
        put(0x7FFF);
    }
    put(0x7FFF);
    const QByteArray tooMany = PictureBytes(1, frame)
                                   .op(0x81).word(int(10 + lines.size())).rect({0, 0, 40, 30000}).raw(lines)
                                   .op(0x31).rect({0, 0, 5, 5})
                                   .bytes();
    EXPECT_TRUE(test::endsWithin(10s, [tooMany, &image] { image = pict::decode(tooMany); }));
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.pixel(2, 2), kBlack);
    EXPECT_EQ(image.pixel(8, 2), kWhite); // inside the region, had it been painted
}

TEST(QuickDrawPict, RepeatedDrawingEndsWithinTheBudget)
{
    using namespace std::chrono_literals;
    // A paint of a large frame over and over, many tiny frames, and text of the largest size
    // stretched: each stops when the picture has drawn its share, with the image kept.
    PictureBytes large(1, {0, 0, 2000, 2000});
    large.op(0x31).rect({0, 0, 2000, 2000});
    for (int i = 0; i < 100000; ++i)
        large.op(0x3B);
    PictureBytes tiny(1, {0, 0, 20, 20});
    tiny.op(0x30).rect({0, 0, 2, 2});
    for (int i = 0; i < 400000; ++i)
        tiny.op(0x38);
    PictureBytes text(1, {0, 0, 200, 200});
    text.op(0x0D).word(0x7FFF).op(0x10).point(16, 16).point(1, 1);
    for (int i = 0; i < 2000; ++i)
        text.op(0x28).point(100, 0).string(QByteArray(255, 'W'));
    for (const QByteArray &picture : {large.bytes(), tiny.bytes(), text.bytes()}) {
        QImage image;
        EXPECT_TRUE(test::endsWithin(20s, [picture, &image] { image = pict::decode(picture); }));
        EXPECT_FALSE(image.isNull());
    }
}

TEST(QuickDrawPict, DamagedDrawingsAreNeverReadOutside)
{
    // Every truncation and every byte changed of a picture using every drawing opcode.
    const QByteArray picture =
        PictureBytes(2, {0, 0, 30, 30}, Box{0, 0, 15, 15})
            .op(0x01).region({0, 0, 30, 30}).op(0x02).bits(0).op(0x03).word(4).op(0x04).byte(7).op(0x05).word(2)
            .op(0x07).point(2, 1).op(0x08).word(9).op(0x09).bits(0xFF).op(0x0A).bits(0x0F).op(0x0B).point(4, 4)
            .op(0x0C).word(1).word(1).op(0x0D).word(9).op(0x0E).longWord(409).op(0x0F).longWord(30)
            .op(0x10).point(1, 2).point(1, 1).op(0x12).word(2).bits(0).rgb(1, 2, 3).op(0x1A).rgb(9, 9, 9)
            .op(0x1B).rgb(250, 250, 250).op(0x20).point(1, 1).point(9, 4).op(0x21).point(3, 3)
            .op(0x22).point(5, 5).byte(3).byte(0xFE).op(0x23).byte(1).byte(1)
            .op(0x2C).word(8).word(30).byte(5).raw("Osaka").op(0x03).word(30)
            .op(0x28).point(10, 1).string("A\x8E\x73").op(0x29).byte(3).string("b").op(0x2A).byte(3).string("c")
            .op(0x2B).byte(1).byte(1).string("d").op(0x30).rect({1, 1, 9, 9}).op(0x3C).op(0x44).rect({2, 2, 8, 12})
            .op(0x4A).op(0x53).rect({0, 0, 5, 5}).op(0x58).op(0x62).rect({1, 1, 14, 14}).word(30).word(-200)
            .op(0x6B).word(10).word(40).op(0x74).polygon({{1, 1}, {14, 2}, {7, 13}}).op(0x78)
            .op(0x80).region({3, 3, 12, 12}).op(0x8C)
            .bytes();
    ASSERT_FALSE(pict::decode(picture).isNull());
    for (qsizetype size = 0; size < picture.size(); ++size) {
        const QImage image = pict::decode(picture.left(size));
        if (!image.isNull())
            EXPECT_EQ(image.size(), QSize(30, 30));
    }
    for (qsizetype i = 0; i < picture.size(); ++i)
        for (const char flip : {char(0xA5), char(0x80), char(0x01)}) {
            QByteArray bent = picture;
            bent[i] = char(bent[i] ^ flip);
            (void)pict::decode(bent);
        }
}
