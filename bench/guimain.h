#pragma once
// The start of the model benchmarks: freed memory kept for reuse as the program does, the
// offscreen platform, then every benchmark asked for.
#include "platform/memoryreuse.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

namespace pinloft::bench {

inline int runGuiBenchmarks(int argc, char **argv)
{
    keepFreedMemoryForReuse();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace pinloft::bench
