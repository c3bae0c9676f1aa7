/*
 * Paints a list of shapes over a raster picture, in horizontal bands on several threads where that
 * is possible and in turn otherwise. paintInBands tests the painter with bandedTarget, borrows a
 * picture for each band from a BandPictures, and has each band copy its rows in, paint on them and
 * copy them back. Bands write separate rows of the target and so need no lock between them; the
 * list of kept pictures is guarded by a mutex.
 */
#include "document/draw/drawbands.h"

#include "platform/task.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QRect>
#include <QThreadPool>

#include <algorithm>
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
    // The cast rests on the device type checked above.
    return static_cast<QImage *>(device);
}

// The row length must match too, as a band uses one byte offset for both pictures.
bool fits(const QImage &picture, const QImage &target)
{
    return picture.size() == target.size() && picture.format() == target.format()
           && picture.bytesPerLine() == target.bytesPerLine();
}

} // namespace

std::vector<QImage> BandPictures::take(const QImage &target, size_t count)
{
    std::vector<QImage> taken;
    {
        const std::lock_guard lock(m_mutex);
        std::erase_if(m_pictures, [&](const QImage &picture) { return !fits(picture, target); });
        while (taken.size() < count && !m_pictures.empty()) {
            taken.push_back(std::move(m_pictures.back()));
            m_pictures.pop_back();
        }
    }
    // New pictures are made after the lock is released, so another pass does not wait for the
    // memory.
    while (taken.size() < count) {
        QImage picture(target.size(), target.format());
        // An image that could not be allocated is null and does not fit, so the list comes back
        // short.
        if (!fits(picture, target))
            break;
        taken.push_back(std::move(picture));
    }
    return taken;
}

void BandPictures::giveBack(std::vector<QImage> pictures)
{
    const std::lock_guard lock(m_mutex); // what is not kept goes with pictures, after the lock
    for (QImage &picture : pictures) {
        // The bound is reckoned as if all kept pictures had this one's size: at 8 MB each, a bound
        // of 128 MB keeps sixteen.
        if (qsizetype(m_pictures.size() + 1) * picture.sizeInBytes() <= m_keptBytes)
            m_pictures.push_back(std::move(picture));
    }
}

void BandPictures::release()
{
    // Locals are destroyed in reverse order, so this has to be declared before the lock.
    std::vector<QImage> gone; // let go after the lock
    const std::lock_guard lock(m_mutex);
    gone.swap(m_pictures);
}

size_t BandPictures::count() const
{
    const std::lock_guard lock(m_mutex);
    return m_pictures.size();
}

QSize BandPictures::size() const
{
    const std::lock_guard lock(m_mutex);
    // Speaks for the first picture only; passes of different sizes may leave others beside it
    // until the next take.
    return m_pictures.empty() ? QSize() : m_pictures.front().size();
}

BandPictures &sharedBandPictures()
{
    static BandPictures pictures;
    return pictures;
}

void paintInBands(QPainter &g, QThreadPool &pool, BandPictures &kept, std::span<const QRect> reaches,
                  const std::function<void(QPainter &, size_t)> &paint)
{
    const auto inTurn = [&] {
        for (size_t i = 0; i < reaches.size(); ++i)
            paint(g, i);
    };
    QImage *target = bandedTarget(g);
    // A picture 1080 rows high allows 8 bands, and a pool of 4 threads cuts that to 4. Below 256
    // rows the shapes are painted in turn.
    const int bands = target ? std::min(pool.maxThreadCount(), target->height() / kLeastBandRows) : 1;
    // Without a free thread, bands only add copying.
    if (bands < 2 || pool.activeThreadCount() >= pool.maxThreadCount())
        return inTurn();
    // The band pictures are made here, before any thread paints: making a large one maps
    // memory, which holds up every thread that touches new memory meanwhile.
    std::vector<QImage> own = kept.take(*target, size_t(bands));
    if (own.size() < size_t(bands)) {
        kept.giveBack(std::move(own));
        return inTurn();
    }
    const int width = target->width();
    const int height = target->height();
    const qsizetype bytesPerLine = target->bytesPerLine();
    const QPainter::RenderHints hints = g.renderHints();
    // Taken once on this thread, since bits() may detach the image; the bands only use the
    // pointer.
    uchar *pixels = target->bits();
    const auto paintBand = [&](int band) {
        // The bottom of a band is the top of the next, with no gap or overlap: 1000 rows in 3
        // bands are cut at 333 and 666.
        const int top = int(qint64(height) * band / bands);
        const int bottom = int(qint64(height) * (band + 1) / bands);
        const QRect rows(0, top, width, bottom - top);
        const qsizetype first = qsizetype(top) * bytesPerLine;
        const size_t bytes = size_t(qsizetype(bottom - top) * bytesPerLine);
        QImage &picture = own[size_t(band)];
        // Shapes blend over what is already there, and a kept picture still holds the pixels of an
        // earlier pass.
        std::memcpy(picture.bits() + first, pixels + first, bytes);
        {
            QPainter p(&picture);
            // Only the hints are carried over from g; paint must set pen, brush and font itself.
            p.setRenderHints(hints);
            for (size_t i = 0; i < reaches.size(); ++i) {
                // A shape across a border is painted in both bands, and each keeps its own rows. A
                // reach given too small would lose pixels in the bands it misses.
                if (reaches[i].intersects(rows))
                    paint(p, i);
            }
        }
        std::memcpy(pixels + first, picture.constBits() + first, bytes);
    };
    // The bands use own and paintBand from this frame, so the call must not return before the last
    // one ends.
    forEachOnThreads(size_t(bands), size_t(bands), [&](size_t band) { paintBand(int(band)); }, &pool);
    kept.giveBack(std::move(own));
}

} // namespace pinloft
