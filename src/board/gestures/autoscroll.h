#pragma once
// The scroll of the view while a move or band rests at the canvas edge: each drag point in the
// margin steps the view, and a timer goes on replaying the last drag point while the pointer
// rests there or outside the view.
#include "board/boardmouse.h"

#include <QPoint>

#include <array>
#include <functional>
#include <memory>

class QTimer;

namespace pinloft {

class BoardView;

class AutoScroll
{
public:
    // replay: the drag again at the last point, with the keys then held.
    AutoScroll(BoardView &view, std::function<void(QPoint, MouseKeys)> replay);
    ~AutoScroll();
    AutoScroll(const AutoScroll &) = delete;
    AutoScroll &operator=(const AutoScroll &) = delete;

    // One step for the gesture's points p (anchor 0, 1) at the pointer (x, y); true when the
    // view moved. The anchor moves by the step taken, so it stays over the same document point.
    bool step(std::array<qint64, 4> &p, qint64 x, qint64 y);
    // The drag point the timer replays.
    void remember(QPoint at, MouseKeys keys);
    // The timer runs while the last drag scrolled, and stops otherwise.
    void keepGoing(bool scrolled);
    void stop();
    bool running() const;
    // One tick of the timer: the last drag again.
    void tick();

private:
    BoardView &m_view;
    std::function<void(QPoint, MouseKeys)> m_replay;
    QPoint m_lastDrag;
    MouseKeys m_lastKeys;
    std::unique_ptr<QTimer> m_timer;
};

} // namespace pinloft
