// Loading and saving documents through CocoaSerialize, beside libplist's binary reader and
// writer on the same bytes.
#include "document/cocoaserialize.h"
#include "platform/memoryreuse.h"

#include <benchmark/benchmark.h>

#ifdef PINLOFT_HAVE_LIBPLIST
#include <plist/plist.h>
#endif

#include <array>
#include <map>
#include <memory>

using namespace pinloft;

namespace {

struct Document {
    std::array<qint64, 81> pPref{};
    std::array<qint64, 21> pPref2{};
    std::array<QString, 11> pPrefS;
    std::array<QString, 21> pPrefS2;
    ItemRecords items{ItemRecord()};
    FigureRecords figures{FigureRecord()};
    GroupRecords groups{GroupRecord()};
};

Document makeDocument(int itemCount, int figureCount)
{
    Document d;
    for (size_t i = 0; i < d.pPref.size(); ++i)
        d.pPref[i] = qint64(i) * 37 - 5;
    d.pPrefS.fill(QStringLiteral("Hiragino Kaku Gothic Pro"));
    static const char *const kinds[] = {"text", "text", "text", "pict", "textFile", "webFile", "del"};
    for (int i = 1; i <= itemCount; ++i) {
        ItemRecord r;
        r.kind = QString::fromLatin1(kinds[i % 7]);
        if (*r.kind == u"text")
            r.itemA = QByteArray(400, char('a' + i % 26)); // an attributed-string archive
        else
            r.item = QStringLiteral("カード %1 の見出し").arg(i);
        if (*r.kind == u"textFile" || *r.kind == u"webFile") {
            r.path = QStringLiteral("/home/user/資料/file%1.txt").arg(i);
            r.enco = QStringLiteral("auto");
        }
        r.gno = i % 5;
        r.frame = i % 3;
        r.bkclr = 16777215 - i;
        r.x = (i * 37) % 4000;
        r.y = (i * 91) % 3000;
        r.w = 120 + i % 50;
        r.h = 40 + i % 30;
        r.uflg = 0;
        r.scale = 100;
        r.selected = i % 11 == 0;
        r.locked = false;
        d.items.append(r);
    }
    for (int i = 1; i <= figureCount; ++i) {
        FigureRecord f;
        f.kind = QStringLiteral("lineTE");
        f.gno = 0;
        f.x1 = i;
        f.y1 = i * 2;
        f.x2 = i + 100;
        f.y2 = i * 2 + 50;
        f.pen = 1 + i % 4;
        f.color = i * 1000;
        f.colorF = -1;
        f.selected = false;
        d.figures.append(f);
    }
    for (int g = 1; g <= 10; ++g) {
        GroupRecord group;
        group.gno = g;
        group.gnam = QStringLiteral("グループ%1").arg(g);
        group.gact = true;
        d.groups.append(group);
    }
    return d;
}

QByteArray save(const Document &d)
{
    CocoaSerialize s;
    s.AddHeader(QStringLiteral("ver2"));
    s.AddArrayInteger(d.pPref);
    s.AddArrayInteger(d.pPref2);
    s.AddArrayString(d.pPrefS);
    s.AddArrayString(d.pPrefS2);
    s.AddDictionaryBoardC(d.items);
    s.AddDictionaryBoardD(d.figures);
    s.AddDictionaryBoardG(d.groups);
    return *s.SaveBytes();
}

bool load(const QByteArray &bytes, Document &d)
{
    const ArchiveRoot root = CocoaSerialize::LoadBytes(bytes);
    QString tag;
    CocoaSerialize::RestoreHeader(root, 0, tag);
    if (tag != u"ver2")
        return false;
    CocoaSerialize::RestoreArrayInteger(root, 1, d.pPref);
    CocoaSerialize::RestoreArrayInteger(root, 2, d.pPref2);
    CocoaSerialize::RestoreArrayString(root, 3, d.pPrefS);
    CocoaSerialize::RestoreArrayString(root, 4, d.pPrefS2);
    CocoaSerialize::RestoreDictionaryBoardC(root, 5, d.items);
    CocoaSerialize::RestoreDictionaryBoardD(root, 6, d.figures);
    CocoaSerialize::RestoreDictionaryBoardG(root, 7, d.groups);
    return true;
}

// Sizes: items and figures.
const QByteArray &savedBytes(int items, int figures)
{
    static std::map<std::pair<int, int>, QByteArray> cache;
    QByteArray &bytes = cache[{items, figures}];
    if (bytes.isEmpty())
        bytes = save(makeDocument(items, figures));
    return bytes;
}

void BM_Save(benchmark::State &state)
{
    const Document d = makeDocument(int(state.range(0)), int(state.range(1)));
    for (auto _ : state)
        benchmark::DoNotOptimize(save(d));
    state.counters["bytes"] = double(savedBytes(int(state.range(0)), int(state.range(1))).size());
}

void BM_Load(benchmark::State &state)
{
    const QByteArray &bytes = savedBytes(int(state.range(0)), int(state.range(1)));
    for (auto _ : state) {
        Document d;
        if (!load(bytes, d))
            state.SkipWithError("not loaded");
        benchmark::DoNotOptimize(d.items.size());
    }
}

// A load split from the release of what it made: the document read, then freed untimed; and a
// document read untimed, then freed. The C library's freeing of many small blocks at once
// does not grow linearly once they no longer fit the cache, so the two grow apart.
void BM_LoadKept(benchmark::State &state)
{
    const QByteArray &bytes = savedBytes(int(state.range(0)), int(state.range(1)));
    for (auto _ : state) {
        auto d = std::make_unique<Document>();
        if (!load(bytes, *d))
            state.SkipWithError("not loaded");
        state.PauseTiming();
        d.reset();
        state.ResumeTiming();
    }
}

void BM_Release(benchmark::State &state)
{
    const QByteArray &bytes = savedBytes(int(state.range(0)), int(state.range(1)));
    for (auto _ : state) {
        state.PauseTiming();
        auto d = std::make_unique<Document>();
        if (!load(bytes, *d))
            state.SkipWithError("not loaded");
        state.ResumeTiming();
        d.reset();
    }
}

// The two halves of a load on their own: reading the archive, and filling the card records.
void BM_LoadArchive(benchmark::State &state)
{
    const QByteArray &bytes = savedBytes(int(state.range(0)), int(state.range(1)));
    for (auto _ : state)
        benchmark::DoNotOptimize(CocoaSerialize::LoadBytes(bytes));
}

void BM_LoadItems(benchmark::State &state)
{
    const QByteArray &bytes = savedBytes(int(state.range(0)), int(state.range(1)));
    ArchiveRoot root;
    for (auto _ : state) {
        // A fresh archive each round: what the records take is charged against its budget.
        state.PauseTiming();
        root = CocoaSerialize::LoadBytes(bytes);
        state.ResumeTiming();
        ItemRecords items{ItemRecord()};
        if (!CocoaSerialize::RestoreDictionaryBoardC(root, 5, items))
            state.SkipWithError("records not restored");
        benchmark::DoNotOptimize(items.size());
    }
}

#ifdef PINLOFT_HAVE_LIBPLIST
void BM_LibplistRead(benchmark::State &state)
{
    const QByteArray &bytes = savedBytes(int(state.range(0)), int(state.range(1)));
    for (auto _ : state) {
        plist_t plist = nullptr;
        plist_from_bin(bytes.constData(), uint32_t(bytes.size()), &plist);
        if (!plist)
            state.SkipWithError("libplist refused the bytes");
        plist_free(plist);
    }
}

void BM_LibplistWrite(benchmark::State &state)
{
    const QByteArray &bytes = savedBytes(int(state.range(0)), int(state.range(1)));
    plist_t plist = nullptr;
    plist_from_bin(bytes.constData(), uint32_t(bytes.size()), &plist);
    for (auto _ : state) {
        char *out = nullptr;
        uint32_t length = 0;
        plist_to_bin(plist, &out, &length);
        benchmark::DoNotOptimize(out);
        free(out);
    }
    plist_free(plist);
}
#endif

} // namespace

BENCHMARK(BM_Save)->Args({10000, 1000})->Args({100000, 10000})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Load)->Args({10000, 1000})->Args({100000, 10000})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadKept)->Args({10000, 1000})->Args({100000, 10000})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Release)->Args({10000, 1000})->Args({100000, 10000})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadArchive)->Args({10000, 1000})->Args({100000, 10000})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadItems)->Args({10000, 1000})->Args({100000, 10000})->Unit(benchmark::kMillisecond);
#ifdef PINLOFT_HAVE_LIBPLIST
BENCHMARK(BM_LibplistRead)->Args({10000, 1000})->Args({100000, 10000})->Unit(benchmark::kMillisecond);
// libplist's writer grows quadratically (minutes at 100,000 items): the small size only.
BENCHMARK(BM_LibplistWrite)->Args({10000, 1000})->Iterations(2)->Unit(benchmark::kMillisecond);
#endif

int main(int argc, char **argv)
{
    // As the program does.
    keepFreedMemoryForReuse();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
