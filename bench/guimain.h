#pragma once
// The start of the model benchmarks: the offscreen platform, then every benchmark asked for.

#include <QGuiApplication>
#include <benchmark/benchmark.h>

namespace pinloft::bench {

inline int runGuiBenchmarks(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace pinloft::bench
