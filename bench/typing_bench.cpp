// Keys typed into a card's editor on a board of 100,000 cards, in a shown pane: the time from
// the key press to the frame that shows it, with the menu enabling that the main window runs
// around every key (before the key can reach a shortcut and after its release).
// Run with QT_QPA_PLATFORM=offscreen where there is no display.
#include "benchpane.h"
#include "percentile.h"
#include "board/board.h"
#include "board/commands/boardmenu.h"
#include "board/widgets/containerboard.h"
#include "common/widgets/verticaltextarea.h"

#include <QApplication>
#include <QKeyEvent>

#include <chrono>
#include <vector>

using namespace pinloft;

namespace {

class NoMenu : public BoardMenu
{
public:
    void enable(const QString &) override {}
    void setCaption(const QString &, const QString &) override {}
};

// A shown pane over 100,000 cards on a large sheet, the editor open on card 1.
struct TypingBoard {
    BenchShell shell;
    ContainerBoard pane{shell};
    NoMenu menu;

    TypingBoard()
    {
        fillBenchPane(pane, 100000, 30000, 30000);
        Board &b = pane.board();
        b.page().pCItem[1].w = 300;
        b.page().pCItem[1].h = 200;
        pane.show();
        settle();
        b.page().pCItem[1].selected = true;
        b.state().pCmode = 1;
        b.state().pCsel = 1;
        b.editor().openEditorOnItem(1, true);
        pane.EditField1()->setFocus();
        settle();
    }
    static void settle()
    {
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
    }
    void key(int code, const QString &text)
    {
        QWidget *editor = pane.EditField1();
        pane.board().EnableMenuItemsBoard(menu);
        QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, text);
        QApplication::sendEvent(editor, &press);
        QKeyEvent release(QEvent::KeyRelease, code, Qt::NoModifier, text);
        QApplication::sendEvent(editor, &release);
        pane.board().EnableMenuItemsBoard(menu);
        // The repaint Qt posted for the change, painted and flushed.
        QApplication::processEvents();
    }
};

// One key per iteration: forty letters typed, then forty backspaces, and again.
void BM_TypeKey(benchmark::State &state)
{
    // Never destroyed: a shown pane must not outlive the application, which statics do.
    static TypingBoard &board = *new TypingBoard;
    std::vector<double> ms;
    qint64 step = 0;
    for (auto _ : state) {
        const bool typing = step++ % 80 < 40;
        const auto start = std::chrono::steady_clock::now();
        if (typing)
            board.key(Qt::Key_A, QStringLiteral("a"));
        else
            board.key(Qt::Key_Backspace, QString());
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    state.counters["median_ms"] = percentile(ms, 0.5);
    state.counters["p95_ms"] = percentile(ms, 0.95);
    state.counters["worst_ms"] = percentile(ms, 1.0);
}
BENCHMARK(BM_TypeKey)->Iterations(400)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return runBoardBenchmarks(argc, argv);
}
