// Opening a binder of 5,000 tiny documents: the time from the set-up to the first painted
// canvas, the time of one paint while scrolling, and the peak memory of the process after
// the whole grid was scrolled through. And the HTML export of a binder of 100 documents
// against the same files written plainly and made durable by one syncfs(), and against
// itself on a file system that never waits for a disk.
#include "common/appsettings.h"
#include "common/preffolder.h"
#include "document/undo/undofolder.h"
#include "binder/binderexport.h"
#include "binder/binderview.h"
#include "document/page/drawpage.h"
#include "document/page/page.h"
#include "platform/disklog.h"
#include "platform/filetree.h"

#include "durablefloor.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <map>
#include <sys/resource.h>

namespace pinloft {
namespace {

constexpr int kDocuments = 5000;

// A pane the size of the binder tab, drawn into an image.
class BenchHost : public BinderViewHost
{
public:
    QSize canvasSize() const override { return {463, 552}; }
    void refresh() override {}
    void setCursorShape(BinderCursor) override {}
    void setScrollBar(const BinderScrollRange &, qint64) override {}
    void setCaptionRow(qint64) override {}
    void StatusSaveSet(bool) override {}
    void openDocument(const DocumentFile &) override {}
    QObject *dialogParent() const override { return nullptr; }
    bool scanCancelRequested() override { return false; }
    void scanEnded() override {}
    std::optional<BinderNameAnswer> askName(const QString &, const QString &) override { return {}; }
    std::optional<BinderNewAnswer> askNewDocument(const NewDocumentChoices &) override { return {}; }
    std::optional<BinderPrefForm> askPrefs(const BinderPrefForm &) override { return {}; }
};

// One tiny document (one card on an A4 sheet, its preview 119 x 168), copied as often as asked.
QString binderFolder(int documents = kDocuments)
{
    static QTemporaryDir dir;
    static std::map<int, QString> made;
    QString &binder = made[documents];
    if (binder.isEmpty()) {
        Page page;
        page.InitApp();
        page.pPref[3] = 595;
        page.pPref[4] = 842;
        page.pPref[12] = 0xFFFFFF; // a white sheet
        ItemRecord card;
        card.kind = QStringLiteral("text");
        card.gno = 0;
        card.x = 40;
        card.y = 40;
        card.w = 300;
        card.h = 80;
        card.frame = 1;
        card.bkclr = 0xFFE0A0;
        card.item = QStringLiteral("カード");
        page.pCItem.append(card);
        page.pCIcnt = 1;
        const QString model = dir.filePath(QStringLiteral("model%1").arg(documents));
        (void)page.SaveContent2s(QStringLiteral("new"), model);
        QStringList files;
        for (QDirIterator it(model, QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
            files.append(QDir(model).relativeFilePath(it.next()));
        binder = dir.filePath(QStringLiteral("binder%1").arg(documents));
        for (int i = 1; i <= documents; ++i) {
            const QDir doc(QDir(binder).filePath(QStringLiteral("%1.pnlds").arg(i, 4, 10, QLatin1Char('0'))));
            for (const QString &f : files) {
                QDir().mkpath(QFileInfo(doc.filePath(f)).path());
                QFile::copy(QDir(model).filePath(f), doc.filePath(f));
            }
        }
    }
    return binder;
}

double peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

void BM_OpenToFirstPaint(benchmark::State &state)
{
    const QString folder = binderFolder();
    BenchHost host;
    QImage canvas(host.canvasSize(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        BinderView view(host);
        view.contents.pIdxPath = folder;
        view.InitApp();
        QPainter g(&canvas);
        view.DrawCanvas(g, Qt::blue);
        state.counters["entries"] = double(view.model().pCIcnt);
    }
    state.counters["peak_MB"] = peakMegabytes();
}
BENCHMARK(BM_OpenToFirstPaint)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ScrollThroughWholeGrid(benchmark::State &state)
{
    BenchHost host;
    BinderView view(host);
    view.contents.pIdxPath = binderFolder();
    view.InitApp();
    QImage canvas(host.canvasSize(), QImage::Format_ARGB32_Premultiplied);
    qint64 paints = 0;
    for (auto _ : state) {
        for (qint64 y = 0; y <= view.scroll.maximum; y += host.canvasSize().height()) {
            view.ScrollBarV_ValueChanged(y);
            QPainter g(&canvas);
            view.DrawCanvas(g, Qt::blue);
            ++paints;
        }
    }
    state.counters["paints"] = double(paints);
    state.counters["s_per_paint"] =
        benchmark::Counter(double(paints), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["thumb_cache_MB"] = double(view.thumbnails.bytes()) / (1024.0 * 1024.0);
    state.counters["peak_MB"] = peakMegabytes();
}
BENCHMARK(BM_ScrollThroughWholeGrid)->Unit(benchmark::kMillisecond)->Iterations(1);

class NoneOpen : public BinderOpenDocuments
{
public:
    Page *openDocumentPage(const QString &) override { return nullptr; }
};

// The binder of that many documents, opened.
void openBinder(BinderView &view, int documents)
{
    view.contents.pIdxPath = binderFolder(documents);
    view.InitApp();
}

// Exports the binder's site into folder: an index, a page per document and the thumbnails.
bool exportSite(BinderView &view, const QString &folder, qint64 mode)
{
    NoneOpen open;
    HTMLExportBinder site(view.model(), open, view.thumbnails);
    site.pHTML = QDir(folder).filePath(QStringLiteral("index.html"));
    site.pMode = mode;
    return site.Export().indexWritten;
}

// Exports the site into folder again and again. The files an export replaced are freed on a
// thread after the user has the site; that is let end between rounds, as the floor's removal is.
void exportRounds(benchmark::State &state, const QString &folder)
{
    BenchHost host;
    BinderView view(host);
    openBinder(view, int(state.range(0)));
    durable::DiskLog log;
    for (auto _ : state) {
        if (!exportSite(view, folder, state.range(1)))
            state.SkipWithError("export failed");
        state.PauseTiming();
        filetree::waitForRemovals();
        state.ResumeTiming();
    }
    const double runs = double(state.iterations());
    state.counters["fileFlushes"] = double(log.count(durable::DiskStep::FileFlush)) / runs;
    state.counters["folderFlushes"] = double(log.count(durable::DiskStep::FolderFlush)) / runs;
}

// Arguments: the documents, the mode (0 pages, 2 PDF).
void BM_BinderExport(benchmark::State &state)
{
    QTemporaryDir site;
    exportRounds(state, site.path());
}
BENCHMARK(BM_BinderExport)->Args({100, 0})->Args({100, 2})->Unit(benchmark::kMillisecond);

// The same export into memory (tmpfs), where no flush waits for a disk: loading, drawing,
// encoding and writing alone. Its difference to the export above is what the flushes cost.
void BM_BinderExportUnflushed(benchmark::State &state)
{
    QTemporaryDir site(QStringLiteral("/dev/shm/binder_bench-XXXXXX"));
    if (!site.isValid()) {
        state.SkipWithError("no tmpfs at /dev/shm");
        return;
    }
    exportRounds(state, site.path());
}
BENCHMARK(BM_BinderExportUnflushed)->Args({100, 0})->Args({100, 2})->Unit(benchmark::kMillisecond);

void BM_BinderExportFloor(benchmark::State &state)
{
    BenchHost host;
    BinderView view(host);
    openBinder(view, int(state.range(0)));
    QTemporaryDir site;
    if (!exportSite(view, site.path(), state.range(1)))
        state.SkipWithError("export failed");
    bench::runFloor(state, bench::filesUnder(site.path()));
}
BENCHMARK(BM_BinderExportFloor)->Args({100, 0})->Args({100, 2})->Unit(benchmark::kMillisecond);

} // namespace
} // namespace pinloft

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // A private preference folder for the binder's undo journal.
    static QTemporaryDir config; // outlives the undo folder's lock, released at exit
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    QDir().mkpath(pinloft::gPrefFolderPath());
    pinloft::InitUndoFolder();
    pinloft::gAppSettings().gPrefS[pinloft::prefS::BinderHidePrefix] = QStringLiteral("_");
    pinloft::gAppSettings().gPref[pinloft::pref::BinderFontSize] = 12;
    pinloft::gAppSettings().gPref[pinloft::pref::BinderBackground] = 0xFFFFC0;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
