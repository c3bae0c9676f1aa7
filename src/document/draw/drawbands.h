#pragma once
// Painting many shapes over a picture in horizontal bands on several threads at once. A pass
// over a whole view strokes thousands of figure outlines one over another. Each band paints
// the shapes that reach its rows, in order, on a picture of its own of the whole size, so
// that every shape is rasterised against the same edges as on the picture itself (a clip
// changes the coverage of pixels near it); only the band's rows are taken from the picture and
// put back. Every pixel comes out as when all are painted in turn.
#include <QImage>

#include <functional>
#include <mutex>
#include <span>
#include <vector>

class QPainter;
class QRect;
class QThreadPool;

namespace pinloft {

// The bands' pictures, kept from pass to pass while the picture keeps its size: new memory
// costs more to touch the first time than the shapes cost to paint, and each band only ever
// touches the rows its shapes reach. A pass takes the pictures it paints on and gives them
// back, so that one set serves every document and passes on two threads at once never share
// a picture. What is kept is bounded in bytes, a few screens whatever the processors; a pass
// with more bands makes the others afresh.
class BandPictures
{
public:
    static constexpr qsizetype kKeptBytes = qsizetype(128) * 1024 * 1024;

    explicit BandPictures(qsizetype keptBytes = kKeptBytes) : m_keptBytes(keptBytes) {}

    // count pictures of target's size and form, kept ones first; fewer when there is no memory
    // for new ones. Kept pictures of another size are let go.
    std::vector<QImage> take(const QImage &target, size_t count);
    // Keeps pictures for the next pass, as many as the bound holds.
    void giveBack(std::vector<QImage> pictures);
    // Lets every kept picture go (no board is shown).
    void release();
    // How many pictures are kept, and their size.
    size_t count() const;
    QSize size() const;

private:
    const qsizetype m_keptBytes;
    mutable std::mutex m_mutex;
    std::vector<QImage> m_pictures;
};

// The band pictures of the whole program.
BandPictures &sharedBandPictures();

// Paints shape i by paint(painter, i), in the order of reaches, where reaches[i] holds every
// pixel shape i may touch, in the picture's pixels. Bands, as many as pool has threads at most,
// are painted on its free threads and on this one, through pictures from kept; paint must then
// only read what is shared. When g does not paint a raster picture in its own pixels, unclipped
// and with plain blending, the picture is too low for bands, there is no memory for them or no
// thread of pool is free, every shape is painted with g in turn. g is left as it was.
void paintInBands(QPainter &g, QThreadPool &pool, BandPictures &kept, std::span<const QRect> reaches,
                  const std::function<void(QPainter &, size_t)> &paint);

} // namespace pinloft
