// Loading and saving a large document: 10,000 items, 200 of them pictures.
#include "common/appsettings.h"
#include "document/page.h"

#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace pinloft {
namespace {

constexpr int kItems = 10000;
constexpr int kPictureEvery = kItems / 200;

Page makeDocument()
{
    gAppSettings().gPref[30] = 0;
    gAppSettings().gPref[20] = 2000;
    gAppSettings().gPref[21] = 1500;
    Page page;
    page.InitApp();
    QImage picture(120, 90, QImage::Format_ARGB32);
    for (int n = 1; n <= kItems; ++n) {
        ItemRecord item;
        const bool isPicture = n % kPictureEvery == 0;
        item.kind = isPicture ? QStringLiteral("pict") : QStringLiteral("text");
        item.gno = 0;
        item.frame = 1;
        item.bkclr = 16777215;
        item.x = n % 1900;
        item.y = n / 7;
        item.w = 100;
        item.h = 60;
        item.uflg = 0;
        item.selected = false;
        item.locked = false;
        if (isPicture) {
            picture.fill(QColor::fromHsv(n % 360, 200, 200));
            item.pict = picture.copy();
        } else {
            item.item = QStringLiteral("カード %1 の本文です。").arg(n);
        }
        page.pCItem.append(item);
    }
    page.pCIcnt = kItems;
    return page;
}

void BM_SaveDocument(benchmark::State &state)
{
    QTemporaryDir dir;
    Page page = makeDocument();
    page.pDoc = dir.filePath("Big.pnlds");
    for (auto _ : state)
        benchmark::DoNotOptimize(page.SaveContent2s(QStringLiteral("open"), page.pDoc).ok());
}
BENCHMARK(BM_SaveDocument)->Unit(benchmark::kMillisecond);

void BM_LoadDocument(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString bundle = dir.filePath("Big.pnlds");
    (void)makeDocument().SaveContent2s(QStringLiteral("new"), bundle);
    for (auto _ : state) {
        Page page;
        page.InitApp();
        page.pIdxPath = bundle;
        benchmark::DoNotOptimize(page.LoadFile());
    }
}
BENCHMARK(BM_LoadDocument)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace pinloft

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
