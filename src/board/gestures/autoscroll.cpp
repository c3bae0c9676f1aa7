// The auto-scroll at the canvas edge while a move or band is dragged.
#include "board/gestures/autoscroll.h"

#include "board/boardview.h"

#include <QTimer>

namespace pinloft {

namespace {

// The auto-scroll zone along each edge of the canvas, one step of it, and how often it repeats
// while the pointer rests there.
constexpr qint64 kEdgeMargin = 10;
constexpr qint64 kScrollStep = 5;
constexpr int kAutoScrollInterval = 40;

} // namespace

AutoScroll::AutoScroll(BoardView &view, std::function<void(QPoint, MouseKeys)> replay)
    : m_view(view), m_replay(std::move(replay))
{
}

AutoScroll::~AutoScroll() = default;

bool AutoScroll::step(std::array<qint64, 4> &p, qint64 x, qint64 yc)
{
    ScrollBars bars = m_view.scrollBars();
    const QPoint scroll = m_view.scrollPosition();
    const QSize canvas = m_view.canvasRect().size();
    // The step never passes the sheet's edge; the anchor moves by the step actually taken, so
    // it stays over the same document point, while the current point stays the pointer's.
    const auto step = [](qint64 at, qint64 extent, qint64 position, qint64 maximum) -> qint64 {
        if (at < kEdgeMargin && position > 0)
            return -qMin(kScrollStep, position);
        if (at > extent - kEdgeMargin && position < maximum)
            return qMin(kScrollStep, maximum - position);
        return 0;
    };
    bool moved = false;
    if (bars.h.enabled) {
        if (const qint64 s = step(x, canvas.width(), scroll.x(), bars.h.maximum)) {
            p[0] -= s;
            bars.h.scroll = scroll.x() + s;
            m_view.setScrollBars(bars.h, std::nullopt, ScrollSet::AsUser);
            moved = true;
        }
    }
    if (bars.v.enabled) {
        if (const qint64 s = step(yc, canvas.height(), scroll.y(), bars.v.maximum)) {
            p[1] -= s;
            bars.v.scroll = scroll.y() + s;
            m_view.setScrollBars(std::nullopt, bars.v, ScrollSet::AsUser);
            moved = true;
        }
    }
    return moved;
}

void AutoScroll::remember(QPoint at, MouseKeys keys)
{
    m_lastDrag = at;
    m_lastKeys = keys;
}

void AutoScroll::keepGoing(bool scrolled)
{
    if (!scrolled) {
        stop();
        return;
    }
    if (!m_timer) {
        m_timer = std::make_unique<QTimer>();
        m_timer->setInterval(kAutoScrollInterval);
        QObject::connect(m_timer.get(), &QTimer::timeout, m_timer.get(), [this] { tick(); });
    }
    if (!m_timer->isActive())
        m_timer->start();
}

void AutoScroll::stop()
{
    if (m_timer)
        m_timer->stop();
}

bool AutoScroll::running() const
{
    return m_timer && m_timer->isActive();
}

void AutoScroll::tick()
{
    m_replay(m_lastDrag, m_lastKeys);
}

} // namespace pinloft
