#pragma once
// The board pane of the widget benchmarks: 1400 x 900 pixels over count cards placed at random
// within width x height (see appendBenchCards), drawn through its offscreen picture.
#include "benchshell.h"
#include "board/widgets/boardcanvas.h"
#include "board/widgets/containerboard.h"

namespace pinloft {

inline void fillBenchPane(ContainerBoard &pane, int count, int width, int height)
{
    pane.resize(1400, 900);
    Board &b = pane.board();
    b.setOpening({.title = QStringLiteral("bench")});
    b.InitApp();
    appendBenchCards(b, count, width, height);
    pane.documentResized();
    b.state().pEoffs = true;
    pane.canvas()->pEoffs = true;
}

} // namespace pinloft
