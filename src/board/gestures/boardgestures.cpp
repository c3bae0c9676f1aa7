// The gestures' owner: what they are given of the board, and what the gesture under way draws.
#include "board/gestures/boardgestures.h"

namespace pinloft {

BoardGestures::BoardGestures(const BoardContext &board, BoardSelection &selection)
    : BoardPart(board), m_selection(selection),
      m_autoScroll(board.view, [this](QPoint at, MouseKeys keys) {
          // A tick after the release scrolls nothing: the gesture has ended.
          if (!m_mouse.pressed) {
              m_autoScroll.stop();
              return;
          }
          Event_MouseDrag(at.x(), at.y(), keys);
      })
{
}

BoardGestures::~BoardGestures() = default;

void BoardGestures::paintFeedback(QPainter &g) const
{
    if (m_running)
        m_running->paint(g);
}

} // namespace pinloft
