#pragma once
// Takes drags over the board canvas: accepts those that hold something the board can make an
// object of and hands a drop, at its point on the canvas, to the board.
#include <QObject>

class QWidget;

namespace pinloft {

class Board;

class BoardDropTarget : public QObject
{
public:
    // Watches canvas (which then accepts drops) for the board.
    BoardDropTarget(Board &board, QWidget *canvas);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Board &m_board;
};

} // namespace pinloft
