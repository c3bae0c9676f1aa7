// The gestures' owner: what they are given of the board, and what the gesture under way draws.
#include "board/gestures/boardgestures.h"

#include <QPainter>
#include <QTimer>

namespace pinloft {

GestureState::GestureState() = default;
GestureState::~GestureState() = default;

BoardGestures::BoardGestures(const BoardContext &board, BoardSelection &selection)
    : m_board(board), page(board.page), st(board.state), m_view(board.view), m_selection(selection)
{
}

BoardGestures::~BoardGestures() = default;

qint64 BoardGestures::pref(int index) const
{
    return page.pPref[size_t(index)];
}

void BoardGestures::paintFeedback(QPainter &g) const
{
    const BandState &band = m_mouse.band;
    if (!band.bandActive || !band.bandDragged)
        return;
    const auto &c = band.pCodS;
    g.save();
    g.setPen(QPen(QColor(0, 0, 0), 0));
    g.setBrush(Qt::NoBrush);
    g.drawRect(QRectF(QPointF(c[0], c[1]), QPointF(c[2], c[3])).normalized());
    g.restore();
}

} // namespace pinloft
