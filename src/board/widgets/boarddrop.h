#pragma once
// The one way in for drops onto a board: the canvas takes every drag that holds something the
// board can make an object of (palette parts, board object records, files, pictures, text),
// as a copy so that the source keeps its data, and hands the drop to the board right after
// the drag has ended, so that no message box opens while the drag is still in progress.
#include <QObject>

class QWidget;

namespace pinloft {

class ContainerBoard;

class BoardDropTarget : public QObject
{
public:
    // Watches the pane's canvas area, which then accepts drops.
    BoardDropTarget(ContainerBoard &pane, QWidget *canvasArea);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    ContainerBoard &m_pane;
    QWidget *m_area;
};

} // namespace pinloft
