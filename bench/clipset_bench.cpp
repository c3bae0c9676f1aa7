// Saving a clip set of 200 parts, each with its thumbnail and half of them pictures, against
// the same files written plainly, then each flushed once. Every save after the first
// replaces the package.
#include "parts/clipset.h"
#include "platform/disklog.h"
#include "platform/filetree.h"

#include <QTemporaryDir>

#include "durablefloor.h"
#include "guimain.h"


namespace pinloft {
namespace {

void fill(ClipSet &set, int parts)
{
    for (int n = 0; n < parts; ++n) {
        QImage thumb(40, 30, QImage::Format_ARGB32);
        thumb.fill(QColor::fromHsv(n % 360, 180, 220));
        std::optional<QImage> pict;
        if (n % 2 == 0) {
            QImage picture(160, 120, QImage::Format_ARGB32);
            picture.fill(QColor::fromHsv((n * 7) % 360, 200, 200));
            pict = picture;
        }
        set.MakeItem(pict ? QStringLiteral("pict") : QStringLiteral("text"), 0, 0, 100, 60, 1, 0xFFFFFF, false,
                     false, QStringLiteral("パーツ %1").arg(n), QByteArray(), pict, 100, QString(), thumb, false,
                     QString(), 0, std::nullopt);
    }
}

// The clip set saved once into folder.
bool savedOnce(ClipSet &set, int parts, const QTemporaryDir &folder)
{
    fill(set, parts);
    set.pDoc = folder.filePath(QStringLiteral("Parts.fnkds"));
    return set.SaveContent().ok();
}

// With settled, each save starts once the old package that the save before replaced is gone,
// as between a user's saves: the floor, too, removes its files outside the timing.
void saveAgain(benchmark::State &state, bool settled)
{
    QTemporaryDir dir;
    ClipSet set;
    if (!savedOnce(set, int(state.range(0)), dir))
        state.SkipWithError("save failed");
    durable::DiskLog log;
    for (auto _ : state) {
        if (!set.SaveContent())
            state.SkipWithError("save failed");
        if (settled) {
            state.PauseTiming();
            filetree::waitForRemovals();
            state.ResumeTiming();
        }
    }
    const double saves = double(state.iterations());
    state.counters["fileFlushes"] = double(log.count(durable::DiskStep::FileFlush)) / saves;
    state.counters["folderFlushes"] = double(log.count(durable::DiskStep::FolderFlush)) / saves;
}

void BM_ClipSetSave(benchmark::State &state)
{
    saveAgain(state, false);
}
BENCHMARK(BM_ClipSetSave)->Arg(200)->Unit(benchmark::kMillisecond);

void BM_ClipSetSaveSettled(benchmark::State &state)
{
    saveAgain(state, true);
}
BENCHMARK(BM_ClipSetSaveSettled)->Arg(200)->Unit(benchmark::kMillisecond);

void BM_ClipSetSaveFloor(benchmark::State &state)
{
    QTemporaryDir dir;
    ClipSet set;
    if (!savedOnce(set, int(state.range(0)), dir))
        state.SkipWithError("save failed");
    bench::runFloor(state, bench::filesUnder(*set.pDoc));
}
BENCHMARK(BM_ClipSetSaveFloor)->Arg(200)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace pinloft

int main(int argc, char **argv)
{
    return pinloft::bench::runGuiBenchmarks(argc, argv);
}
