// The binder's PDF export of 100 one-page documents (text layer set to the drawn text), merged
// into one file and one file each (the PDF mode of its HTML export), and the text layer's own
// share, against peers writing the same pages: Qt's own QPdfWriter with plain QPainter text, all
// pages into one file (the merged export's peer) and one file each (the peer of one file per
// document), each also with its files then flushed to the disk as the export's are, and
// cairo's PDF surface with Pango text, one file each. Each page: six cards of Japanese text in
// Noto Sans CJK JP at 14 pixels on an A4 sheet.
//
//     build/bench/bench/pdf_bench --benchmark_repetitions=9 --benchmark_report_aggregates_only=true
//
// gives medians, minima and maxima (the range); bench/ratios.py gives each export against its
// peer within each run. With PINLOFT_PDF_BENCH_KEEP naming a folder, the merged export and its
// peer leave their last file there, so that two builds' pages can be compared.
#include "guimain.h"

#include "document/pdftextfixture.h"

#include "binder/binderoutput.h"
#include "common/orderedwork.h"
#include "document/page/page.h"
#include "document/export/pdfexport.h"
#include "document/export/pdftextlayer.h"
#include "document/export/printjob.h"
#include "platform/durablefolder.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#ifdef PINLOFT_HAVE_PANGOCAIRO
#include <cairo-pdf.h>
#include <pango/pangocairo.h>
#endif

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

namespace pinloft {
namespace {

constexpr int kDocuments = 100;
constexpr int kCards = 6;
constexpr int kCharsPerCard = 150;
const char *const kFamily = "Noto Sans CJK JP";

struct Card {
    QRect box;
    QString text;
};
using Sheet = std::vector<Card>;

// Kana and the first 600 kanji of level 1, the characters the cards draw from.
QString characterPool()
{
    return test::jisKanaAndKanji().left(83 + 86 + 600);
}

std::vector<Sheet> sheets()
{
    const QString pool = characterPool();
    std::vector<Sheet> all;
    unsigned seed = 12345;
    for (int d = 0; d < kDocuments; ++d) {
        Sheet sheet;
        for (int k = 0; k < kCards; ++k) {
            QString text;
            for (int n = 0; n < kCharsPerCard; ++n) {
                seed = seed * 1103515245u + 12345u;
                // Mostly the first characters of the pool, as running text repeats its kana.
                const unsigned at = (seed >> 16) % unsigned(pool.size());
                text += pool.at(int(at % ((seed >> 8) % 4 == 0 ? unsigned(pool.size()) : 200u)));
            }
            sheet.push_back({QRect(30, 30 + k * 130, 535, 110), text});
        }
        all.push_back(std::move(sheet));
    }
    return all;
}

// Runs the work once unmeasured, then measured: what a program pays only for its first PDF
// (loading fonts and the text module) falls on no benchmark, whichever runs first.
template <typename Work>
void measure(benchmark::State &state, const Work &once)
{
    once();
    for (auto _ : state)
        once();
}

class OpenInTabs : public BinderOpenDocuments
{
public:
    std::map<QString, Page *> pages;
    Page *openDocumentPage(const QString &path) override
    {
        const auto it = pages.find(path);
        return it == pages.end() ? nullptr : it->second;
    }
};

// The documents of a binder, open in tabs, each the page of one sheet.
struct BinderOfSheets {
    std::vector<std::unique_ptr<Page>> pages;
    BinderModel model;
    OpenInTabs open;

    // vertical: every other card in vertical writing.
    explicit BinderOfSheets(bool vertical = false)
    {
        const std::vector<Sheet> all = sheets();
        for (int d = 0; d < kDocuments; ++d) {
            auto page = std::make_unique<Page>();
            page->InitApp();
            page->pPref[1] = 14;
            page->pPrefS[1] = QString::fromLatin1(kFamily);
            page->pPref[3] = 595;
            page->pPref[4] = 842;
            page->pPref[5] = 0;
            for (const Card &card : all[size_t(d)]) {
                const bool down = vertical && page->pCItem.size() % 2 == 0;
                ItemRecord r{.kind = QStringLiteral("text"), .gno = 0, .frame = 1, .bkclr = 0xFFFFCC,
                             .x = card.box.x(), .y = card.box.y(), .w = card.box.width(), .h = card.box.height(),
                             .uflg = down ? 1 : 0, .selected = false, .locked = false};
                r.item = card.text;
                page->pCItem.append(r);
            }
            page->pCIcnt = page->pCItem.size() - 1;
            BinderEntry entry;
            entry.path = QStringLiteral("/binder/%1.pnlds").arg(d + 1);
            entry.name = QStringLiteral("%1.pnlds").arg(d + 1);
            model.pCItem.append(entry);
            model.pCId.append(d + 1);
            open.pages[entry.path] = page.get();
            pages.push_back(std::move(page));
        }
        model.pCIcnt = kDocuments;
    }
};

// The file at path copied into the folder PINLOFT_PDF_BENCH_KEEP names, if any, as name with
// the row's argument.
void keepWritten(const benchmark::State &state, const QString &path, const QString &name)
{
    const QString folder = qEnvironmentVariable("PINLOFT_PDF_BENCH_KEEP");
    if (folder.isEmpty())
        return;
    const QString kept = QDir(folder).filePath(QStringLiteral("%1-%2.pdf").arg(name).arg(state.range(0)));
    QFile::remove(kept);
    QFile::copy(path, kept);
}

// Argument 1: every other card vertical (no peer draws those).
void BM_BinderMergedPdf(benchmark::State &state)
{
    BinderOfSheets binder(state.range(0) == 1);
    BinderModel &model = binder.model;
    OpenInTabs &open = binder.open;
    QTemporaryDir dir;
    measure(state, [&] {
        const std::optional<QString> failure = writePdfFile(dir.filePath(QStringLiteral("binder.pdf")), QStringLiteral("B"),
                                                            [&](PdfBook &book) {
                                                                return SaveExportPDF2(book, model, BinderSettings{}, 0, open).isEmpty();
                                                            });
        if (failure)
            state.SkipWithError("export failed");
    });
    keepWritten(state, dir.filePath(QStringLiteral("binder.pdf")), QStringLiteral("merged"));
}

// The binder's HTML export in its PDF mode writes the same pages one file each, as it writes
// documents open in tabs: each read on this thread, then drawn and written beside it, a few
// at once, the outcomes taken in order (common/orderedwork.h), into its folder's batch, which
// is made durable in one pass at the end.
void BM_BinderPdfOneFileEach(benchmark::State &state)
{
    BinderOfSheets binder;
    QTemporaryDir dir;
    measure(state, [&] {
        durable::FolderBatch batch(dir.path());
        OrderedWork<DocumentPdfResult> work;
        int next = 0;
        for (int d = 0; d < kDocuments; ++d) {
            for (; next < kDocuments && work.pending() < work.ahead(); ++next) {
                const QString path = dir.filePath(QStringLiteral("%1.pdf").arg(next + 1));
                work.add([pdf = DocumentPdf::of(*binder.pages[size_t(next)]), path, &batch] { return pdf.write(path, &batch); });
            }
            if (work.takeNext().status != DocumentPdfResult::Written)
                state.SkipWithError("export failed");
        }
        if (!batch.flush())
            state.SkipWithError("flush failed");
    });
}

// The text layer's own share: Qt's file of the merged export mended alone.
void BM_TextLayerOfMergedPdf(benchmark::State &state)
{
    BinderOfSheets binder(state.range(0) == 1);
    QBuffer made;
    made.open(QIODevice::WriteOnly);
    QPdfWriter writer(&made);
    writer.setResolution(72);
    writer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);
    writer.setPageSize(QPageSize(QSizeF(595, 842), QPageSize::Point));
    DrawnText drawn;
    {
        PrintJob job(writer, writer.pageLayout(), true);
        for (const auto &page : binder.pages)
            job.printSnapshot(PageSnapshot::of(*page), PrintPlacement{QRectF(0, 0, 595, 842), QPointF(0, 0)}, {});
        job.finish();
        drawn = job.drawnText();
    }
    measure(state, [&] { benchmark::DoNotOptimize(mendPdfText(made.data(), drawn)); });
    state.counters["pdfBytes"] = double(made.data().size());
}

void drawSheet(QPainter &g, const Sheet &sheet)
{
    for (const Card &card : sheet) {
        g.fillRect(card.box, QColor(0xFF, 0xFF, 0xCC));
        g.setPen(Qt::black);
        g.drawRect(card.box);
        g.drawText(card.box.adjusted(4, 4, -4, -4), Qt::TextWrapAnywhere, card.text);
    }
}

QFont sheetFont()
{
    QFont font(QString::fromLatin1(kFamily));
    font.setPixelSize(14);
    return font;
}

void setUpWriter(QPdfWriter &writer)
{
    writer.setResolution(72);
    writer.setPageSize(QPageSize(QSizeF(595, 842), QPageSize::Point));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);
}

// The files at paths and their folder flushed to the disk once each, as the exports' own
// files are: what a peer given the exports' durability waits for.
void flushWritten(const QString &folder, const QStringList &paths)
{
    std::vector<int> open;
    for (const QString &path : paths)
        open.push_back(::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC));
    for (const int fd : open) {
        ::fdatasync(fd);
        ::close(fd);
    }
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ::fsync(fd);
    ::close(fd);
}

// The merged export's peer: the same pages into one file. Argument 1: the file then flushed
// to the disk, as the export's is.
void BM_QPdfWriterOneFile(benchmark::State &state)
{
    const std::vector<Sheet> all = sheets();
    QTemporaryDir dir;
    const QFont font = sheetFont();
    const QString path = dir.filePath(QStringLiteral("all.pdf"));
    measure(state, [&] {
        {
            QPdfWriter writer(path);
            setUpWriter(writer);
            QPainter g(&writer);
            g.setFont(font);
            for (int d = 0; d < kDocuments; ++d) {
                if (d > 0)
                    writer.newPage();
                drawSheet(g, all[size_t(d)]);
            }
        }
        if (state.range(0) == 1)
            flushWritten(dir.path(), {path});
    });
    keepWritten(state, path, QStringLiteral("peer"));
}

// The peer of one file per document. Argument 1: the files then flushed to the disk, as the
// export's batch is.
void BM_QPdfWriterOneFileEach(benchmark::State &state)
{
    const std::vector<Sheet> all = sheets();
    QTemporaryDir dir;
    const QFont font = sheetFont();
    QStringList paths;
    for (int d = 0; d < kDocuments; ++d)
        paths.append(dir.filePath(QStringLiteral("%1.pdf").arg(d + 1)));
    measure(state, [&] {
        for (int d = 0; d < kDocuments; ++d) {
            QPdfWriter writer(paths.at(d));
            setUpWriter(writer);
            QPainter g(&writer);
            g.setFont(font);
            drawSheet(g, all[size_t(d)]);
        }
        if (state.range(0) == 1)
            flushWritten(dir.path(), paths);
    });
}

#ifdef PINLOFT_HAVE_PANGOCAIRO
void BM_CairoOneFileEach(benchmark::State &state)
{
    const std::vector<Sheet> all = sheets();
    QTemporaryDir dir;
    PangoFontDescription *font = pango_font_description_from_string(kFamily);
    pango_font_description_set_absolute_size(font, 14 * PANGO_SCALE);
    measure(state, [&] {
        for (int d = 0; d < kDocuments; ++d) {
            const QByteArray path = dir.filePath(QStringLiteral("%1.pdf").arg(d + 1)).toLocal8Bit();
            cairo_surface_t *surface = cairo_pdf_surface_create(path.constData(), 595, 842);
            cairo_t *cr = cairo_create(surface);
            PangoLayout *layout = pango_cairo_create_layout(cr);
            pango_layout_set_font_description(layout, font);
            pango_layout_set_wrap(layout, PANGO_WRAP_CHAR);
            for (const Card &card : all[size_t(d)]) {
                const QRect b = card.box;
                cairo_rectangle(cr, b.x(), b.y(), b.width(), b.height());
                cairo_set_source_rgb(cr, 1, 1, 0.8);
                cairo_fill_preserve(cr);
                cairo_set_source_rgb(cr, 0, 0, 0);
                cairo_set_line_width(cr, 1);
                cairo_stroke(cr);
                const QByteArray text = card.text.toUtf8();
                pango_layout_set_width(layout, (b.width() - 8) * PANGO_SCALE);
                pango_layout_set_text(layout, text.constData(), int(text.size()));
                cairo_move_to(cr, b.x() + 4, b.y() + 4);
                pango_cairo_show_layout(cr, layout);
            }
            g_object_unref(layout);
            cairo_destroy(cr);
            cairo_surface_finish(surface);
            if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS)
                state.SkipWithError("cairo failed");
            cairo_surface_destroy(surface);
        }
    });
    pango_font_description_free(font);
}
#endif

double lowest(const std::vector<double> &v)
{
    return *std::min_element(v.begin(), v.end());
}

double highest(const std::vector<double> &v)
{
    return *std::max_element(v.begin(), v.end());
}

BENCHMARK(BM_BinderMergedPdf)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", lowest)
    ->ComputeStatistics("max", highest);
BENCHMARK(BM_BinderPdfOneFileEach)
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", lowest)
    ->ComputeStatistics("max", highest);
BENCHMARK(BM_TextLayerOfMergedPdf)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", lowest)
    ->ComputeStatistics("max", highest);
BENCHMARK(BM_QPdfWriterOneFile)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", lowest)
    ->ComputeStatistics("max", highest);
BENCHMARK(BM_QPdfWriterOneFileEach)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", lowest)
    ->ComputeStatistics("max", highest);
#ifdef PINLOFT_HAVE_PANGOCAIRO
BENCHMARK(BM_CairoOneFileEach)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", lowest)->ComputeStatistics("max", highest);
#endif

} // namespace
} // namespace pinloft

int main(int argc, char **argv)
{
    return pinloft::bench::runGuiBenchmarks(argc, argv);
}
