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
#include <benchmark/benchmark.h>

namespace pinloft {
namespace {

int photoCount()
{
    bool ok = false;
    const int count = qEnvironmentVariableIntValue("PINLOFT_PHOTOS", &ok);
    return ok && count > 0 ? count : 40;
}

// A photograph of 6000 x 4000: smooth gradients with fine detail, which compresses as a
// photograph does (tens of megabytes as PNG would be more than a camera's; this is about 20).
QImage photo(int seed)
{
    QImage image(6000, 4000, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = qRgb((x * 255 / 6000 + seed) & 0xFF, y * 255 / 4000, ((x ^ y) + seed) & 0xFF);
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

// A page of count picture cards, each holding the file given.
void fillPhotos(Page &page, int count, const QByteArray &file)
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
        item.setPict(Picture::fromBytes(file));
        page.pCItem.append(item);
    }
    page.pCIcnt = count;
}

const QTemporaryDir &folder()
{
    static QTemporaryDir dir;
    return dir;
}

// The photo document saved once: PNG files, written as they are.
QString photoDocument()
{
    static QString bundle;
    if (bundle.isEmpty()) {
        Page page;
        fillPhotos(page, photoCount(), encoded(photo(0), "PNG"));
        bundle = folder().filePath(QStringLiteral("Photos.pnlds"));
        (void)page.SaveContent2s(QStringLiteral("new"), bundle);
    }
    return bundle;
}

void BM_OpenPhotoDocument(benchmark::State &state)
{
    const QString bundle = photoDocument();
    for (auto _ : state) {
        Page page;
        page.InitApp();
        page.pIdxPath = bundle;
        benchmark::DoNotOptimize(page.LoadContent());
        state.PauseTiming();
        page = Page(); // the pictures are let go outside the timing
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenPhotoDocument)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// The first save of photos just added: each of them is made from its JPEG file afresh.
void BM_FirstSaveOfAddedPhotos(benchmark::State &state)
{
    static const QByteArray jpeg = encoded(photo(1), "JPEG");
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
