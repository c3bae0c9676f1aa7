// Loading and saving documents through CocoaSerialize, beside libplist's binary reader and
// writer on the same bytes.
#include "archivedocument.h"

#include <benchmark/benchmark.h>

#ifdef PINLOFT_HAVE_LIBPLIST
#include <plist/plist.h>
#endif

#include <array>
#include <map>
#include <memory>

using namespace pinloft;
using namespace pinloft::benchdoc;

namespace {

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
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
