// The HTML table export of a large board against the floor of the same files written plainly
// then each flushed once.
#include "durablefloor.h"
#include "guimain.h"

#include "document/export/htmlexportjob.h"
#include "document/export/htmlpage.h"
#include "document/page/page.h"
#include "document/export/pageview.h"
#include "document/model/records.h"
#include "platform/disklog.h"
#include "platform/filetree.h"

#include <QTemporaryDir>

namespace pinloft {
namespace {

using bench::filesUnder;
using bench::runFloor;

ItemRecord card(const QString &kind, qint64 x, qint64 y)
{
    return ItemRecord{.kind = kind, .gno = 0, .frame = 1, .bkclr = 0xFFFFCC, .x = x, .y = y, .w = 100, .h = 60,
                      .uflg = 0, .selected = false, .locked = false};
}

// A board of cards in rows, exported in table mode: every card cut into its own cells.
HtmlExportJob tableJob(int cards, const QString &html)
{
    constexpr int kColumns = 40;
    Page page;
    page.InitApp();
    page.pPref[3] = kColumns * 120 + 20;
    page.pPref[4] = (cards / kColumns + 1) * 80 + 20;
    page.pPref[5] = 0;
    for (int n = 0; n < cards; ++n) {
        ItemRecord item = card(QStringLiteral("text"), 10 + (n % kColumns) * 120, 10 + (n / kColumns) * 80);
        item.item = QStringLiteral("カード %1").arg(n + 1);
        page.pCItem.append(item);
    }
    page.pCIcnt = cards;
    HtmlExportJob job;
    job.page = PageSnapshot::of(page);
    job.pHTML = html;
    job.pWidth = page.pPref[3];
    job.pHeight = page.pPref[4];
    job.pOffScr = SaveExportHTML2(page);
    job.pMode = 1;
    job.pTitle = QStringLiteral("board");
    return job;
}

void BM_HtmlTableExport(benchmark::State &state)
{
    QTemporaryDir dir;
    const HtmlExportJob job = tableJob(int(state.range(0)), dir.filePath("page.html"));
    durable::DiskLog log;
    for (auto _ : state) {
        if (!HTMLexport(job).Export().written)
            state.SkipWithError("export failed");
        // The replaced files are freed on a thread after the user has the page; that is let
        // end between rounds, as the floor's removal is.
        state.PauseTiming();
        filetree::waitForRemovals();
        state.ResumeTiming();
    }
    const double runs = double(state.iterations());
    state.counters["fileFlushes"] = double(log.count(durable::DiskStep::FileFlush)) / runs;
    filetree::waitForRemovals(); // the replaced files, freed on a thread of their own
    state.counters["files"] = double(filesUnder(dir.path()).size());
}
BENCHMARK(BM_HtmlTableExport)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_HtmlTableExportFloor(benchmark::State &state)
{
    QTemporaryDir dir;
    const HtmlExportJob job = tableJob(int(state.range(0)), dir.filePath("out/page.html"));
    QDir().mkpath(dir.filePath("out"));
    if (!HTMLexport(job).Export().written)
        state.SkipWithError("export failed");
    runFloor(state, filesUnder(dir.filePath("out")));
}
BENCHMARK(BM_HtmlTableExportFloor)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace pinloft

int main(int argc, char **argv)
{
    return pinloft::bench::runGuiBenchmarks(argc, argv);
}
