#pragma once
// The main window as the board benchmarks need it (nothing is shown, nothing is asked), and
// their start: offscreen where no platform is named, private settings and undo folders.
#include "board/boardshell.h"
#include "common/preffolder.h"
#include "document/undofolder.h"

#include <QApplication>
#include <QDir>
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

inline int runBoardBenchmarks(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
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
