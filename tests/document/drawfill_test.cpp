// Opaque fills and pictures written straight into a picture are the pixels the painter fills
// and draws, for every painter state, picture format, colour and rectangle, fractions and far
// edges included.
#include "document/draw/drawfill.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <iterator>
#include <limits>
#include <string>

using namespace pinloft;

namespace {

// One way to set up a painter. The name goes into the failure trace, and apply runs on a new
// painter for every picture, so no state leaks from one case into the next.
struct PainterState {
    const char *what;
    std::function<void(QPainter &)> apply;
};

// A copy of base after draw on a painter in state.
QImage painted(const QImage &base, const PainterState &state, const std::function<void(QPainter &)> &draw)
{
    // A deep copy, so that both sides of a comparison start from the same pixels and base stays as
    // it was.
    QImage picture = base.copy();
    QPainter g(&picture);
    state.apply(g);
    draw(g);
    return picture;
}

// Every format, state, colour and rectangle is combined, 4 * 11 * 4 * 14 = 2464 comparisons, and
// whole-pixel rectangles are compared once more through the QRect overload. Only the resulting
// pixels count: the test does not tell whether fillSolid wrote them itself or left them to the
// painter.
TEST(DrawFillTest, DirectFillsAreThePixelsThePainterFills)
{
    const PainterState states[] = {
        {"plain", [](QPainter &) {}},
        {"moved by whole pixels", [](QPainter &g) { g.translate(7, -3); }},
        {"moved by fractions", [](QPainter &g) { g.translate(2.5, 0.25); }},
        {"moved by fractions below 0", [](QPainter &g) { g.translate(-2.5, -0.5); }},
        {"scaled", [](QPainter &g) { g.scale(0.5, 2); }},
        {"rotated", [](QPainter &g) { g.rotate(10); }},
        {"clipped", [](QPainter &g) { g.setClipRect(QRect(5, 4, 20, 9)); }},
        {"smoothed", [](QPainter &g) { g.setRenderHint(QPainter::Antialiasing); }},
        {"half opaque", [](QPainter &g) { g.setOpacity(0.5); }},
        {"source", [](QPainter &g) { g.setCompositionMode(QPainter::CompositionMode_Source); }},
        {"multiply", [](QPainter &g) { g.setCompositionMode(QPainter::CompositionMode_Multiply); }},
    };
    // Beside plain rectangles these hang over an edge (-5, -5 with 12x9 leaves columns 0 to 6 and
    // rows 0 to 3), lie wholly outside the 40x30 picture, have edges at or near half pixels, have
    // a negative width (10.7 - 4.4 spans 6.3 to 10.7), are empty or thinner than a pixel, or hold
    // numbers that no int can take.
    const QRectF rects[] = {
        {3, 4, 10, 6},        {0, 0, 40, 30},      {-5, -5, 12, 9},       {35, 25, 20, 20},
        {2.5, 3.5, 4.5, 2.5}, {0.49, 0.5, 1, 1},   {-1.5, -0.5, 3, 3},    {10.7, 2.2, -4.4, 5.6},
        {5, 5, 0, 4},         {5, 5, 0.4, 0.4},    {50, 50, 5, 5},        {1e12, 0, 10, 10},
        {-1e12, -1e12, 2e12, 2e12},
        {std::numeric_limits<double>::quiet_NaN(), 0, 5, 5},
    };
    // The third colour is see-through and must blend with what lies below; the last is an invalid
    // QColor, which has to come out as the painter treats it.
    const QColor colours[] = {QColor(200, 30, 40), QColor(0, 0, 0), QColor(10, 20, 30, 128), QColor()};
    for (const QImage::Format format :
         {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied, QImage::Format_RGB888, QImage::Format_ARGB32}) {
        for (const PainterState &state : states) {
            for (const QColor &colour : colours) {
                for (const QRectF &r : rects) {
                    SCOPED_TRACE(std::string(state.what) + ", format " + std::to_string(int(format)) + ", colour "
                                 + colour.name(QColor::HexArgb).toStdString() + ", rect " + std::to_string(r.x())
                                 + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x"
                                 + std::to_string(r.height()));
                    // The background differs from all the fill colours, so a pixel missed or
                    // filled by mistake shows up in the comparison.
                    QImage base(40, 30, format);
                    base.fill(QColor(90, 160, 220));
                    EXPECT_TRUE(painted(base, state, [&](QPainter &g) { fillSolid(g, r, colour); })
                                == painted(base, state, [&](QPainter &g) { g.fillRect(r, colour); }));
                    // Whole-pixel rectangles through their own overload.
                    const bool small = std::abs(r.x()) + std::abs(r.width()) + std::abs(r.y()) + std::abs(r.height()) < 1e6;
                    // Converting a double beyond the range of int is undefined, so the 1e12
                    // rectangles must not reach the casts. The NaN one stays out as well, since a
                    // comparison with NaN is false.
                    const QRect whole = small ? QRect(int(r.x()), int(r.y()), int(r.width()), int(r.height())) : QRect();
                    // The casts drop fractions, so 2.5, 3.5, 4.5, 2.5 becomes 2, 3, 4, 2, no
                    // longer equals r and is skipped here.
                    if (small && QRectF(whole) == r)
                        EXPECT_TRUE(painted(base, state, [&](QPainter &g) { fillSolid(g, whole, colour); })
                                    == painted(base, state, [&](QPainter &g) { g.fillRect(whole, colour); }));
                }
            }
        }
    }
}

// Works like the fill test, with drawPicture against drawImage: 2 formats, 9 states, 5 pictures
// and 7 places make 630 comparisons.
TEST(DrawFillTest, DirectCopiesAreThePixelsThePainterDraws)
{
    const PainterState states[] = {
        {"plain", [](QPainter &) {}},
        {"moved by whole pixels", [](QPainter &g) { g.translate(-4, 6); }},
        {"moved by fractions", [](QPainter &g) { g.translate(0.5, 1.25); }},
        {"scaled", [](QPainter &g) { g.scale(1.5, 1); }},
        {"clipped", [](QPainter &g) { g.setClipRect(QRect(5, 4, 20, 9)); }},
        {"smoothed", [](QPainter &g) { g.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform); }},
        {"half opaque", [](QPainter &g) { g.setOpacity(0.5); }},
        {"source", [](QPainter &g) { g.setCompositionMode(QPainter::CompositionMode_Source); }},
        {"darken", [](QPainter &g) { g.setCompositionMode(QPainter::CompositionMode_Darken); }},
    };
    // Pictures of every kind of pixel: opaque, see-through, and opaque by format whatever
    // their top byte holds.
    QImage opaque(9, 7, QImage::Format_RGB32);
    // Alpha rises from 10 in column 0 to 20 * 8 + 10 = 170 in column 8, so each pixel of this
    // picture needs blending.
    QImage seeThrough(9, 7, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < 7; ++y) {
        for (int x = 0; x < 9; ++x) {
            // Each pixel has its own colour, so a copy shifted by even one row or column cannot
            // pass.
            opaque.setPixel(x, y, qRgb(x * 25, y * 30, 100));
            // The format stores colours already multiplied by their alpha, hence qPremultiply.
            seeThrough.setPixel(x, y, qPremultiply(qRgba(x * 25, y * 30, 100, 20 * x + 10)));
        }
    }
    QImage stray = opaque.copy();
    // Clears the unused top byte of pixel (3, 2), 0xFF4B3C64 to 0x004B3C64. A copy that took this
    // byte for alpha, or carried it into a premultiplied picture, would differ from the painter.
    reinterpret_cast<quint32 *>(stray.scanLine(2))[3] &= 0x00FFFFFF;
    QImage doubled = opaque.copy();
    // At ratio 2 the painter shows the 9x7 pixels as 4.5x3.5 units, so copying pixel for pixel
    // would be wrong.
    doubled.setDevicePixelRatio(2);
    const QImage pictures[] = {opaque, seeThrough, stray, doubled, opaque.convertToFormat(QImage::Format_RGB888)};
    // On the 40x30 picture and with a plain painter, (-4, -3) leaves 5x4 pixels at the top left
    // and (36, 27) leaves 4x3 at the bottom right. (40, 5) and (-9, 0) just miss the picture on
    // either side, and 1 << 30 is far off it.
    const QPoint places[] = {{3, 2}, {0, 0}, {-4, -3}, {36, 27}, {40, 5}, {-9, 0}, {1 << 30, 0}};
    for (const QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied}) {
        for (const PainterState &state : states) {
            for (size_t k = 0; k < std::size(pictures); ++k) {
                for (const QPoint &at : places) {
                    SCOPED_TRACE(std::string(state.what) + ", format " + std::to_string(int(format)) + ", picture "
                                 + std::to_string(k) + " at " + std::to_string(at.x()) + "," + std::to_string(at.y()));
                    QImage base(40, 30, format);
                    base.fill(QColor(90, 160, 220));
                    EXPECT_TRUE(painted(base, state, [&](QPainter &g) { drawPicture(g, at, pictures[k]); })
                                == painted(base, state, [&](QPainter &g) { g.drawImage(at, pictures[k]); }));
                }
            }
        }
    }
}

// A picture shared with a copy while it is painted: the painter writes into the shared
// pixels, and so does the fill.
TEST(DrawFillTest, APictureSharedWhilePaintedIsFilledWhereThePainterPaints)
{
    QImage picture(20, 20, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter g(&picture);
    // From here on the pixels have two owners. Reaching them through a call that detaches, such as
    // the non-const scanLine, would give picture a new buffer while the open painter went on
    // writing into the old one.
    const QImage shared = picture;
    fillSolid(g, QRect(2, 2, 5, 5), QColor(255, 0, 0));
    QImage green(3, 3, QImage::Format_RGB32);
    green.fill(QColor(0, 255, 0));
    drawPicture(g, QPoint(15, 2), green);
    // The painter's own fill comes after the two direct writes; all three must end up in the same
    // buffer for the checks below to hold.
    g.fillRect(QRect(10, 10, 5, 5), QColor(0, 0, 255));
    g.end();
    EXPECT_EQ(picture.pixelColor(3, 3), QColor(255, 0, 0));
    EXPECT_EQ(picture.pixelColor(16, 3), QColor(0, 255, 0));
    EXPECT_EQ(picture.pixelColor(12, 12), QColor(0, 0, 255));
}

} // namespace
