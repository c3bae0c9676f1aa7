// Find in files over a folder of 2,000 documents of 100 cards each, beside grep -r -F over
// the same card texts written out as plain files (one card a line), in the same run.
//
// The builder makes the documents as the program saves them (cards with styled text) into
// PINLOFT_FIND_BENCH_DIR (or a temporary folder), in four sub-folders of 500, once. Two
// searches: a rare word with a common one, and two common words. "Cold" runs first drop the
// files of the corpus from the page cache (posix_fadvise), "warm" runs repeat. Peak memory is
// reported for a search of 500 and of 2,000 documents: it stays flat (both left out with
// PINLOFT_FIND_BENCH_WARM_ONLY set). The panel runs measure
// a search as the user sees it: from the button to the last hit listed and the list drawn.
#include "common/attributedstring.h"
#include "document/archive/attributedarchive.h"
#include "document/page/page.h"
#include "find/findhost.h"
#include "find/findsearch.h"
#include "find/widgets/containerfindf.h"
#include "support/settingsutil.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QApplication>
#include <QEventLoop>
#include <QLineEdit>
#include <QTreeView>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace pinloft {
namespace {

constexpr int kDocuments = 2000;
constexpr int kCards = 100;
constexpr int kParts = 4;

const QStringList kCommon = [] {
    QStringList words;
    const char *base[] = {"東京", "会議", "資料", "予定", "確認", "連絡", "企画", "報告", "売上", "顧客", "開発", "設計",
                          "meeting", "draft", "review", "budget", "design", "client", "report", "memo", "idea", "plan"};
    for (const char *b : base)
        for (int i = 0; i < 14; ++i)
            words << QString::fromUtf8(b) + (i == 0 ? QString() : QString::number(i));
    return words; // 308 words
}();
const QStringList kRare{"紫陽花", "Zanzibar", "蜻蛉", "quokka", "檸檬", "Ulaanbaatar", "翡翠", "xylophone"};

const QStringList kRareSearch{QStringLiteral("紫陽花"), QStringLiteral("東京")};
const QStringList kCommonSearch{QStringLiteral("東京"), QStringLiteral("会議")};

QString cardText(QRandomGenerator &rng)
{
    QStringList words;
    const int n = 5 + int(rng.bounded(4));
    for (int i = 0; i < n; ++i)
        words << kCommon[int(rng.bounded(qsizetype(kCommon.size())))];
    if (rng.bounded(100) == 0)
        words.insert(int(rng.bounded(n)), kRare[int(rng.bounded(qsizetype(kRare.size())))]);
    return words.join(u' ');
}

QString corpusFolder()
{
    static QTemporaryDir temporary;
    const QByteArray given = qgetenv("PINLOFT_FIND_BENCH_DIR");
    return given.isEmpty() ? temporary.path() : QString::fromLocal8Bit(given);
}

QString docsFolder() { return corpusFolder() + QStringLiteral("/docs"); }
QString textFolder() { return corpusFolder() + QStringLiteral("/texts"); }

void buildCorpus()
{
    // Corpora built before the settings were filled are built again.
    if (QFile::exists(corpusFolder() + QStringLiteral("/complete-with-settings")))
        return;
    // A new document takes its settings (colours, paper, font size) from the application's,
    // which the program's start fills: left at 0, every colour of the corpus would be black.
    test::fillDefaults();
    std::fprintf(stderr, "building %d documents of %d cards in %s\n", kDocuments, kCards, qPrintable(corpusFolder()));
    QRandomGenerator rng(23);
    for (int d = 0; d < kDocuments; ++d) {
        const QString part = QStringLiteral("/part%1").arg(d / (kDocuments / kParts) + 1);
        Page page;
        page.InitApp();
        QByteArray lines;
        for (int n = 1; n <= kCards; ++n) {
            const QString text = cardText(rng);
            ItemRecord item;
            item.kind = QStringLiteral("text");
            item.gno = 0;
            item.x = 20 + 160 * ((n - 1) % 10);
            item.y = 20 + 90 * ((n - 1) / 10);
            item.w = 150;
            item.h = 80;
            item.frame = 1;
            item.bkclr = 0xFFFFFF;
            item.itemA = EncodeNSData(gAttrStringGenWithParam(text, QStringLiteral("Hiragino Sans"), 12, Qt::black, 999, 0), 0);
            page.pCItem.append(item);
            lines += text.toUtf8() + '\n';
        }
        page.pCIcnt = kCards;
        QDir().mkpath(docsFolder() + part);
        QDir().mkpath(textFolder() + part);
        (void)page.SaveContent2s(QStringLiteral("new"), docsFolder() + part + QStringLiteral("/doc%1.pnlds").arg(d, 4, 10, QLatin1Char('0')));
        QFile text(textFolder() + part + QStringLiteral("/doc%1.txt").arg(d, 4, 10, QLatin1Char('0')));
        if (text.open(QIODevice::WriteOnly))
            text.write(lines);
    }
    QFile marker(corpusFolder() + QStringLiteral("/complete-with-settings"));
    marker.open(QIODevice::WriteOnly);
}

// Drops the corpus's files from the page cache, so the next read comes from the disk.
void evict()
{
    QDirIterator it(corpusFolder(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const int fd = ::open(QFile::encodeName(it.next()).constData(), O_RDONLY);
        if (fd < 0)
            continue;
        ::fdatasync(fd);
        ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
        ::close(fd);
    }
}

struct FindRun {
    double ms = 0;
    qint64 hits = 0;
    qint64 documents = 0;
};

FindRun runFind(const QString &folder, const QStringList &words, int threads)
{
    FindRequest request;
    request.words = words;
    request.folder = folder;
    request.threads = threads;
    std::atomic<bool> cancel{false};
    QElapsedTimer clock;
    clock.start();
    const FindSummary summary = runFindSearch(request, cancel, {});
    return {double(clock.nsecsElapsed()) / 1e6, summary.hits, summary.documents};
}

double runGrep(const QString &word)
{
    QElapsedTimer clock;
    clock.start();
    QProcess grep;
    grep.setStandardOutputFile(QProcess::nullDevice());
    grep.start(QStringLiteral("grep"), {QStringLiteral("-r"), QStringLiteral("-F"), word, textFolder()});
    grep.waitForFinished(-1);
    return double(clock.nsecsElapsed()) / 1e6;
}

long peakKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void BM_FindWarm(benchmark::State &state, const QStringList &words, int threads)
{
    FindRun run;
    for (auto _ : state) {
        run = runFind(docsFolder(), words, threads);
        state.SetIterationTime(run.ms / 1000);
    }
    state.counters["hits"] = double(run.hits);
    state.counters["documents"] = double(run.documents);
}

void BM_GrepWarm(benchmark::State &state, const QString &word)
{
    for (auto _ : state)
        state.SetIterationTime(runGrep(word) / 1000);
}

// The application as the panel sees it: the corpus as the document folder, nothing open.
class CorpusHost : public FindHost
{
public:
    QString documentFolder() const override { return docsFolder(); }
    QList<FindOpenDocument> openDocuments() const override { return {}; }
    std::optional<FindTabSnapshot> openDocument(const QPointer<QObject> &) const override { return std::nullopt; }
    void openHitFile(const QString &, qint64, qint64, const QString &) override {}
    bool openHitTab(const QPointer<QObject> &, qint64, qint64, const QString &) override { return false; }
};

void BM_FindPanel(benchmark::State &state, const QStringList &words)
{
    CorpusHost host;
    ContainerFindF panel(host);
    panel.resize(402, 600);
    panel.show();
    panel.TextField1()->setText(words.join(u' '));
    qint64 rows = 0;
    for (auto _ : state) {
        QEventLoop loop;
        QObject::connect(&panel, &ContainerFindF::searchFinished, &loop, &QEventLoop::quit);
        QElapsedTimer clock;
        clock.start();
        panel.DoFind();
        loop.exec();
        panel.Listbox1()->viewport()->repaint();
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        rows = panel.Listbox1()->model()->rowCount();
    }
    state.counters["rows"] = double(rows);
}

BENCHMARK_CAPTURE(BM_FindPanel, rare_word, kRareSearch)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK_CAPTURE(BM_FindPanel, common_words, kCommonSearch)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK_CAPTURE(BM_FindWarm, rare_word, kRareSearch, 0)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK_CAPTURE(BM_FindWarm, rare_word_one_thread, kRareSearch, 1)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK_CAPTURE(BM_FindWarm, common_words, kCommonSearch, 0)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK_CAPTURE(BM_FindWarm, common_words_one_thread, kCommonSearch, 1)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK_CAPTURE(BM_GrepWarm, rare_word, QStringLiteral("紫陽花"))->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK_CAPTURE(BM_GrepWarm, common_word, QStringLiteral("東京"))->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2);

void coldAndMemory()
{
    for (const auto &[name, words] : {std::pair{"rare word", kRareSearch}, std::pair{"common words", kCommonSearch}}) {
        evict();
        const FindRun find = runFind(docsFolder(), words, 0);
        evict();
        const double grep = runGrep(words.first());
        std::printf("cold %-12s find %8.1f ms (%lld hits in %lld documents)   grep -r -F %8.1f ms   ratio %.2f\n", name,
                    find.ms, qlonglong(find.hits), qlonglong(find.documents), grep, find.ms / grep);
    }
    // Peak memory while searching 500 documents, then all 2,000.
    const long before = peakKilobytes();
    runFind(docsFolder() + QStringLiteral("/part1"), kCommonSearch, 0);
    const long after500 = peakKilobytes();
    runFind(docsFolder(), kCommonSearch, 0);
    const long after2000 = peakKilobytes();
    std::printf("peak memory: %ld KB before searching, %ld KB after 500 documents, %ld KB after 2,000\n", before,
                after500, after2000);
    std::fflush(stdout);
}

} // namespace
} // namespace pinloft

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    pinloft::buildCorpus();
    // PINLOFT_FIND_BENCH_WARM_ONLY=1 leaves out the cold runs and the memory figures, for profiling.
    if (qgetenv("PINLOFT_FIND_BENCH_WARM_ONLY").isEmpty())
        pinloft::coldAndMemory();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
