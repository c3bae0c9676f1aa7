// Opening a document of large photographs stored as PNG files, and the first save after
// photos were added (JPEG files, which the bundle stores as PNG): the time the calling thread,
// the window's in the program, is held. Built from two trees, it compares two versions:
//   photo_bench --benchmark_repetitions=5 --benchmark_filter=Open   (PINLOFT_PHOTOS sets the count)
#include "common/appsettings.h"
#include "document/page/page.h"
#include "platform/filetree.h"

#include "guimain.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <QThread>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <thread>
#include <vector>

namespace pinloft {
namespace {

int photoCount()
{
    bool ok = false;
    const int count = qEnvironmentVariableIntValue("PINLOFT_PHOTOS", &ok);
    return ok && count > 0 ? count : 40;
}

// A photograph of 6000 x 4000 of its own: soft shapes at several scales, as clouds, leaves and
// skin are, with a sensor's grain. Like a photograph, and unlike broad gradients, it repeats
// short runs of bytes everywhere and long ones nowhere, which is what a PNG encoder's search
// takes long over (several megabytes as PNG).
QImage photo(int seed)
{
    // A smooth value between 0 and 1 at (x, y) on a lattice of that cell size.
    const auto lattice = [seed](int cx, int cy, int octave) {
        quint32 h = quint32(cx) * 374761393u + quint32(cy) * 668265263u + quint32(seed * 31 + octave) * 2246822519u;
        h = (h ^ (h >> 13)) * 1274126177u;
        return double((h ^ (h >> 16)) & 0xFFFF) / 65535.0;
    };
    const auto noise = [&](int x, int y, int cell, int octave) {
        const int cx = x / cell, cy = y / cell;
        const double fx = double(x % cell) / cell, fy = double(y % cell) / cell;
        const double sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
        const double top = lattice(cx, cy, octave) * (1 - sx) + lattice(cx + 1, cy, octave) * sx;
        const double bottom = lattice(cx, cy + 1, octave) * (1 - sx) + lattice(cx + 1, cy + 1, octave) * sx;
        return top * (1 - sy) + bottom * sy;
    };
    QImage image(6000, 4000, QImage::Format_RGB32);
    quint32 grain = 2463534242u + quint32(seed) * 7919u;
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            grain ^= grain << 13;
            grain ^= grain >> 17;
            grain ^= grain << 5;
            const double shape = 0.5 * noise(x, y, 512, 0) + 0.25 * noise(x, y, 128, 1) + 0.15 * noise(x, y, 32, 2)
                                 + 0.1 * noise(x, y, 8, 3);
            const double tint = noise(x, y, 256, 4);
            const int g = int(grain & 3) - 1;
            const int light = int(shape * 230);
            line[x] = qRgb(qBound(0, light + int(tint * 40) + g, 255), qBound(0, light + g, 255),
                           qBound(0, light + int((1 - tint) * 50) - 20 + g, 255));
        }
    }
    return image;
}

QByteArray encoded(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// A page of count picture cards, each holding one of the files given in turn.
void fillPhotos(Page &page, int count, const QList<QByteArray> &files)
{
    gAppSettings().gPref[30] = 0;
    gAppSettings().gPref[20] = 4000;
    gAppSettings().gPref[21] = 3000;
    page.InitApp();
    for (int k = 0; k < count; ++k) {
        ItemRecord item;
        item.kind = QStringLiteral("pict");
        item.gno = 0;
        item.frame = 1;
        item.bkclr = 16777215;
        item.x = 20 + (k % 5) * 620;
        item.y = 20 + (k / 5) * 420;
        item.w = 600;
        item.h = 400;
        item.scale = 10;
        item.uflg = 0;
        item.selected = false;
        item.locked = false;
        item.setPict(Picture::fromBytes(files[k % files.size()]));
        page.pCItem.append(item);
    }
    page.pCIcnt = count;
}

// count different photos as files of that format, made on every core.
QList<QByteArray> photoFiles(int count, const char *format)
{
    QList<QByteArray> files(count);
    std::atomic<int> next{0};
    std::vector<std::jthread> workers;
    for (int t = 0; t < std::max(1, QThread::idealThreadCount()); ++t)
        workers.emplace_back([&] {
            for (int k = next++; k < count; k = next++)
                files[k] = encoded(photo(k), format);
        });
    workers.clear();
    return files;
}

const QTemporaryDir &folder()
{
    static QTemporaryDir dir;
    return dir;
}

// The photo document saved once: PNG files, written as they are. PINLOFT_PHOTOS_DOCUMENT
// names where it is written and kept, for opening it in the program by hand.
QString photoDocument()
{
    static QString bundle;
    if (bundle.isEmpty()) {
        Page page;
        fillPhotos(page, photoCount(), photoFiles(photoCount(), "PNG"));
        bundle = qEnvironmentVariable("PINLOFT_PHOTOS_DOCUMENT", folder().filePath(QStringLiteral("Photos.pnlds")));
        (void)page.SaveContent2s(QStringLiteral("new"), bundle);
    }
    return bundle;
}

void BM_OpenPhotoDocument(benchmark::State &state)
{
    const QString bundle = photoDocument();
    for (auto _ : state) {
        auto page = std::make_unique<Page>();
        page->InitApp();
        page->pIdxPath = bundle;
        benchmark::DoNotOptimize(page->LoadContent());
        state.PauseTiming();
        page.reset(); // the pictures are let go outside the timing
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenPhotoDocument)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// The first save of photos just added: each of them is made from its JPEG file afresh.
void BM_FirstSaveOfAddedPhotos(benchmark::State &state)
{
    static const QList<QByteArray> jpeg = photoFiles(photoCount(), "JPEG");
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Page page;
        fillPhotos(page, photoCount(), jpeg);
        page.pDoc = folder().filePath(QStringLiteral("Added%1.pnlds").arg(round++));
        filetree::waitForRemovals();
        state.ResumeTiming();
        benchmark::DoNotOptimize(page.SaveContent(QStringLiteral("new")));
    }
}
BENCHMARK(BM_FirstSaveOfAddedPhotos)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace
} // namespace pinloft

int main(int argc, char **argv)
{
    return pinloft::bench::runGuiBenchmarks(argc, argv);
}
