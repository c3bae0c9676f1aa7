// A card dragged across a board of 10,000 cards (and of 100,000 on a sheet as large as the
// typing benchmark's): the frames of the drag outline and the commit at the release, beside the
// view's plain repaint of the same board in the same run.
// Run with QT_QPA_PLATFORM=offscreen where there is no display.
#include "benchpane.h"
#include "percentile.h"
#include "board/board.h"
#include "board/widgets/boardcanvas.h"
#include "board/widgets/containerboard.h"
#include "common/preffolder.h"
#include "document/undo/undofolder.h"

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <memory>
#include <vector>

using namespace pinloft;

namespace {

// One pane showing its cards, the first of them selected, under the pointer at (60, 50).
struct BigBoard {
    BenchShell shell;
    ContainerBoard pane{shell};
    QImage target{1400, 900, QImage::Format_ARGB32_Premultiplied};

    explicit BigBoard(int cards)
    {
        // 10,000 cards crowd the shown part; 100,000 spread over a sheet 25 times the view.
        const int side = cards > 10000 ? 30000 : 0;
        fillBenchPane(pane, cards, side ? side : 1200, side ? side : 800);
        Board &b = pane.board();
        b.page().pCItem[1].selected = true;
        b.state().pCmode = 1;
        b.state().pCsel = 1;
    }
    void paint()
    {
        QPainter g(&target);
        pane.canvas()->paintCanvas(g);
    }
};

// Made once per size; saved in PINLOFT_BOARD_BENCH_DIR when it is set, to be dragged across
// in the window.
BigBoard &bigBoard(int cards)
{
    static std::map<int, std::unique_ptr<BigBoard>> boards;
    auto &board = boards[cards];
    if (!board) {
        board = std::make_unique<BigBoard>(cards);
        if (const QString folder = qEnvironmentVariable("PINLOFT_BOARD_BENCH_DIR"); !folder.isEmpty())
            (void)board->pane.board().page().SaveContent2s(QStringLiteral("new"),
                                                         QDir(folder).filePath(QStringLiteral("Crowded%1.pnlds").arg(cards)));
    }
    return *board;
}

void BM_PlainRepaint(benchmark::State &state)
{
    BigBoard &b = bigBoard(int(state.range(0)));
    for (auto _ : state) {
        b.pane.requestPaint(BoardCanvas::NormalRepaint);
        b.paint();
    }
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PlainRepaint)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// One frame of the drag: the drag event with its outline and the paint that shows it.
void BM_DragOutlineFrame(benchmark::State &state)
{
    BigBoard &b = bigBoard(int(state.range(0)));
    Board &board = b.pane.board();
    board.gestures().Event_MouseMove(60, 50);
    board.gestures().Event_MouseDown(60, 50, {});
    // The press's own frame (the card it selects, when a drop of the last round left another
    // under the pointer) comes before the drag's.
    b.paint();
    qint64 step = 0;
    // A drag is felt by its slowest frames, which a mean hides.
    std::vector<double> ms;
    for (auto _ : state) {
        ++step;
        const auto start = std::chrono::steady_clock::now();
        board.gestures().Event_MouseDrag(60 + step % 600, 50 + step % 300, {});
        b.paint();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    board.gestures().Event_MouseUp(60, 50, {});
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["p95_ms"] = percentile(ms, 0.95);
    state.counters["max_ms"] = percentile(ms, 1.0);
}
BENCHMARK(BM_DragOutlineFrame)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The release of a drag: the move committed as an undo step and the board drawn anew.
void BM_DragCommit(benchmark::State &state)
{
    BigBoard &b = bigBoard(int(state.range(0)));
    Board &board = b.pane.board();
    qint64 x = 60;
    for (auto _ : state) {
        state.PauseTiming();
        board.gestures().Event_MouseMove(x, 50);
        board.gestures().Event_MouseDown(x, 50, {});
        board.gestures().Event_MouseDrag(x + 20, 50, {});
        state.ResumeTiming();
        board.gestures().Event_MouseUp(x + 20, 50, {});
        b.paint();
        x += 20;
        if (x > 1000) {
            state.PauseTiming();
            board.page().pCItem[1].x = 40;
            x = 60;
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_DragCommit)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return runBoardBenchmarks(argc, argv);
}
