// Saving, loading and opening a large document: 10,000 or 100,000 items, 200 of them pictures.
// Saves report the flushes they asked of the disk per save.
#include "common/appsettings.h"
#include "common/bundlefile.h"
#include "document/archive/cocoaserialize.h"
#include "document/draw/drawcanvas.h"
#include "document/page/drawpage.h"
#include "document/page/page.h"
#include "platform/disklog.h"
#include "platform/filetree.h"

#include "benchcards.h"
#include "durablefloor.h"
#include "guimain.h"

#include <QDir>
#include <QTemporaryDir>
#include <QThread>
#include <QThreadPool>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

namespace pinloft {
namespace {

constexpr int kPictures = 200;

// Fills a fresh document with that many cards.
void makeDocument(Page &page, int items)
{
    gAppSettings().gPref[30] = 0;
    gAppSettings().gPref[20] = 2000;
    gAppSettings().gPref[21] = 1500;
    page.InitApp();
    benchcards::fill(page, items, items / kPictures, QImage(120, 90, QImage::Format_ARGB32));
    // Figures over the cards, for documents opened in the window (none in the timed cases).
    const int figures = qEnvironmentVariableIntValue("PINLOFT_PAGE_BENCH_FIGURES");
    const char *kinds[] = {"line", "rect", "oval"};
    for (int n = 1; n <= figures; ++n) {
        FigureRecord f;
        f.kind = QString::fromLatin1(kinds[n % 3]);
        f.gno = 0;
        f.x1 = (n * 37) % 1900;
        f.y1 = (n * 53) % 1400;
        f.x2 = *f.x1 + 20 + n % 150;
        f.y2 = *f.y1 + 20 + n % 90;
        f.pen = 1 + n % 3;
        f.color = 0x202020;
        f.colorF = -1;
        page.pDItem.append(f);
    }
    page.pDIcnt = page.pDItem.size() - 1;
}

// One saved bundle per size for the loads, made once; kept in PINLOFT_PAGE_BENCH_DIR when it
// is set, to be opened in the window.
QString savedBundle(int items)
{
    static QTemporaryDir dir;
    static const QString folder = qEnvironmentVariable("PINLOFT_PAGE_BENCH_DIR", dir.path());
    static std::map<int, QString> made;
    QString &bundle = made[items];
    if (bundle.isEmpty()) {
        bundle = QDir(folder).filePath(QStringLiteral("Big%1.pnlds").arg(items));
        Page page;
        makeDocument(page, items);
        (void)page.SaveContent2s(QStringLiteral("new"), bundle);
    }
    return bundle;
}

// The flushes a save asked of the disk, on average.
void countFlushes(benchmark::State &state, const durable::DiskLog &log)
{
    const double saves = double(state.iterations());
    state.counters["flushes"] =
        double(log.count(durable::DiskStep::FileFlush) + log.count(durable::DiskStep::FolderFlush)) / saves;
    state.counters["folderFlushes"] = double(log.count(durable::DiskStep::FolderFlush)) / saves;
}

void BM_SaveDocument(benchmark::State &state)
{
    QTemporaryDir dir;
    Page page;
    makeDocument(page, int(state.range(0)));
    page.pDoc = dir.filePath("Big.pnlds");
    (void)page.SaveContent2s(QStringLiteral("new"), page.pDoc); // every later save replaces a bundle
    durable::DiskLog log;
    for (auto _ : state)
        benchmark::DoNotOptimize(page.SaveContent2s(QStringLiteral("open"), page.pDoc).ok());
    countFlushes(state, log);
}
BENCHMARK(BM_SaveDocument)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The data file's archive alone, as a save makes it (no sink).
void BM_ArchiveDocument(benchmark::State &state)
{
    Page page;
    makeDocument(page, int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(page.archiveBytes(false));
}
BENCHMARK(BM_ArchiveDocument)->Arg(10000)->Unit(benchmark::kMillisecond);

// Saves as a user makes them: one card moved before each, so the preview is drawn anew. With
// settled, each save starts once the old bundle that the save before replaced is gone, as
// between a user's saves: the floor, too, removes its files outside the timing.
void saveChanged(benchmark::State &state, bool settled)
{
    QTemporaryDir dir;
    Page page;
    makeDocument(page, int(state.range(0)));
    page.pDoc = dir.filePath("Big.pnlds");
    (void)page.SaveContent2s(QStringLiteral("new"), page.pDoc);
    durable::DiskLog log;
    for (auto _ : state) {
        page.pCItem[1].x = *page.pCItem[1].x ^ 1;
        benchmark::DoNotOptimize(page.SaveContent2s(QStringLiteral("open"), page.pDoc).ok());
        if (settled) {
            state.PauseTiming();
            filetree::waitForRemovals();
            state.ResumeTiming();
        }
    }
    countFlushes(state, log);
}

void BM_SaveDocumentChanged(benchmark::State &state)
{
    saveChanged(state, false);
}
BENCHMARK(BM_SaveDocumentChanged)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_SaveDocumentChangedSettled(benchmark::State &state)
{
    saveChanged(state, true);
}
BENCHMARK(BM_SaveDocumentChangedSettled)->Arg(10000)->Unit(benchmark::kMillisecond);

// The preview of a save after one card moved, as the save's pool thread draws and encodes
// it beside the archive: around the card, from the preview the save before kept.
void BM_PreviewAfterOneChange(benchmark::State &state)
{
    QTemporaryDir dir;
    Page page;
    makeDocument(page, int(state.range(0)));
    page.pDoc = dir.filePath("Big.pnlds");
    (void)page.SaveContent2s(QStringLiteral("new"), page.pDoc);
    for (auto _ : state) {
        state.PauseTiming();
        page.pCItem[1].x = *page.pCItem[1].x ^ 1;
        PreviewWork work = page.takePreviewWork();
        state.ResumeTiming();
        drawPreviewWork(work);
        state.PauseTiming();
        page.keepPreview(std::move(work));
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PreviewAfterOneChange)->Arg(10000)->Unit(benchmark::kMillisecond);

// Saves as they come in the window: the board paints its view at full size before each (its
// laid-out cards kept as the screen keeps them), a card moves, the document is saved. With
// opened, the save is the first since the document was opened in a window, which starts
// drawing its preview ahead: after the user's pause (the drawing ended) or at once.
enum class Opened { No, ThenPause, ThenSaveAtOnce };

// A document saved once in dir, for later saves to replace.
void saveDocument(Page &page, const QTemporaryDir &dir, int items)
{
    makeDocument(page, items);
    page.pDoc = dir.filePath("Big.pnlds");
    (void)page.SaveContent2s(QStringLiteral("new"), page.pDoc);
}

void saveAfterView(benchmark::State &state, Opened opened)
{
    QTemporaryDir dir;
    Page page;
    saveDocument(page, dir, int(state.range(0)));
    QImage view(1600, 1000, QImage::Format_RGB32);
    for (auto _ : state) {
        state.PauseTiming();
        if (opened != Opened::No) {
            page.pPreviewFile.reset();
            page.drawPreviewAhead();
            if (opened == Opened::ThenPause)
                page.pPreviewAhead.wait();
        }
        DrawCanvas999(drawDocOf(page, KeptDrawing::Used), view, false, 0, 0);
        page.pCItem[1].x = *page.pCItem[1].x ^ 1;
        filetree::waitForRemovals();
        state.ResumeTiming();
        benchmark::DoNotOptimize(page.SaveContent2s(QStringLiteral("open"), page.pDoc).ok());
    }
}

void BM_SaveDocumentAfterView(benchmark::State &state)
{
    saveAfterView(state, Opened::No);
}
BENCHMARK(BM_SaveDocumentAfterView)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_SaveDocumentFirstAfterOpen(benchmark::State &state)
{
    saveAfterView(state, Opened::ThenPause);
}
BENCHMARK(BM_SaveDocumentFirstAfterOpen)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_SaveDocumentFirstAtOnce(benchmark::State &state)
{
    saveAfterView(state, Opened::ThenSaveAtOnce);
}
BENCHMARK(BM_SaveDocumentFirstAtOnce)->Arg(10000)->Unit(benchmark::kMillisecond);

// The board's paint of its view right after a save that drew the whole preview: the cards
// it had laid out before the save are still laid out.
void BM_ViewAfterWholePreview(benchmark::State &state)
{
    QTemporaryDir dir;
    Page page;
    saveDocument(page, dir, int(state.range(0)));
    QImage view(1600, 1000, QImage::Format_RGB32);
    for (auto _ : state) {
        state.PauseTiming();
        page.pPreviewFile.reset();
        DrawCanvas999(drawDocOf(page, KeptDrawing::Used), view, false, 0, 0);
        page.pCItem[1].x = *page.pCItem[1].x ^ 1;
        (void)page.SaveContent2s(QStringLiteral("open"), page.pDoc);
        filetree::waitForRemovals();
        state.ResumeTiming();
        DrawCanvas999(drawDocOf(page, KeptDrawing::Used), view, false, 0, 0);
    }
}
BENCHMARK(BM_ViewAfterWholePreview)->Arg(10000)->Unit(benchmark::kMillisecond);

// Closing a document shortly after it was opened in a window, while its preview is drawn on a
// pool thread. With waited, the close waits for the drawing to end first, as closing did
// while the document waited for its preview: the same drawing, so the two compare.
void closeWhileDrawing(benchmark::State &state, bool waited)
{
    for (auto _ : state) {
        state.PauseTiming();
        QThreadPool::globalInstance()->waitForDone();
        auto page = std::make_unique<Page>();
        makeDocument(*page, int(state.range(0)));
        page->drawPreviewAhead();
        QThread::msleep(20); // the drawing under way, as when the user closes at once
        state.ResumeTiming();
        if (waited)
            page->pPreviewAhead.wait();
        page.reset();
    }
    QThreadPool::globalInstance()->waitForDone();
}

void BM_CloseWhilePreviewIsDrawn(benchmark::State &state)
{
    closeWhileDrawing(state, false);
}
BENCHMARK(BM_CloseWhilePreviewIsDrawn)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(9)->Repetitions(3);

void BM_CloseAfterPreviewIsDrawn(benchmark::State &state)
{
    closeWhileDrawing(state, true);
}
BENCHMARK(BM_CloseAfterPreviewIsDrawn)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(9)->Repetitions(3);

// The threads of the process, this one included.
int threadCount()
{
    return int(QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}

// Many documents opened at once each start their preview: the threads that draw them are the
// pool's, however many documents there are.
void BM_OpenManyDocuments(benchmark::State &state)
{
    const int documents = int(state.range(0));
    int most = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<std::unique_ptr<Page>> pages;
        for (int k = 0; k < documents; ++k)
            makeDocument(*pages.emplace_back(std::make_unique<Page>()), 2000);
        QThreadPool::globalInstance()->waitForDone();
        const int before = threadCount();
        state.ResumeTiming();
        for (const std::unique_ptr<Page> &page : pages)
            page->drawPreviewAhead();
        state.PauseTiming();
        most = std::max(most, threadCount() - before);
        pages.clear();
        QThreadPool::globalInstance()->waitForDone();
        state.ResumeTiming();
    }
    state.counters["threadsAdded"] = most;
    state.counters["poolThreads"] = QThreadPool::globalInstance()->maxThreadCount();
}
BENCHMARK(BM_OpenManyDocuments)->Arg(20)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same files as a save writes, written plainly, then each flushed once.
void BM_SaveDocumentFloor(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString bundle = dir.filePath("Big.pnlds");
    Page page;
    makeDocument(page, int(state.range(0)));
    (void)page.SaveContent2s(QStringLiteral("new"), bundle);
    bench::runFloor(state, bench::filesUnder(bundle));
}
BENCHMARK(BM_SaveDocumentFloor)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_LoadDocument(benchmark::State &state)
{
    const QString bundle = savedBundle(int(state.range(0)));
    for (auto _ : state) {
        Page page;
        page.InitApp();
        page.pIdxPath = bundle;
        benchmark::DoNotOptimize(page.LoadFile());
    }
}
BENCHMARK(BM_LoadDocument)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// Opening as the program does it: the format check on the data file, then the load.
void BM_OpenDocument(benchmark::State &state)
{
    const QString bundle = savedBundle(int(state.range(0)));
    const QString data = gBundleGetFile(bundle).value_or(QString());
    for (auto _ : state) {
        QString tag;
        if (!CocoaSerialize::LoadHeaderTag(data, tag) || tag != u"ver2")
            state.SkipWithError("no format tag");
        Page page;
        page.InitApp();
        page.pIdxPath = bundle;
        benchmark::DoNotOptimize(page.LoadFile());
    }
}
BENCHMARK(BM_OpenDocument)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace pinloft

int main(int argc, char **argv)
{
    return pinloft::bench::runGuiBenchmarks(argc, argv);
}
