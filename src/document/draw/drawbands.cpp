#include "document/draw/drawbands.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QRect>
#include <QSemaphore>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <vector>

namespace pinloft {

namespace {

// Fewer rows than this per band cost more in threads than they save.
constexpr int kLeastBandRows = 128;

// The picture g paints when bands of it can be painted apart with the same pixels.
QImage *bandedTarget(QPainter &g)
{
    QPaintEngine *engine = g.paintEngine();
    QPaintDevice *device = g.device();
    if (!engine || engine->type() != QPaintEngine::Raster || !device || device->devType() != QInternal::Image
        || g.hasClipping() || g.opacity() != 1.0 || g.compositionMode() != QPainter::CompositionMode_SourceOver
        || !g.deviceTransform().isIdentity())
        return nullptr;
    return static_cast<QImage *>(device);
}

} // namespace

void paintInBands(QPainter &g, QThreadPool &pool, BandPictures &kept, std::span<const QRect> reaches,
                  const std::function<void(QPainter &, size_t)> &paint)
{
    const auto inTurn = [&] {
        for (size_t i = 0; i < reaches.size(); ++i)
            paint(g, i);
    };
    QImage *target = bandedTarget(g);
    const int bands = target ? std::min(pool.maxThreadCount(), target->height() / kLeastBandRows) : 1;
    if (bands < 2)
        return inTurn();
    // The band pictures are made here, before any thread paints: making a large one maps
    // memory, which holds up every thread that touches new memory meanwhile.
    std::vector<QImage> &own = kept.pictures;
    const auto fits = [&](const QImage &picture) {
        return picture.size() == target->size() && picture.format() == target->format()
               && picture.bytesPerLine() == target->bytesPerLine();
    };
    if (!std::all_of(own.begin(), own.end(), fits))
        own.clear();
    while (own.size() < size_t(bands)) {
        own.emplace_back(target->size(), target->format());
        if (!fits(own.back())) {
            own.clear();
            return inTurn();
        }
    }
    const int width = target->width();
    const int height = target->height();
    const qsizetype bytesPerLine = target->bytesPerLine();
    const QPainter::RenderHints hints = g.renderHints();
    uchar *pixels = target->bits();
    const auto paintBand = [&](int band) {
        const int top = int(qint64(height) * band / bands);
        const int bottom = int(qint64(height) * (band + 1) / bands);
        const QRect rows(0, top, width, bottom - top);
        const qsizetype first = qsizetype(top) * bytesPerLine;
        const size_t bytes = size_t(qsizetype(bottom - top) * bytesPerLine);
        QImage &picture = own[size_t(band)];
        std::memcpy(picture.bits() + first, pixels + first, bytes);
        {
            QPainter p(&picture);
            p.setRenderHints(hints);
            for (size_t i = 0; i < reaches.size(); ++i) {
                if (reaches[i].intersects(rows))
                    paint(p, i);
            }
        }
        std::memcpy(pixels + first, picture.constBits() + first, bytes);
    };
    // The threads and this one take the bands in turn until none is left, so that no band waits
    // for a thread that is slow to start.
    std::atomic<int> next = 0;
    const auto paintSome = [&] {
        for (int band = next++; band < bands; band = next++)
            paintBand(band);
    };
    QSemaphore done;
    int helpers = 0;
    while (helpers < bands - 1 && pool.tryStart([&] {
               paintSome();
               done.release();
           }))
        ++helpers;
    // Without a free thread, bands only add copying.
    if (helpers == 0)
        return inTurn();
    paintSome();
    done.acquire(helpers);
}

} // namespace pinloft
