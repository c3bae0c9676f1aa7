/*
 * Prepares a process in which boards run without a main window, fills them with repeatable cards
 * and runs the registered benchmarks. BenchShell takes the window's place behind a board: requests
 * to it do nothing and questions get fixed answers. appendBenchCards writes records straight into
 * the board's page. runBoardBenchmarks creates the application and the private folders before a
 * benchmark body can build a board.
 */
#pragma once
// The main window as the board benchmarks need it (nothing is shown, nothing is asked), and
// their start: offscreen where no platform is named, private settings and undo folders.
#include "board/board.h"
#include "board/boardshell.h"
#include "common/preffolder.h"
#include "document/archive/attributedarchive.h"
#include "document/undo/undofolder.h"

#include <QApplication>
#include <QDir>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace pinloft {

class BenchShell : public BoardShell
{
public:
    void showSaveState(bool) override {}
    void focusBoardKeys() override {}
    QObject *dialogParent() const override { return nullptr; }
    void documentRenamed(const QString &, const QString &) override {}
    void setMenuCaption(const QString &, const QString &) override {}
    qint64 paletteTool() const override { return 0; }
    void selectPaletteTool(qint64) override {}
    QSize printableSize() const override { return {559, 783}; }
    void printDocument(const Page &) override {}
    void DocOpen2(const QString &, const QString &) override {}
    Board *GetDestBoard(const QString &) override { return nullptr; }
    void showBoard(const Board &) override {}
    void partsAdd(const PartEntry &) override {}
    std::optional<PartEntry> partsCurrent() const override { return std::nullopt; }
    std::optional<PartEntry> partsEntry(qint64) const override { return std::nullopt; }
};

// count unselected text cards at random places within width x height, the first at (40, 30).
inline void appendBenchCards(Board &b, int count, int width, int height)
{
    // The fixed seed gives the same cards on every run, which keeps timings comparable.
    QRandomGenerator random(7);
    for (int i = 0; i < count; ++i) {
        ItemRecord r;
        r.kind = QStringLiteral("text");
        r.gno = 0;
        // The first card is at least 80 by 40, so it covers (60, 50), where the drag benchmark
        // presses. The bounds hold for the top left corner only; a card can reach past them.
        r.x = i == 0 ? 40 : random.bounded(width);
        r.y = i == 0 ? 30 : random.bounded(height);
        r.w = 80 + random.bounded(120);
        r.h = 40 + random.bounded(80);
        r.bkclr = 0xFFFFE0;
        r.frame = 1;
        r.selected = false;
        r.locked = false;
        r.item = QStringLiteral("カード %1").arg(i);
        r.itemA = EncodeNSData(AttributedString(*r.item), 0);
        b.page().pCItem.append(r);
        // The count is kept apart from the list and has to grow with each append.
        ++b.page().pCIcnt;
    }
}

inline int runBoardBenchmarks(int argc, char **argv)
{
    // Qt picks its platform while QApplication is constructed, so this has to come first; a
    // platform already named is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Declared before app, so the folder is removed only after the application is gone.
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.path().toUtf8());
    QApplication app(argc, argv);
    QDir().mkpath(gPrefFolderPath());
    InitUndoFolder();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace pinloft
